// Timing: while cutting the faster face moves at the cut speed, slowed where a tower would
// pass its limit; with the wire off (the G0 moves) the faster tower moves at the rapid speed.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "wing/engine.h"

namespace filtrac::wing {

// The time of a move whose faces travel `left` and `right` mm: the longer over `speed`.
// 10 mm and 6 mm at 2 mm/s take 5 s.
double MoveTime(double left, double right, double speed);

// Whether `length` mm in `time` s is faster than `limit` mm/s by more than the positions'
// rounding noise: one ulp over an ulp's time is no speed.
bool FasterThan(double length, double time, double limit);

// Sets every move's time, the first starting at home (0, 0) on both faces and towers: a
// cutting move by its faces at `speed`, then, when that would take a tower faster than
// `tower_limit`, by that tower at the limit (both faces together, `slowed` the time added); a
// move with the wire off by its towers at `rapid_speed`.
void TimeMoves(std::vector<Move>& moves, double speed, double rapid_speed,
               double tower_limit = INFINITY);

// The speed of the faster face on one cutting move from `left_from` and `right_from` to
// `left_to` and `right_to`, timed as above: `speed`, or less where a tower would pass
// `tower_limit`. The faces are on the planes z = `left_z` and `right_z`, the towers at 0 and
// `tower_distance`.
double FasterFaceSpeed(Point2 left_from, Point2 left_to, Point2 right_from, Point2 right_to,
                       double left_z, double right_z, double tower_distance, double speed,
                       double tower_limit);

// The speed of the faster face on each segment of paired face loops (segment i from point i
// to i + 1, the last closing the loop), as above.
std::vector<double> FasterFaceSpeeds(const Polyline& left, const Polyline& right, double left_z,
                                     double right_z, double tower_distance, double speed,
                                     double tower_limit);

// The moves slowed for the towers, as points (move k is point k), and the time they add.
struct Slowdown {
  std::vector<std::size_t> points;
  double added = 0;  // s
};
Slowdown SlowedMoves(const std::vector<Move>& moves);
// "3 mouvements ralentis pour les tours (points 12, 13, 40) : 2.5 s de plus", the first ten
// points then "..."; "" when none is.
std::string SlowdownText(const Slowdown& slowdown);

}  // namespace filtrac::wing
