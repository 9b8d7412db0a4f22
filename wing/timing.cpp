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
  return length > limit * time * (1 + 1e-9) + kPositionNoise;
}

void TimeMoves(std::vector<Move>& moves, double speed, double rapid_speed, double tower_limit) {
  Move at;  // home
  for (Move& move : moves) {
    const double towers = std::max(Distance(at.left_tower, move.left_tower),
                                   Distance(at.right_tower, move.right_tower));
    move.slowed = 0;
    if (IsCutting(move.stage)) {
      move.time = MoveTime(Distance(at.left_face, move.left_face),
                           Distance(at.right_face, move.right_face), speed);
      if (FasterThan(towers, move.time, tower_limit)) {
        move.slowed = towers / tower_limit - move.time;
        move.time = towers / tower_limit;
      }
    } else {
      move.time = towers / rapid_speed;
    }
    at = move;
  }
}

std::vector<double> FasterFaceSpeeds(const Polyline& left, const Polyline& right, double left_z,
                                     double right_z, double tower_distance, double speed,
                                     double tower_limit) {
  const std::size_t n = left.size();
  const auto tower = [&](std::size_t i, double z) {
    return WireAt(left[i % n], left_z, right[i % n], right_z, z);
  };
  std::vector<double> speeds(n, speed);
  for (std::size_t i = 0; i < n; ++i) {
    const double faces =
        std::max(Distance(left[i], left[(i + 1) % n]), Distance(right[i], right[(i + 1) % n]));
    const double towers =
        std::max(Distance(tower(i, 0), tower(i + 1, 0)),
                 Distance(tower(i, tower_distance), tower(i + 1, tower_distance)));
    if (FasterThan(towers, faces / speed, tower_limit)) speeds[i] = faces * tower_limit / towers;
  }
  return speeds;
}

Slowdown SlowedMoves(const std::vector<Move>& moves) {
  Slowdown slowdown;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    if (moves[k].slowed <= 0) continue;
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
