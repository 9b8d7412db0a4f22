// The G-code's layout: its words, modes, axis letters and numbers.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "wing/gcode.h"
#include "wing/job.h"
#include "wing/numbers.h"
#include "wing/writers.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Project Small() {
  Project p;
  p.folder = test::Examples();
  p.root = {"naca0012.dat", 100, 20, 30, 0, 0.25};
  p.tip = {"naca0012.dat", 80, 30, 30, 0, 0.25};
  return p;
}

TEST(Gcode, NumbersHaveThreeDecimalsAndNoNegativeZero) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{1.23456, "1.235"}, {-0.0004, "0.000"},     {-0.0006, "-0.001"},
               {0, "0.000"},       {999.9996, "1000.000"}, {-12.5, "-12.500"}};
  for (const auto& c : cases) EXPECT_EQ(GcodeNumber(c.v), c.text) << c.v;
}

// FixedText as first written, the reference of its faster path.
std::string ToCharsFixed(double v, int decimals) {
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  std::string s(text, end.ptr);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

TEST(Gcode, FixedTextRoundsTheExactValueTiesToEven) {
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {0.0625, 3, "0.062"},
      {0.1875, 3, "0.188"},
      {-0.0625, 3, "-0.062"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0.0005, 3, "0.001"},
      {-0.0, 3, "0.000"},
      {-0.4, 0, "0"},
      {0.25, 1, "0.2"},
      {1e20, 3, "100000000000000000000.000"},
      {-1.5, 0, "-2"},
      {0x1p62 - 512, 0, "4611686018427387392"},
      {0x1p62, 0, "4611686018427387904"},
      {123.4567891, 6, "123.456789"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedText(c.v, c.decimals), c.text) << c.v;
  // Values of every size, and values halfway between two last decimals (odd multiples of
  // 2^-(decimals + 1)), against std::to_chars.
  std::uint64_t seed = 7;
  const auto next = [&] {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return seed >> 11;  // 53 bits
  };
  for (int k = 0; k < 20000; ++k) {
    const double unit = std::ldexp(static_cast<double>(next()), -53);  // [0, 1)
    const double v = (k % 2 ? -1 : 1) * unit * std::pow(10.0, k % 40 - 22);
    for (int decimals = 0; decimals <= 6; ++decimals) {
      const double tie = (k % 2 ? -1 : 1) * (2.0 * static_cast<double>(next() % 1000000) + 1) /
                         std::ldexp(1, decimals + 1);
      ASSERT_EQ(FixedText(v, decimals), ToCharsFixed(v, decimals)) << v << " " << decimals;
      ASSERT_EQ(FixedText(tie, decimals), ToCharsFixed(tie, decimals)) << tie << " " << decimals;
    }
  }
}

TEST(Gcode, LayoutOfTheDefaultInverseTimeProgram) {
  Project p = Small();
  p.gcode.heat = 0;
  p.gcode.preheat = 1.5;
  const WingResult result = RunJob(p).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  const std::vector<std::string> lines = Lines(GcodeText(result, p, "petite (aile).toml"));
  ASSERT_GT(lines.size(), 20u);
  EXPECT_EQ(lines[0], "(Filtrac aile : petite [aile].toml)");
  EXPECT_EQ(lines[1], "(emplanture : naca0012.dat - NACA 0012, corde 100.000 mm, face gauche)");
  EXPECT_EQ(lines[2], "(saumon : naca0012.dat - NACA 0012, corde 80.000 mm, face droite)");
  EXPECT_EQ(lines[3], "G21 G90");
  EXPECT_EQ(lines[4], "G93");
  EXPECT_EQ(lines[5].substr(0, 3), "G0 ");  // rise, over, down with the wire off
  EXPECT_EQ(lines[7].substr(0, 3), "G0 ");
  EXPECT_EQ(lines[8], "M3");
  EXPECT_EQ(lines[9], "G4 P1.500");
  EXPECT_EQ(lines.back(), "M2");
  EXPECT_EQ(lines[lines.size() - 5], "M5");
  for (std::size_t i = 10; i + 5 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, 3), "G1 ") << lines[i];
    EXPECT_NE(lines[i].find(" F"), std::string::npos) << lines[i];
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("-0.000"), std::string::npos) << line;
    EXPECT_EQ(line.find('%'), std::string::npos);
  }
  // Every coordinate is its own exact value rounded: no drift along the program.
  const std::vector<test::GcodeMove> moves = test::ReadGcode(GcodeText(result, p, "x"), "XYZA");
  ASSERT_EQ(moves.size(), result.moves.size());
  for (std::size_t k = 0; k < moves.size(); ++k) {
    EXPECT_EQ(moves[k].axes[0], std::round(result.moves[k].left_tower.x * 1000) / 1000);
    EXPECT_EQ(moves[k].axes[3], std::round(result.moves[k].right_tower.y * 1000) / 1000);
  }
}

