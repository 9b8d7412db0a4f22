/*
 * Turns plain values into what a machine window needs: a jog command, the set of usable controls,
 * the wire's place and the running line. The functions keep no state and don't call one another,
 * so each can be called again on every status report.
 */
#include "aile/machinerun.h"

#include <algorithm>

#include "wing/gcode.h"

namespace filtrac::aile {

std::string JogLine(const std::string& axes, JogTowers which, double dx, double dy, double feed) {
  std::string line = "$J=G91 G21";
  const auto word = [&](int axis, double v) {
    line += ' ';
    // `at` throws when `axes` lacks the letter. With axes "XYZA", kRight, dx 10 and dy 0, only a Z
    // word is written.
    line += axes.at(axis);
    line += wing::GcodeNumber(v);
  };
  for (int tower = 0; tower < 2; ++tower) {
    if ((tower == 0 && which == JogTowers::kRight) || (tower == 1 && which == JogTowers::kLeft))
      continue;
    if (dx != 0) word(2 * tower, dx);
    if (dy != 0) word(2 * tower + 1, dy);
  }
  return line + " F" + wing::GcodeNumber(feed);
}

MachineControls ControlsFor(const MachineState& s) {
  MachineControls c;
  c.connect = !s.linked;
  c.disconnect = s.linked;
  // The state must match whole: "Hold:0" is none of the three, so it allows no move.
  const bool idle = s.ready && !s.running && s.state == "Idle";
  const bool jogging = s.ready && !s.running && s.state == "Jog";
  const bool alarm = s.ready && !s.running && s.state == "Alarm";
  c.jog = (idle || jogging) && !s.hot_by_hand;
  c.home = (idle || alarm) && !s.hot_by_hand;
  c.unlock = alarm;
  c.reset = s.ready && !s.running;
  c.heat_on = idle && !s.hot_by_hand;
  c.heat_off = s.ready && s.hot_by_hand;
  c.start = idle && !s.hot_by_hand && s.program;
  c.pause = s.running && !s.paused;
  c.resume = s.running && s.paused;
  c.stop = s.running || jogging;
  return c;
}

WireAt WireFromTowers(const machine::Towers& towers, const wing::Project& project) {
  WireAt wire;
  wire.left_tower = {towers[0], towers[1]};
  wire.right_tower = {towers[2], towers[3]};
  const double distance = project.machine.tower_distance;
  const auto at = [&](double z) {
    // With towers 1000 mm apart and a block from 200 to 700, t is 0.2 and 0.7; without a distance
    // both faces fall on the left tower.
    const double t = distance > 0 ? z / distance : 0;
    return wing::Point2{towers[0] + (towers[2] - towers[0]) * t,
                        towers[1] + (towers[3] - towers[1]) * t};
  };
  const double left = project.block.left, right = project.block.left + project.block.width;
  wire.left_face = at(left);
  wire.right_face = at(right);
  return wire;
}

int RunningLine(const machine::Program& program, int last_done, const machine::Towers& at) {
  const int count = static_cast<int>(program.lines.size());
  if (count == 0 || last_done <= 0) return 0;
  // GRBL answers a line once it is planned: the one that runs is among those answered.
  const machine::StopPlace place = machine::LocateStop(program, std::min(last_done, count) - 1, at);
  return place.index < 0 ? 0 : place.index + 1;
}

}  // namespace filtrac::aile
