// What the Machine window computes, in plain C++: the jog lines, which of its controls may be
// used in each state, the wire where the towers stand, the line the machine runs and the run's
// progress.
#pragma once

#include <optional>
#include <string>

#include "aile/timeline.h"
#include "machine/program.h"
#include "wing/project.h"

namespace filtrac::aile {

enum class JogTowers { kLeft, kRight, kBoth };

// A jog of the towers `which` by (dx, dy) mm at `feed` mm/min, in the letters `axes` (left X,
// left Y, right X, right Y): "$J=G91 G21 X1.000 Z1.000 F600".
std::string JogLine(const std::string& axes, JogTowers which, double dx, double dy, double feed);

// Where the controller stands, for the controls.
struct MachineState {
  bool linked = false;   // a link is open or opening
  bool ready = false;    // GRBL greeted
  bool running = false;  // a job runs
  bool paused = false;
  bool hot_by_hand = false;  // the test heat is on
  std::string state;         // the report's: "Idle", "Run", "Hold:0", "Alarm", ...
  bool program = false;      // the job shown has a program
};

// The controls that may be used: a move only cold and idle (or jogging), the heat only idle.
struct MachineControls {
  bool connect = false, disconnect = false;
  bool jog = false, home = false, unlock = false, reset = false;
  bool heat_on = false, heat_off = false;
  bool start = false, pause = false, resume = false, stop = false;
};
MachineControls ControlsFor(const MachineState& s);

// The wire where the towers stand: on both faces, on the straight line between the towers.
WireAt WireFromTowers(const machine::Towers& towers, const wing::Project& project);

// The program line (from 1) the towers run, searched back from line `last_done` (from 1, the
// last GRBL took); 0 when they stand on none of the lines before it.
int RunningLine(const machine::Program& program, int last_done, const machine::Towers& at);

}  // namespace filtrac::aile