// Each move's line is the one that writes its coordinates: the position on that line is the
// move's end, rounded; a move that rounds to no move keeps the line before.
TEST(Gcode, EachMoveHasTheLineThatRunsIt) {
  Project p = Small();
  const WingResult result = RunJob(p).result;
  ASSERT_TRUE(result.ok());
  const GcodeProgram program = Gcode(result, p, "x");
  EXPECT_EQ(program.text, GcodeText(result, p, "x"));
  const std::vector<std::string> lines = Lines(program.text);
  ASSERT_EQ(program.move_lines.size(), result.moves.size());
  int previous = 0;
  for (std::size_t k = 0; k < result.moves.size(); ++k) {
    const int line = program.move_lines[k];
    ASSERT_GE(line, previous);
    ASSERT_LT(line, int(lines.size()));
    previous = line;
    const Move& move = result.moves[k];
    const std::string word = IsCutting(move.stage) ? "G1 " : "G0 ";
    EXPECT_EQ(lines[line].substr(0, 3), word) << k;
    EXPECT_NE(lines[line].find(
                  "X" + GcodeNumber(move.left_tower.x) + " Y" + GcodeNumber(move.left_tower.y) +
                  " Z" + GcodeNumber(move.right_tower.x) + " A" + GcodeNumber(move.right_tower.y)),
              std::string::npos)
        << k << ": " << lines[line];
  }
}

// What F means in G94 is the controller's: GRBL divides the four axes' length by it, LinuxCNC
// X Y Z's when any of them moves, else U V W's; either way the faster face runs at the speed.
// LinuxCNC's programs stand between "%" lines, its axes XYUV by default.
TEST(Gcode, EachControllersUnitsPerMinuteAxesAndPercentLines) {
  const struct {
    Controller controller;
    const char* axes;
    bool percent;
  } cases[] = {{Controller::kLinuxCnc, "", true},
               {Controller::kLinuxCnc, "XYZA", true},
               {Controller::kGrbl, "", false},
               {Controller::kGrbl, "XYUV", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.axes) + (c.percent ? " linuxcnc" : " grbl"));
    Project p = Small();
    p.gcode.controller = c.controller;
    p.gcode.axes = c.axes;
    p.gcode.heat = 45.5;
    p.gcode.preheat = 0;
    p.gcode.feed = FeedMode::kUnitsPerMinute;
    const WingResult result = RunJob(p).result;
    ASSERT_TRUE(result.ok());
    const std::string text = GcodeText(result, p, "x");
    const std::vector<std::string> lines = Lines(text);
    const std::size_t first = c.percent ? 1 : 0;
    EXPECT_EQ(lines.front() == "%", c.percent);
    EXPECT_EQ(lines.back() == "%", c.percent);
    EXPECT_EQ(lines[first + 4], "G94");
    EXPECT_EQ(lines[first + 8], "M3 S45.500");
    EXPECT_EQ(lines[first + 9].substr(0, 3), "G1 ");  // no G4 without preheat
    const std::string letters = *c.axes ? c.axes : c.percent ? "XYUV" : "XYZA";
    const std::vector<test::GcodeMove> moves = test::ReadGcode(text, letters);
    double at[4] = {0, 0, 0, 0};
    int cutting = 0;
    for (const test::GcodeMove& move : moves) {
      if (move.cutting) {
        double d[4];
        for (int i = 0; i < 4; ++i) d[i] = move.axes[i] - at[i];
        const double four = std::hypot(d[0], d[1], std::hypot(d[2], d[3]));
        // LinuxCNC: XYUV's X Y are the left tower, U V the right one; XYZA's X Y Z the left
        // tower and the right one's X, A alone when nothing else moves.
        const double linuxcnc =
            letters == "XYUV"
                ? (std::hypot(d[0], d[1]) > 0 ? std::hypot(d[0], d[1]) : std::hypot(d[2], d[3]))
                : (std::hypot(d[0], d[1], d[2]) > 0 ? std::hypot(d[0], d[1], d[2])
                                                    : std::abs(d[3]));
        const double length = c.percent ? linuxcnc : four;
        // The towers bracket the faces, so the faster face's length follows from the towers'.
        const double z = p.block.left / p.machine.tower_distance;
        const double z2 = (p.block.left + p.block.width) / p.machine.tower_distance;
        double left = 0, right = 0;
        for (int i = 0; i < 2; ++i) {
          left += std::pow(d[i] + z * (d[i + 2] - d[i]), 2);
          right += std::pow(d[i] + z2 * (d[i + 2] - d[i]), 2);
        }
        const double time = std::sqrt(std::max(left, right)) / p.cut.speed;
        EXPECT_NEAR(move.feed, 60 * length / time, 1e-3 * move.feed);
        ++cutting;
      }
      std::copy(move.axes, move.axes + 4, at);
    }
    EXPECT_GT(cutting, 10);
  }
}

}  // namespace
}  // namespace filtrac::wing
