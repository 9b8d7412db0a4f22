/*
 * Lists the moves of one cut for both faces together: from (0, 0) up to the safe height, over and
 * down to a lead point offset from each trailing point, once round the profiles, then back by the
 * same way.
 */
#include "wing/route.h"

namespace filtrac::wing {

std::vector<Move> BuildRoute(const Polyline& left, const Polyline& right, Point2 left_trailing,
                             Point2 right_trailing, double lead_in, double safe_height) {
  std::vector<Move> moves;
  Point2 at_left{0, 0};
  Point2 at_right{0, 0};
  const auto go = [&](Stage stage, Point2 l, Point2 r) {
    // A step is dropped only when both faces stay put.
    if (l == at_left && r == at_right) return;
    Move move;
    move.stage = stage;
    move.left_face = at_left = l;
    move.right_face = at_right = r;
    moves.push_back(move);
  };
  const Point2 left_lead = left_trailing + Point2{lead_in, 0};
  const Point2 right_lead = right_trailing + Point2{lead_in, 0};
  go(Stage::kRise, {0, safe_height}, {0, safe_height});
  go(Stage::kOver, {left_lead.x, safe_height}, {right_lead.x, safe_height});
  go(Stage::kDown, left_lead, right_lead);
  go(Stage::kLeadIn, left[0], right[0]);
  // Running up to `left.size()` closes the loop: four points give targets 1, 2, 3, 0.
  for (std::size_t i = 1; i <= left.size(); ++i)
    go(Stage::kProfile, left[i % left.size()], right[i % right.size()]);
  go(Stage::kLeadOut, left_lead, right_lead);
  go(Stage::kUp, {left_lead.x, safe_height}, {right_lead.x, safe_height});
  go(Stage::kBack, {0, safe_height}, {0, safe_height});
  go(Stage::kHome, {0, 0}, {0, 0});
  return moves;
}

}  // namespace filtrac::wing
