// One run of the engine for the window: the project it ran on, the engine's result, and the
// profiles' names. Plain C++, run off the window's thread.
#pragma once

#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/project.h"

namespace filtrac::aile {

struct Job {
  wing::Project project;
  wing::WingResult result;  // its failures also hold the profile files that cannot be read
  std::string root_name;    // the profiles' names, "" when not read
  std::string tip_name;
};

// Reads both profiles and runs the engine. A profile that cannot be read is a failure naming
// its key, "[root] profile : aile.dat:3: nombre attendu : 'abc'", beside the project's other
// problems.
Job RunJob(const wing::Project& project);

// What the status area tells of a job: its length, its moves, the fastest tower.
struct JobSummary {
  double duration = 0;  // s
  int moves = 0;
  double fastest_tower_speed = 0;  // mm/s, of either tower over any move
};
JobSummary Summarise(const std::vector<wing::Move>& moves);

// A duration in whole seconds, rounded: "45 s", "3 min 05 s", "1 h 02 min 05 s".
std::string DurationText(double seconds);

}  // namespace filtrac::aile
