/*
 * Turns the moves of a finished job into the text of a hot-wire program. `Gcode` writes the
 * header, then walks the moves once, carrying the last written tower coordinates, the face points
 * rebuilt from them, the wire's state and a count of lines. Each move is rounded first, and its
 * time and feed are then worked out from the rounded values, so the order of rounding, comparing
 * and timing matters. `GcodeText` keeps only the text of that same program.
 */
#include "wing/gcode.h"

#include <array>
#include <cmath>
#include <string>

#include "wing/numbers.h"
#include "wing/timing.h"
#include "wing/towers.h"

namespace filtrac::wing {

std::string GcodeNumber(double v) {
  return FixedText(RoundedCoordinate(v), 3);
}

// Going through an integer also drops the sign of a negative zero: -0.0004 becomes 0, then 0.0.
// Halves round away from zero.
double RoundedCoordinate(double v) {
  return static_cast<double>(std::llround(v * 1000)) / 1000;
}

namespace {

// Small feeds get six decimals because three would distort them: in inverse time a 7000 s move is
// 60 / 7000 = 0.008571, which would be written 0.009.
void AppendFeedNumber(std::string& out, double f) {
  AppendFixedText(out, f, f >= 1 ? 3 : 6);
}

// Parentheses would end a comment early.
std::string CommentText(std::string text) {
  for (char& c : text) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
    // A line break would end the comment early and put the line count of `Gcode` off, as it adds
    // one per call.
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

// Sums squares per group and returns the first group that moves. For letters "XYUV" and deltas 3,
// 4, 6, 8, LinuxCNC gives 5 (X and Y only), while GRBL gives the root of 125, about 11.18.
double FeedLength(Controller controller, const std::string& letters, const double (&delta)[4]) {
  // LinuxCNC's groups in the order it takes them; GRBL takes the four axes as one.
  static const std::string kGroups[] = {"XYZ", "UVW", "ABC"};
  double squares[3] = {0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    int group = 0;
    if (controller == Controller::kLinuxCnc)
      while (group < 2 && kGroups[group].find(letters[i]) == std::string::npos) ++group;
    squares[group] += delta[i] * delta[i];
  }
  for (const double sum : squares)
    if (sum > 0) return std::sqrt(sum);
  return 0;
}

std::string GcodeText(const WingResult& result, const Project& project, const std::string& title) {
  return Gcode(result, project, title).text;
}

GcodeProgram Gcode(const WingResult& result, const Project& project, const std::string& title) {
  const GcodeSettings& g = project.gcode;
  const std::string letters = AxisLetters(g);
  const bool percent = g.controller == Controller::kLinuxCnc;
  const bool inverse = g.feed == FeedMode::kInverseTime;
  GcodeProgram program;
  program.move_lines.reserve(result.moves.size());
  std::string& out = program.text;
  // Lines ended so far, hence also the index from 0 of the next line.
  int lines = 0;
  out.reserve(64 * (result.moves.size() + 10));  // a move's line is about 50 bytes
  const auto line = [&](const std::string& text) {
    out += text;
    out += '\n';
    ++lines;
  };
  const std::string root_face = project.cut.mirror ? "face droite" : "face gauche";
  const std::string tip_face = project.cut.mirror ? "face gauche" : "face droite";
  if (percent) line("%");
  line("(" + CommentText("Filtrac aile : " + title) + ")");
  line("(" +
       CommentText("emplanture : " + project.root.profile + " - " + result.root_name + ", corde " +
                   GcodeNumber(project.root.chord) + " mm, " + root_face) +
       ")");
  line("(" +
       CommentText("saumon : " + project.tip.profile + " - " + result.tip_name + ", corde " +
                   GcodeNumber(project.tip.chord) + " mm, " + tip_face) +
       ")");
  line("G21 G90");
  line(inverse ? "G93" : "G94");

  // Times come from the written coordinates, so that the faces rebuilt from them move at
  // the cut speed exactly, whatever the rounding.
  const double left_z = project.block.left;
  const double right_z = left_z + project.block.width;
  const double distance = project.machine.tower_distance;
  const auto faces = [&](const std::array<double, 4>& axes) {
    const Point2 left{axes[0], axes[1]};
    const Point2 right{axes[2], axes[3]};
    return std::array<Point2, 2>{WireAt(left, 0, right, distance, left_z),
                                 WireAt(left, 0, right, distance, right_z)};
  };
  // The coordinates last written, as rounded: equal values write equal texts.
  std::array<double, 4> at{0, 0, 0, 0};
  std::array<Point2, 2> at_faces = faces(at);
  bool hot = false;
  for (const Move& move : result.moves) {
    const std::array<double, 4> value = {
        RoundedCoordinate(move.left_tower.x), RoundedCoordinate(move.left_tower.y),
        RoundedCoordinate(move.right_tower.x), RoundedCoordinate(move.right_tower.y)};
    const bool cutting = IsCutting(move.stage);
    // The heat is switched before the test for an unmoved wire, so a stage change takes effect
    // even when its first move rounds to nothing.
    if (cutting && !hot) {
      line(g.heat > 0 ? "M3 S" + GcodeNumber(g.heat) : "M3");
      if (g.preheat > 0) line("G4 P" + GcodeNumber(g.preheat));
      hot = true;
    } else if (!cutting && hot) {
      line("M5");
      hot = false;
    }
    // Exact comparison holds because both sides come from `RoundedCoordinate`.
    if (value == at) {
      program.move_lines.push_back(lines - 1);
      continue;
    }
    // The move's line is written straight into the program, without texts of its own.
    program.move_lines.push_back(lines);
    out += cutting ? "G1" : "G0";
    for (int i = 0; i < 4; ++i) {
      out += ' ';
      out += letters[i];
      AppendFixedText(out, value[i], 3);
    }
    const auto& from = at_faces;
    const auto to = faces(value);
    if (cutting) {
      double time = MoveTime(Distance(from[0], to[0]), Distance(from[1], to[1]), project.cut.speed);
      // A move slowed for the towers: its faster tower at their limit, as written.
      if (move.slowed > 0)
        time = std::max(time, MoveTime(Distance({at[0], at[1]}, {value[0], value[1]}),
                                       Distance({at[2], at[3]}, {value[2], value[3]}),
                                       project.machine.max_tower_speed));
      double delta[4];
      for (int i = 0; i < 4; ++i) delta[i] = value[i] - at[i];
      // For 10 mm in 5 s, inverse time writes 12 and units per minute 120.
      const double feed =
          inverse ? 60 / time : 60 * FeedLength(g.controller, letters, delta) / time;
      out += " F";
      AppendFeedNumber(out, feed);
    }
    out += '\n';
    ++lines;
    // Updated only after a written move, so the next delta starts where the program really left
    // the wire, skipped moves included.
    at = value;
    at_faces = to;
  }
  if (hot) line("M5");
  line("M2");
  if (percent) line("%");
  return program;
}

}  // namespace filtrac::wing
