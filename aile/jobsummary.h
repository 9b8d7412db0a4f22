// What the window tells of a job (wing/job.h): its summary and its duration. Plain C++.
#pragma once

#include <string>
#include <vector>

#include "wing/engine.h"

namespace filtrac::aile {

// What the status area tells of a job: its length, its moves, the fastest tower.
struct JobSummary {
  double duration = 0;        // s
  double rapid_duration = 0;  // s of it with the wire off, at the rapid speed
  int moves = 0;
  double fastest_tower_speed = 0;  // mm/s, of either tower over any move
};
JobSummary Summarise(const std::vector<wing::Move>& moves);

// A duration in whole seconds, rounded: "45 s", "3 min 05 s", "1 h 02 min 05 s".
std::string DurationText(double seconds);

}  // namespace filtrac::aile
