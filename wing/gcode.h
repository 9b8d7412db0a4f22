// G-code of a job, for four-axis hot-wire controllers.
//
// Layout: "%" first and last only for LinuxCNC; comments in parentheses naming the project
// and both profiles; "G21 G90"; "G93" (inverse time) or "G94" (units per minute); rapid moves
// "G0" with the wire off up to the lead-in point; "M3" (with "S" heat when above zero) and
// "G4 P" preheat; the cutting moves as "G1" with F on every line; "M5"; rapid moves home;
// "M2". Coordinates are absolute, each rounded to three decimals from its own exact value so
// that rounding never adds up; a move that rounds to no move at all is left out. A move's
// time T is taken from the written coordinates (the faces rebuilt from them, the longer face
// move over the cut speed), so the faster face keeps the cut speed exactly; a move slowed
// for the towers (`Move::slowed`) takes at least its faster tower's written move over
// `max_tower_speed`. The axis letters
// (`AxisLetters`) give, in order, left X, left Y, right X, right Y.
//
// F: in inverse time 60 / T; in units per minute, the length the controller divides by F,
// per minute of T: for GRBL the Euclidean length of all four axes' motion, for LinuxCNC that
// of X, Y and Z when any of them moves, else of U, V and W, else of A, B and C.
#pragma once

#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/project.h"

namespace filtrac::wing {

// G-code for the job, whose `ok()` holds. `title` names the project in the first comment,
// usually the project file's name.
std::string GcodeText(const WingResult& result, const Project& project, const std::string& title);

// The same program with, for each move of the job, the line (from 0) that runs it: its G0 or
// G1, or for a move that rounds to no move at all the line before it.
struct GcodeProgram {
  std::string text;
  std::vector<int> move_lines;
};
GcodeProgram Gcode(const WingResult& result, const Project& project, const std::string& title);

// A coordinate with three decimals, "-0.000" written "0.000": 1.23456 -> "1.235".
std::string GcodeNumber(double v);

// The value a coordinate is written as: the nearest thousandth.
double RoundedCoordinate(double v);

// The length of a move of the four axes `letters` by `delta` on which `controller` takes
// G94's F, as above.
double FeedLength(Controller controller, const std::string& letters, const double (&delta)[4]);

}  // namespace filtrac::wing
