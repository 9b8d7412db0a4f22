/*
 * Works out how long each move lasts, and the matching speeds for paired face loops that have no
 * moves yet. TimeMoves walks the moves in order, since every distance is measured from the move
 * before, and leaves in `slowed` the seconds a tower limit added. SlowedMoves and SlowdownText
 * only gather and word that field, so they come after it. FasterFaceSpeed applies the same
 * FasterThan test, but finds the towers' travel by extending the wire with WireAt.
 */
#include "wing/timing.h"

#include <algorithm>

#include "wing/numbers.h"
#include "wing/towers.h"

namespace filtrac::wing {

namespace {

// Far above the rounding error of computed positions (a tower point comes from both faces'),
// far below anything a tower can do.
constexpr double kPositionNoise = 1e-9;  // mm

}  // namespace

double MoveTime(double left, double right, double speed) {
  return std::max(left, right) / speed;
}

bool FasterThan(double length, double time, double limit) {
  // An infinite limit over a time of 0 gives NaN, and the comparison is then false: a move whose
  // faces stand still is not slowed when there is no limit.
  return length > limit * time * (1 + 1e-9) + kPositionNoise;
}

void TimeMoves(std::vector<Move>& moves, double speed, double rapid_speed, double tower_limit) {
  Move at;  // home
  for (Move& move : moves) {
    const double towers = std::max(Distance(at.left_tower, move.left_tower),
                                   Distance(at.right_tower, move.right_tower));
    // Cleared for every move, so that timing the same moves again leaves no old value behind.
    move.slowed = 0;
    if (IsCutting(move.stage)) {
      move.time = MoveTime(Distance(at.left_face, move.left_face),
                           Distance(at.right_face, move.right_face), speed);
      if (FasterThan(towers, move.time, tower_limit)) {
        // Taken before `time` is replaced, as it needs the unslowed time. Faces travelling 10 mm
        // at 2 mm/s take 5 s; a tower travelling 12 mm with a limit of 2 mm/s needs 6 s, so
        // `slowed` is 1.
        move.slowed = towers / tower_limit - move.time;
        move.time = towers / tower_limit;
      }
    } else {
      move.time = towers / rapid_speed;
    }
    at = move;
  }
}

double FasterFaceSpeed(Point2 left_from, Point2 left_to, Point2 right_from, Point2 right_to,
                       double left_z, double right_z, double tower_distance, double speed,
                       double tower_limit) {
  const double faces = std::max(Distance(left_from, left_to), Distance(right_from, right_to));
  const double towers =
      std::max(Distance(WireAt(left_from, left_z, right_from, right_z, 0),
                        WireAt(left_to, left_z, right_to, right_z, 0)),
               Distance(WireAt(left_from, left_z, right_from, right_z, tower_distance),
                        WireAt(left_to, left_z, right_to, right_z, tower_distance)));
  // The division is reached only when `towers` exceeds the noise, so never with 0. With faces 10
  // mm, towers 15 mm, and both speed and limit at 2 mm/s, the towers need 7.5 s and the faces get
  // 10 * 2 / 15 = 1.33 mm/s.
  return FasterThan(towers, faces / speed, tower_limit) ? faces * tower_limit / towers : speed;
}

std::vector<double> FasterFaceSpeeds(const Polyline& left, const Polyline& right, double left_z,
                                     double right_z, double tower_distance, double speed,
                                     double tower_limit) {
  const std::size_t n = left.size();
  std::vector<double> speeds(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    speeds[i] = FasterFaceSpeed(left[i], left[j], right[i], right[j], left_z, right_z,
                                tower_distance, speed, tower_limit);
  }
  return speeds;
}

Slowdown SlowedMoves(const std::vector<Move>& moves) {
  Slowdown slowdown;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    if (moves[k].slowed <= 0) continue;
    // Points count from 1: moves[0] is point 1.
    slowdown.points.push_back(k + 1);
    slowdown.added += moves[k].slowed;
  }
  return slowdown;
}

std::string SlowdownText(const Slowdown& slowdown) {
  const std::size_t n = slowdown.points.size();
  if (n == 0) return {};
  std::string points;
  for (std::size_t i = 0; i < std::min<std::size_t>(n, 10); ++i)
    points += (i ? ", " : "") + std::to_string(slowdown.points[i]);
  if (n > 10) points += ", ...";
  return std::to_string(n) + (n == 1 ? " mouvement ralenti" : " mouvements ralentis") +
         " pour les tours (point" + (n == 1 ? " " : "s ") + points +
         ") : " + FixedText(slowdown.added, 1) + " s de plus";
}

}  // namespace filtrac::wing
