// The progress of a job in one line of text, by the program's own timing.
#pragma once

#include <string>

#include "machine/program.h"

namespace filtrac::machine {

// A job's progress once line `done` (from 1; 0 before any) is done: the share of the program's
// time done and the program's time left, in seconds.
struct Progress {
  double share = 0;
  double remaining = 0;
};
Progress ProgressAt(const Program& program, int done);

// " 42 % [########          ] ligne 1234/4000  écoulé 1:23  reste 2:01": the share of the
// program's time done once line `done` (from 1; 0 before any) is done, the real time
// `elapsed`, and the program's time left after that line.
std::string ProgressText(const Program& program, int done, double elapsed);

// 83 s -> "1:23", 3723 s -> "1:02:03".
std::string DurationText(double seconds);

}  // namespace filtrac::machine
