#include "wing/checks.h"

#include <cmath>

#include "wing/numbers.h"
#include "wing/timing.h"

namespace filtrac::wing {

namespace {

std::string Number(double v) {
  return FixedText(v, 3);
}

// How messages name the move at index k: point k + 1 (home is point 0), "point 12 (profil) : ".
std::string PointLabel(std::size_t k, Stage stage) {
  return "point " + std::to_string(k + 1) + " (" + StageName(stage) + ") : ";
}

}  // namespace

std::vector<Failure> CheckMachine(const std::vector<Move>& moves, const MachineSettings& machine) {
  std::vector<Failure> found;
  int more = 0;
  std::size_t at = 0;  // the point being checked
  const auto report = [&](const char* key, std::string message) {
    if (static_cast<int>(found.size()) < kMaxReported)
      found.push_back({KeyId{"machine", key}, at, std::move(message) + " ([machine] " + key + ")"});
    else
      ++more;
  };
  Point2 previous[2] = {{0, 0}, {0, 0}};
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const Move& move = moves[k];
    const std::string point = PointLabel(k, move.stage);
    at = k + 1;
    const Point2 towers[2] = {move.left_tower, move.right_tower};
    for (int side = 0; side < 2; ++side) {
      const std::string tower = side == 0 ? "tour gauche" : "tour droite";
      const Point2 p = towers[side];
      // A tiny margin lets a point computed at the very edge of the travel pass.
      const double margin = 1e-9;
      if (!(p.x >= -margin && p.x <= machine.travel_x + margin))
        report("travel_x", point + tower + " en X à " + Number(p.x) +
                               " mm, hors de la course 0 à " + Number(machine.travel_x) + " mm");
      if (!(p.y >= -margin && p.y <= machine.travel_y + margin))
        report("travel_y", point + tower + " en Y à " + Number(p.y) +
                               " mm, hors de la course 0 à " + Number(machine.travel_y) + " mm");
      // A move with the wire off goes at the rapid speed, which its key sets.
      const double length = Distance(previous[side], p);
      if (FasterThan(length, move.time, machine.max_tower_speed)) {
        const double speed = move.time > 0 ? length / move.time : INFINITY;
        report(IsCutting(move.stage) ? "max_tower_speed" : "rapid_speed",
               point + tower + " à " + Number(speed) + " mm/s, plus que " +
                   Number(machine.max_tower_speed) + " mm/s");
      }
      previous[side] = p;
    }
  }
  if (more > 0)
    found.push_back(
        {std::nullopt, std::nullopt, "et " + std::to_string(more) + " autres dépassements"});
  return found;
}

namespace {

bool CrossesLoop(Point2 a, Point2 b, const Polyline& loop) {
  for (std::size_t i = 0; i < loop.size(); ++i)
    if (SegmentCrossing(a, b, loop[i], loop[(i + 1) % loop.size()])) return true;
  return false;
}

// The key that places a cold move, and how its message names the keys.
std::pair<KeyId, const char*> PlacingKey(Stage stage) {
  switch (stage) {
    case Stage::kOver:
    case Stage::kBack:
      return {{"machine", "safe_height"}, "[machine] safe_height"};
    case Stage::kDown:
    case Stage::kUp:
      return {{"cut", "lead_in"}, "[cut] lead_in"};
    default:
      return {{"root", "x"}, "[root] x, [tip] x"};
  }
}

}  // namespace

std::vector<Failure> CheckColdMoves(const std::vector<Move>& moves, const Polyline& left_loop,
                                    const Polyline& right_loop) {
  std::vector<Failure> found;
  Point2 left{0, 0};
  Point2 right{0, 0};
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const Move& move = moves[k];
    if (!IsCutting(move.stage)) {
      const struct {
        Point2 from, to;
        const Polyline& loop;
        const char* face;
      } faces[] = {{left, move.left_face, left_loop, "gauche"},
                   {right, move.right_face, right_loop, "droite"}};
      const auto [key, keys] = PlacingKey(move.stage);
      for (const auto& f : faces)
        if (CrossesLoop(f.from, f.to, f.loop))
          found.push_back({key, k + 1,
                           PointLabel(k, move.stage) +
                               "le fil froid traverserait le profil sur la face " + f.face + " (" +
                               keys + ")"});
    }
    left = move.left_face;
    right = move.right_face;
  }
  return found;
}

}  // namespace filtrac::wing
