/*
 * Extends the straight wire through each move's two face points out to the tower planes, and thins
 * out moves too short to matter. Merging compares tower points as well as face points, so moves
 * must be projected first.
 */
#include "wing/towers.h"

#include <utility>

namespace filtrac::wing {

Point2 WireAt(Point2 left, double left_z, Point2 right, double right_z, double z) {
  // The two planes must differ, so a block of zero width would divide by zero here.
  return Lerp(left, right, (z - left_z) / (right_z - left_z));
}

void ProjectToTowers(std::vector<Move>& moves, double block_left, double block_width,
                     double tower_distance) {
  const double right_z = block_left + block_width;
  for (Move& move : moves) {
    move.left_tower = WireAt(move.left_face, block_left, move.right_face, right_z, 0);
    move.right_tower = WireAt(move.left_face, block_left, move.right_face, right_z, tower_distance);
  }
}

namespace {

bool Near(const Move& a, const Move& b) {
  return Distance(a.left_face, b.left_face) < kShortestMove &&
         Distance(a.right_face, b.right_face) < kShortestMove &&
         Distance(a.left_tower, b.left_tower) < kShortestMove &&
         Distance(a.right_tower, b.right_tower) < kShortestMove;
}

}  // namespace

void MergeShortMoves(std::vector<Move>& moves) {
  std::vector<Move> kept;
  kept.reserve(moves.size());
  Move last;  // home on every face and tower, then the last kept move as it came
  for (const Move& move : moves) {
    if (!Near(move, last)) {
      kept.push_back(move);
      last = move;
    } else if (!kept.empty() && kept.back().stage == move.stage) {
      // `last` stays put, so tiny steps add up: after x = 5, 5.0006 merges but 5.0012 is kept.
      kept.back() = move;
    }
  }
  moves = std::move(kept);
}

}  // namespace filtrac::wing
