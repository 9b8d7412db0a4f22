/*
 * Adds up the moves' durations into end times, then finds the move for a given moment by binary
 * search and interpolates along it from the previous move's end, or from (0, 0) for the first.
 */
#include "aile/timeline.h"

#include <algorithm>

namespace filtrac::aile {

Timeline::Timeline(const std::vector<wing::Move>& moves) : moves_(moves) {
  double t = 0;
  for (const wing::Move& move : moves_) ends_.push_back(t += move.time);
}

WireAt Timeline::At(double t) const {
  WireAt at;
  if (moves_.empty() || t <= 0) return at;
  // The first move still under way at t (ending at or after it).
  const auto end = std::lower_bound(ends_.begin(), ends_.end(), t);
  if (end == ends_.end()) {
    const wing::Move& last = moves_.back();
    return {last.left_face,
            last.right_face,
            last.left_tower,
            last.right_tower,
            static_cast<int>(moves_.size()),
            false};
  }
  const std::size_t k = static_cast<std::size_t>(end - ends_.begin());
  const wing::Move& move = moves_[k];
  const wing::Move* previous = k > 0 ? &moves_[k - 1] : nullptr;
  const double start = k > 0 ? ends_[k - 1] : 0;
  // A move without duration counts as finished, which avoids dividing by zero. Moves of 2 s and 4
  // s end at 2 and 6, so t = 3 is in the second with f = 0.25.
  const double f = move.time > 0 ? std::clamp((t - start) / move.time, 0.0, 1.0) : 1.0;
  const auto along = [&](wing::Point2 wing::Move::*point) {
    const wing::Point2 from = previous ? previous->*point : wing::Point2{0, 0};
    return wing::Lerp(from, move.*point, f);
  };
  at.left_face = along(&wing::Move::left_face);
  at.right_face = along(&wing::Move::right_face);
  at.left_tower = along(&wing::Move::left_tower);
  at.right_tower = along(&wing::Move::right_tower);
  at.move = static_cast<int>(k) + 1;
  at.cutting = wing::IsCutting(move.stage);
  return at;
}

}  // namespace filtrac::aile
