/*
 * Turns a count of finished lines into a share, a remaining time and a one-line text bar, using
 * the running times ReadProgram stored.
 */
#include "machine/progress.h"

#include <algorithm>
#include <cmath>

namespace filtrac::machine {

// Rounds to the nearest second and treats negative input as 0: 3725 gives "1:02:05", 65.4 gives
// "1:05".
std::string DurationText(double seconds) {
  const long total = std::lround(std::max(0.0, seconds));
  const long h = total / 3600, m = total / 60 % 60, s = total % 60;
  const auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

Progress ProgressAt(const Program& program, int done) {
  const int count = static_cast<int>(program.lines.size());
  done = std::clamp(done, 0, count);
  const double total = program.total_seconds();
  // Entry i is the time once line i is done, so `done` lines end at done - 1.
  const double time_done = done > 0 ? program.done_seconds[done - 1] : 0;
  Progress p;
  // Without any timed line the share falls back to the line count; an empty program counts as
  // complete.
  p.share = total > 0 ? time_done / total : count > 0 ? double(done) / count : 1;
  p.remaining = total - time_done;
  return p;
}

std::string ProgressText(const Program& program, int done, double elapsed) {
  const int count = static_cast<int>(program.lines.size());
  done = std::clamp(done, 0, count);
  const auto [share, remaining] = ProgressAt(program, done);
  // Rounded down, so 99.9 % shows as 99 with 19 of the 20 marks.
  const int percent = static_cast<int>(std::floor(share * 100));
  constexpr int kWidth = 20;
  const int filled = static_cast<int>(std::floor(share * kWidth));
  std::string text = (percent < 10    ? "  "
                      : percent < 100 ? " "
                                      : "") +
                     std::to_string(percent) + " % [" + std::string(filled, '#') +
                     std::string(kWidth - filled, ' ') + "]";
  text += " ligne " + std::to_string(done) + "/" + std::to_string(count);
  text += "  écoulé " + DurationText(elapsed) + "  reste " + DurationText(remaining);
  return text;
}

}  // namespace filtrac::machine
