// What the Machine window computes: its jog lines, the controls each state allows (never a
// move with the test heat on), the wire where the towers stand and the line they run.
#include <gtest/gtest.h>

#include "aile/machinerun.h"
#include "machine/progress.h"

namespace filtrac::aile {
namespace {

// A jog moves a tower pair along two letters: the first two of `axes` are the left tower's, the
// last two the right one's. A displacement of zero leaves its letter out of the line.
TEST(MachineRunTest, JogLinesMoveTheChosenTowersInTheProjectsLetters) {
  struct Case {
    std::string axes;
    JogTowers which;
    double dx, dy;
    std::string line;
  } cases[] = {
      {"XYZA", JogTowers::kLeft, 1, 0, "$J=G91 G21 X1.000 F600.000"},
      {"XYZA", JogTowers::kRight, 0, -0.1, "$J=G91 G21 A-0.100 F600.000"},
      {"XYZA", JogTowers::kBoth, 10, 0, "$J=G91 G21 X10.000 Z10.000 F600.000"},
      {"XYUV", JogTowers::kBoth, 0, 2.5, "$J=G91 G21 Y2.500 V2.500 F600.000"},
  };
  // The last argument is the feed, printed with three decimals like the distances. The right tower
  // moved by dy = -0.1 in XYZA gives A-0.100, the fourth letter.
  for (const Case& c : cases) EXPECT_EQ(JogLine(c.axes, c.which, c.dx, c.dy, 600), c.line);
}

TEST(MachineRunTest, ControlsNeverMoveTheWireHotByHand) {
  // The states below start as copies of this one, so a control that changes shows the effect of
  // the fields set there.
  MachineState idle{.linked = true, .ready = true, .state = "Idle", .program = true};
  const MachineControls at_rest = ControlsFor(idle);
  EXPECT_TRUE(at_rest.jog && at_rest.home && at_rest.start && at_rest.heat_on);
  EXPECT_FALSE(at_rest.connect || at_rest.pause || at_rest.unlock || at_rest.heat_off);

  MachineState hot = idle;
  hot.hot_by_hand = true;
  const MachineControls heated = ControlsFor(hot);
  EXPECT_FALSE(heated.jog || heated.home || heated.start || heated.heat_on);
  EXPECT_TRUE(heated.heat_off);

  MachineState running = idle;
  running.running = true;
  running.state = "Run";
  EXPECT_TRUE(ControlsFor(running).pause && ControlsFor(running).stop);
  EXPECT_FALSE(ControlsFor(running).jog || ControlsFor(running).heat_on ||
               ControlsFor(running).resume);
  // The state text is still "Run" here: the flag alone swaps pause for resume.
  running.paused = true;
  EXPECT_TRUE(ControlsFor(running).resume && !ControlsFor(running).pause);

  MachineState alarm = idle;
  alarm.state = "Alarm";
  // Homing stays allowed in an alarm because GRBL's homing command clears it, as unlocking does.
  EXPECT_TRUE(ControlsFor(alarm).unlock && ControlsFor(alarm).home);
  EXPECT_FALSE(ControlsFor(alarm).jog || ControlsFor(alarm).start);

  MachineState no_program = idle;
  no_program.program = false;
  EXPECT_FALSE(ControlsFor(no_program).start);
  EXPECT_TRUE(ControlsFor(MachineState{}).connect);
}

TEST(MachineRunTest, TheWireRunsStraightBetweenTheTowers) {
  wing::Project project;
  // The block spans 250 to 750 of the 1000 between the towers, so its faces lie at a quarter and
  // three quarters of the wire: left x = 100 + 0.25 * 200 = 150.
  project.machine.tower_distance = 1000;
  project.block.left = 250;
  project.block.width = 500;
  const WireAt wire = WireFromTowers({100, 50, 300, 150}, project);
  EXPECT_EQ(wire.left_tower, (wing::Point2{100, 50}));
  EXPECT_EQ(wire.right_tower, (wing::Point2{300, 150}));
  EXPECT_EQ(wire.left_face, (wing::Point2{150, 75}));
  EXPECT_EQ(wire.right_face, (wing::Point2{250, 125}));
}

TEST(MachineRunTest, TheRunningLineIsTheOneTheTowersStandOn) {
  // Line numbers count from 1 and include the first line, which moves nothing; 0 stands for no
  // line.
  const machine::Program program = machine::ReadProgram(
      "G21 G90\nG0 X0 Y0 Z0 A0\nG1 X10 Y0 Z10 A0 F600\nG1 X10 Y10 Z10 A10\n", "XYZA");
  struct Case {
    int last_done;
    machine::Towers at;
    int line;
  } cases[] = {
      {4, {5, 0, 5, 0}, 3},    // halfway along line 3, line 4 planned
      {4, {10, 4, 10, 4}, 4},  // on line 4
      {3, {5, 0, 5, 0}, 3},    // line 3 the last one planned
      {0, {5, 0, 5, 0}, 0},    // nothing done yet
      {4, {50, 50, 0, 0}, 0},  // on no line
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunningLine(program, c.last_done, c.at), c.line) << c.last_done;
  // After the fourth and last line no time remains; before the first, no share is done.
  EXPECT_EQ(machine::ProgressAt(program, 4).remaining, 0);
  EXPECT_EQ(machine::ProgressAt(program, 0).share, 0);
}

}  // namespace
}  // namespace filtrac::aile
