#include "wing/gcode.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "wing/writers.h"

namespace filtrac::wing {

std::string GcodeNumber(double v) {
  const long long thousandths = std::llround(v * 1000);
  const unsigned long long magnitude = std::llabs(thousandths);
  char text[64];
  std::snprintf(text, sizeof text, "%s%llu.%03llu", thousandths < 0 ? "-" : "", magnitude / 1000,
                magnitude % 1000);
  return text;
}

namespace {

std::string FeedNumber(double f) {
  char text[64];
  std::snprintf(text, sizeof text, f >= 1 ? "%.3f" : "%.6f", f);
  return text;
}

// Parentheses would end a comment early.
std::string CommentText(std::string text) {
  for (char& c : text) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::string GcodeText(const WingResult& result, const Project& project, const std::string& title) {
  const GcodeSettings& g = project.gcode;
  const bool percent = g.axes == "XYUV";
  const bool inverse = g.feed == FeedMode::kInverseTime;
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\n"; };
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

  std::array<std::string, 4> at{"0.000", "0.000", "0.000", "0.000"};
  std::array<double, 4> at_value{0, 0, 0, 0};
  double carried = 0;  // time of moves that rounded to nothing
  bool hot = false;
  for (const Move& move : result.moves) {
    const std::array<double, 4> value{move.left_tower.x, move.left_tower.y, move.right_tower.x,
                                      move.right_tower.y};
    std::array<std::string, 4> text;
    for (int i = 0; i < 4; ++i) text[i] = GcodeNumber(value[i]);
    const bool cutting = IsCutting(move.stage);
    if (cutting && !hot) {
      line(g.heat > 0 ? "M3 S" + GcodeNumber(g.heat) : "M3");
      if (g.preheat > 0) line("G4 P" + GcodeNumber(g.preheat));
      hot = true;
    } else if (!cutting && hot) {
      line("M5");
      hot = false;
    }
    if (text == at) {
      if (cutting) carried += move.time;
      continue;
    }
    std::string words = cutting ? "G1" : "G0";
    for (int i = 0; i < 4; ++i) words += std::string(" ") + g.axes[i] + text[i];
    if (cutting) {
      const double time = move.time + carried;
      double length = 0;
      for (int i = 0; i < 4; ++i) length += std::pow(value[i] - at_value[i], 2);
      const double feed = inverse ? 60 / time : 60 * std::sqrt(length) / time;
      words += " F" + FeedNumber(feed);
    }
    line(words);
    carried = 0;
    at = text;
    at_value = value;
  }
  if (hot) line("M5");
  line("M2");
  if (percent) line("%");
  return out;
}

}  // namespace filtrac::wing
