// Projecting the wire from the block's faces onto the tower planes.
#pragma once

#include <vector>

#include "wing/engine.h"

namespace filtrac::wing {

// Where the wire through `left` (on the plane z = `left_z`) and `right` (z = `right_z`)
// meets the plane z: left + (z - left_z) / (right_z - left_z) * (right - left). Through
// (10, 0) at z 100 and (20, 0) at z 200, it meets z 0 at (0, 0) and z 300 at (30, 0).
Point2 WireAt(Point2 left, double left_z, Point2 right, double right_z, double z);

// Sets each move's tower points from its face points: the block's faces at `block_left` and
// `block_left + block_width`, the towers at 0 and `tower_distance`.
void ProjectToTowers(std::vector<Move>& moves, double block_left, double block_width,
                     double tower_distance);

// A move that takes neither face nor either tower this far is no move at all.
constexpr double kShortestMove = 1e-3;  // mm

// Merges each move that leaves both faces and both towers within `kShortestMove` of where the
// last kept move ended (as projected, before any merge): the previous move, when it is of the
// same stage, takes its end, so that a stage still ends where it should; at a stage's start it
// is dropped and the next move starts from there. Moves to (5, 5), (5.0004, 5) and (7, 5), all
// of the profile, become moves to (5.0004, 5) and (7, 5); nothing repeats a position.
void MergeShortMoves(std::vector<Move>& moves);

}  // namespace filtrac::wing
