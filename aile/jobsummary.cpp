/*
 * Reduces a list of moves to totals and a top speed in one pass, and writes a duration as text.
 */
#include "aile/jobsummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace filtrac::aile {

JobSummary Summarise(const std::vector<wing::Move>& moves) {
  JobSummary summary;
  summary.moves = static_cast<int>(moves.size());
  // Both towers start from (0, 0), so the first move is measured from there.
  wing::Point2 left{0, 0};
  wing::Point2 right{0, 0};
  for (const wing::Move& move : moves) {
    summary.duration += move.time;
    if (!wing::IsCutting(move.stage)) summary.rapid_duration += move.time;
    if (move.time > 0) {
      // The tower that goes farther sets the speed: 30 mm and 50 mm in 10 s give 5 mm/s.
      const double longer =
          std::max(wing::Distance(left, move.left_tower), wing::Distance(right, move.right_tower));
      summary.fastest_tower_speed = std::max(summary.fastest_tower_speed, longer / move.time);
    }
    left = move.left_tower;
    right = move.right_tower;
  }
  return summary;
}

std::string DurationText(double seconds) {
  // A negative duration counts as 0; 3725.4 rounds to 3725 and splits into 1 h, 2 min and 5 s.
  const long long total = std::llround(std::max(0.0, seconds));
  const long long h = total / 3600;
  const long long m = total / 60 % 60;
  const long long s = total % 60;
  char text[64];
  if (h > 0)
    std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s", h, m, s);
  else if (m > 0)
    std::snprintf(text, sizeof text, "%lld min %02lld s", m, s);
  else
    std::snprintf(text, sizeof text, "%lld s", s);
  return text;
}

}  // namespace filtrac::aile
