/*
 * Looks for moves that a machine or a foam block does not allow and returns them as failures,
 * leaving the moves unchanged. CheckMachine follows the two towers, while CheckColdMoves and
 * CheckBlock follow the wire on the two faces. Each walk starts from (0, 0), home, and carries the
 * last position along, because a move stores only where it ends; the moves must therefore be given
 * whole and in order. PlacingKey gives both face checks the setting to blame for a cold move.
 */
#include "wing/checks.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "wing/numbers.h"
#include "wing/timing.h"

namespace filtrac::wing {

namespace {

std::string Number(double v) {
  return MessageNumber(v);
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
  // Stores the first kMaxReported failures and only counts the others: 14 excesses give 10
  // messages and a last one for the remaining 4. `at` is read when called, so it must be set for
  // each move first.
  const auto report = [&](const char* key, std::string message) {
    if (static_cast<int>(found.size()) < kMaxReported)
      found.push_back({KeyId{"machine", key}, at, std::move(message) + " ([machine] " + key + ")"});
    else
      ++more;
  };
  Point2 previous[2] = {{0, 0}, {0, 0}};
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const Move& move = moves[k];
    at = k + 1;
    const Point2 towers[2] = {move.left_tower, move.right_tower};
    for (int side = 0; side < 2; ++side) {
      // Only a move that fails is named: most pass.
      const auto point = [&] {
        return PointLabel(k, move.stage) + (side == 0 ? "tour gauche" : "tour droite");
      };
      const Point2 p = towers[side];
      // A tiny margin lets a point computed at the very edge of the travel pass.
      const double margin = 1e-9;
      // The test is negated so that a NaN coordinate, which fails every comparison, is reported
      // and does not slip through.
      if (!(p.x >= -margin && p.x <= machine.travel_x + margin))
        report("travel_x", point() + " en X à " + Number(p.x) + " mm, hors de la course 0 à " +
                               Number(machine.travel_x) + " mm");
      if (!(p.y >= -margin && p.y <= machine.travel_y + margin))
        report("travel_y", point() + " en Y à " + Number(p.y) + " mm, hors de la course 0 à " +
                               Number(machine.travel_y) + " mm");
      // A move with the wire off goes at the rapid speed, which its key sets.
      const double length = Distance(previous[side], p);
      // Cutting or not, the speed is held against `max_tower_speed`; only the key named differs. A
      // move that takes no time is shown with an infinite speed, without dividing by zero.
      if (FasterThan(length, move.time, machine.max_tower_speed)) {
        const double speed = move.time > 0 ? length / move.time : INFINITY;
        report(IsCutting(move.stage) ? "max_tower_speed" : "rapid_speed",
               point() + " à " + Number(speed) + " mm/s, plus que " +
                   Number(machine.max_tower_speed) + " mm/s");
      }
      // Updated after a failure too, so one bad point does not shift the start of the next move.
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
  // The modulo adds the segment from the last point back to the first, without which a wire could
  // pass through the trailing edge unseen.
  for (std::size_t i = 0; i < loop.size(); ++i)
    if (SegmentCrossing(a, b, loop[i], loop[(i + 1) % loop.size()])) return true;
  return false;
}

// The key that places a cold move, and how its message names the keys.
std::pair<KeyId, const char*> PlacingKey(Stage stage) {
  // The stages listed are placed by a height or a lead-in; the others fall to the default, the
  // position of the profiles.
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
    // Cutting moves are meant to follow the loop and are not tested, but they still advance `left`
    // and `right` below; otherwise the next cold move would be drawn from an old position.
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

namespace {

// The block's section as far as its keys give it: a side without its key is unbounded.
struct Extent {
  double x0 = -INFINITY, x1 = INFINITY, y0 = -INFINITY, y1 = INFINITY;
};

// `length` counts from `front` and `height` from `bottom`, so either is ignored without its start.
// A front of 40 and a length of 300 give x from 40 to 340; a front alone leaves the back open.
Extent BlockExtent(const BlockSettings& block) {
  Extent box;
  if (block.front) {
    box.x0 = *block.front;
    if (block.length) box.x1 = *block.front + *block.length;
  }
  if (block.bottom) {
    box.y0 = *block.bottom;
    if (block.height) box.y1 = *block.bottom + *block.height;
  }
  return box;
}

// A point on a side is outside; an infinite side never excludes a finite point.
bool Inside(Point2 p, const Extent& box) {
  return p.x > box.x0 && p.x < box.x1 && p.y > box.y0 && p.y < box.y1;
}

// Whether the segment from `a` to `b` passes through the box's inside (touching its sides is
// not): the part of it within each pair of sides, narrowed side by side.
bool Crosses(Point2 a, Point2 b, const Extent& box) {
  double t0 = 0, t1 = 1;
  const auto narrow = [&](double from, double step, double low, double high) {
    // Parallel to these sides the segment is between them all along or not at all, so the
    // fractions stay as they are and nothing is divided by zero.
    if (step == 0) return from > low && from < high;
    double u0 = (low - from) / step, u1 = (high - from) / step;
    // Moving towards lower values, the segment meets the high side first.
    if (u0 > u1) std::swap(u0, u1);
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
    return t0 < t1;
  };
  // A part of at least a micrometre, so that a move along a side does not count.
  return narrow(a.x, b.x - a.x, box.x0, box.x1) && narrow(a.y, b.y - a.y, box.y0, box.y1) &&
         (t1 - t0) * Distance(a, b) > 1e-3;
}

}  // namespace

std::vector<Failure> CheckBlock(const std::vector<Move>& moves, const Polyline& left_loop,
                                const Polyline& right_loop, double left_half_kerf,
                                double right_half_kerf, const BlockSettings& block) {
  std::vector<Failure> found;
  // Without `front` and `bottom` no side is bounded, whatever `length` and `height` say.
  if (!block.front && !block.bottom) return found;
  const Extent box = BlockExtent(block);
  const struct {
    const Polyline& loop;
    double half;
    const char* face;
  } faces[] = {{left_loop, left_half_kerf, "gauche"}, {right_loop, right_half_kerf, "droite"}};
  for (const auto& f : faces) {
    Extent reach;  // the loop's extent, its half kerf beyond
    // Starts inside out, so that the first point sets all four sides.
    reach.x0 = reach.y0 = INFINITY;
    reach.x1 = reach.y1 = -INFINITY;
    for (const Point2& p : f.loop) {
      // The wire melts foam on both sides of its path, so the half kerf must stay within the block
      // as well.
      reach.x0 = std::min(reach.x0, p.x - f.half);
      reach.x1 = std::max(reach.x1, p.x + f.half);
      reach.y0 = std::min(reach.y0, p.y - f.half);
      reach.y1 = std::max(reach.y1, p.y + f.half);
    }
    const struct {
      bool out;
      const char* key;
      const char* side;
      const char* axis;
      double at, limit;
      const char* keys;
    } sides[] = {
        {reach.x0 < box.x0, "front", "par l'avant : x ", "l'avant", reach.x0, box.x0,
         "[block] front"},
        {reach.x1 > box.x1, "length", "par l'arrière : x ", "l'arrière", reach.x1, box.x1,
         "[block] front, [block] length"},
        {reach.y0 < box.y0, "bottom", "par-dessous : y ", "le dessous", reach.y0, box.y0,
         "[block] bottom"},
        {reach.y1 > box.y1, "height", "par-dessus : y ", "le dessus", reach.y1, box.y1,
         "[block] bottom, [block] height"},
    };
    // A side left open is infinite and can't be passed. A loop out on several sides gives one
    // failure for each, with no limit as in CheckMachine.
    for (const auto& s : sides)
      if (s.out)
        found.push_back(KeyFailure("block", s.key,
                                   std::string("le fil sur la face ") + f.face +
                                       ", saignée comprise, sort du bloc " + s.side + Number(s.at) +
                                       " mm, " + s.axis + " du bloc à " + Number(s.limit) +
                                       " mm (" + s.keys + ")"));
  }
  // Where the wire comes down: the end of the way down.
  for (const Move& move : moves) {
    // Only the first move of this stage is looked at, on both faces; the loop then ends.
    if (move.stage != Stage::kDown) continue;
    for (const auto& [p, face] : {std::pair{move.left_face, "gauche"}, {move.right_face, "droite"}})
      if (Inside(p, box))
        found.push_back(
            KeyFailure("cut", "lead_in",
                       std::string("le point d'entrée (") + Number(p.x) + ", " + Number(p.y) +
                           " mm) est dans le bloc sur la face " + face +
                           " : le fil doit descendre hors de la mousse ([cut] lead_in)"));
    break;
  }
  // Cold moves are tested only once the loops and the entry point pass, so their failures don't
  // appear beside those above.
  if (!found.empty()) return found;
  Point2 left{0, 0};
  Point2 right{0, 0};
  for (std::size_t k = 0; k < moves.size(); ++k) {
    const Move& move = moves[k];
    if (!IsCutting(move.stage)) {
      const auto [key, keys] = PlacingKey(move.stage);
      // Both faces are tested from where the wire last stood, so a single move can give two
      // failures at the same point.
      for (const auto& [from, to, face] :
           {std::tuple{left, move.left_face, "gauche"}, {right, move.right_face, "droite"}})
        if (Crosses(from, to, box))
          found.push_back({key, k + 1,
                           PointLabel(k, move.stage) +
                               "le fil froid traverserait le bloc sur la face " + face + " (" +
                               keys + ")"});
    }
    // Done for the cutting moves too, as the way up starts where the cut ended.
    left = move.left_face;
    right = move.right_face;
  }
  return found;
}

}  // namespace filtrac::wing
