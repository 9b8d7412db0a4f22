// The whole engine on small jobs: straight-sided cuts agree with the editor's converter,
// a mirrored job swaps the faces, and wrong values stop the job before any move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "numbers/numberformat.h"
#include "output/converter.h"
#include "wing/job.h"
#include "wing/projectfile.h"
#include "wing/writers.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

Project ExampleProject() {
  Project p;
  p.folder = test::Examples();
  p.root = {"naca2412.dat", 200, 30, 40, 0, 0.25};
  p.tip = p.root;
  p.cut.kerf = 1;
  return p;
}

// With the towers together, the converter's text for the same points, with a ',' format too.
TEST(Engine, EqualRootAndTipGiveTheConvertersCutText) {
  const Project p = ExampleProject();
  const WingResult result = RunJob(p).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  ASSERT_GT(result.moves.size(), 20u);
  std::string points;
  for (const Move& move : result.moves) {
    EXPECT_EQ(move.left_tower, move.right_tower);
    EXPECT_EQ(move.left_tower, move.left_face);
    char line[128];
    std::snprintf(line, sizeof line, "%.17g %.17g\n", move.left_tower.x, move.left_tower.y);
    points += line;
    std::replace(points.begin(), points.end(), '.', ',');
  }
  std::istringstream in(points);
  std::ostringstream out, err;
  ASSERT_EQ(RunConverter({"--speed", "4"}, NumberFormat{','}, in, out, err), 0) << err.str();
  EXPECT_EQ(CutText(result, p, ','), out.str());
}

TEST(Engine, MirrorPutsTheRootOnTheRightFace) {
  Project p = ExampleProject();
  p.tip.profile = "naca0012.dat";
  p.tip.chord = 120;
  const WingResult plain = RunJob(p).result;
  p.cut.mirror = true;
  const WingResult mirrored = RunJob(p).result;
  ASSERT_TRUE(plain.ok());
  ASSERT_TRUE(mirrored.ok());
  ASSERT_EQ(plain.moves.size(), mirrored.moves.size());
  for (std::size_t k = 0; k < plain.moves.size(); ++k) {
    EXPECT_EQ(plain.moves[k].left_face, mirrored.moves[k].right_face);
    EXPECT_EQ(plain.moves[k].right_face, mirrored.moves[k].left_face);
  }
  EXPECT_EQ(plain.root_kerf, mirrored.root_kerf);
}

// An airfoil file's text with six decimals, in Selig's order or Lednicer's.
std::string AirfoilText(const Polyline& curve, bool lednicer) {
  const auto line = [](Point2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f %.6f\n", p.x, p.y);
    return std::string(text);
  };
  std::string text = "NACA\n";
  if (!lednicer) {
    for (const Point2& p : curve) text += line(p);
    return text;
  }
  const std::size_t side = curve.size() / 2 + 1;  // the leading edge is in both surfaces
  text += std::to_string(side) + ". " + std::to_string(side) + ".\n\n";
  for (std::size_t i = side; i-- > 0;) text += line(curve[i]);
  text += "\n";
  for (std::size_t i = side - 1; i < curve.size(); ++i) text += line(curve[i]);
  return text;
}

// Files of other layouts or point counts than the root's pair points a hair apart; none of
// them becomes a move that repeats a position or fails a check on rounding noise.
TEST(Engine, NoMoveRepeatsAPositionWhateverTheFiles) {
  const test::ScratchFolder folder;
  folder.Write("naca2412.dat", test::ReadText(test::Examples() / "naca2412.dat"));
  folder.Write("lednicer.dat", AirfoilText(test::NacaCurve("0012", 120), true));
  folder.Write("coarse.dat", AirfoilText(test::NacaCurve("0012", 40), false));
  const struct {
    const char* tip;
    double tolerance;
  } cases[] = {{"lednicer.dat", 0.001},
               {"lednicer.dat", 0.0005},
               {"coarse.dat", 0.005},
               {"coarse.dat", 0.0005}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.tolerance));
    Project p = LoadProject(test::Examples() / "wing.filtrac.toml");  // the sample job
    p.folder = folder.path();
    p.tip.profile = c.tip;
    p.cut.tolerance = c.tolerance;
    const WingResult result = RunJob(p).result;
    ASSERT_TRUE(result.ok()) << result.failures[0].message;
    const std::vector<std::string> lines = CutLines(result, p, '.');
    for (std::size_t k = 1; k < lines.size(); ++k) {
      // The same towers' text after "T:...".
      EXPECT_NE(lines[k].substr(lines[k].find(' ')), lines[k - 1].substr(lines[k - 1].find(' ')))
          << "line " << k + 1 << ": " << lines[k];
      EXPECT_EQ(lines[k].find("T:0.000000"), std::string::npos) << lines[k];
    }
  }
}

TEST(Engine, WrongValuesAndUnreadableProfilesStopTheJob) {
  Project p = ExampleProject();
  p.root.chord = -1;
  p.gcode.axes = "XYZ";
  WingResult result = RunJob(p).result;
  EXPECT_TRUE(result.moves.empty());
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(
      result.failures[0],
      (Failure{KeyId{"root", "chord"}, {}, "[root] chord doit être supérieur à 0 (lu : -1)"}));
  EXPECT_EQ(result.failures[1].key, (KeyId{"gcode", "axes"}));
  EXPECT_EQ(result.failures[1].message.substr(0, 30), "[gcode] axes veut quatre lettr");

  p = ExampleProject();
  p.tip.profile = "missing.dat";
  result = RunJob(p).result;
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0],
            (Failure{KeyId{"tip", "profile"},
                     {},
                     "[tip] profile : " + (test::Examples() / "missing.dat").string() +
                         ": Ne peut ouvrir le fichier"}));

  p = ExampleProject();
  p.cut.kerf = 2;
  p.cut.lead_in = 0.2;  // inside the wire's way round the trailing edge
  result = RunJob(p).result;
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failures[0],
            (Failure{KeyId{"cut", "lead_in"}, 3,
                     "point 3 (descente) : le fil froid traverserait le profil sur la face gauche "
                     "([cut] lead_in)"}));

  p = ExampleProject();
  p.machine.safe_height = 50;  // the profile's top is above 50
  result = RunJob(p).result;
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failures[0].key, (KeyId{"machine", "safe_height"}));
  EXPECT_EQ(
      result.failures[0].message.rfind("[machine] safe_height doit dépasser le haut du fil", 0),
      0u);
}

// The moves with the wire off are G0 moves: the faster tower goes at [machine] rapid_speed,
// else at max_tower_speed; the cutting moves keep their time at the cut speed.
TEST(Engine, WireOffMovesGoAtTheRapidSpeed) {
  Project p = LoadProject(test::Examples() / "wing.filtrac.toml");  // the sample job
  const WingResult by_default = RunJob(p).result;
  p.machine.rapid_speed = 7;
  const WingResult rapid = RunJob(p).result;
  ASSERT_TRUE(by_default.ok()) << by_default.failures[0].message;
  ASSERT_TRUE(rapid.ok()) << rapid.failures[0].message;
  ASSERT_EQ(rapid.moves.size(), by_default.moves.size());
  Move at;
  int wire_off = 0;
  for (std::size_t k = 0; k < rapid.moves.size(); ++k) {
    const Move& move = rapid.moves[k];
    SCOPED_TRACE("point " + std::to_string(k + 1));
    const double towers = std::max(Distance(at.left_tower, move.left_tower),
                                   Distance(at.right_tower, move.right_tower));
    if (IsCutting(move.stage)) {
      EXPECT_EQ(move.time, by_default.moves[k].time);
    } else {
      EXPECT_DOUBLE_EQ(move.time, towers / 7);
      EXPECT_DOUBLE_EQ(by_default.moves[k].time, towers / p.machine.max_tower_speed);
      ++wire_off;
    }
    at = move;
  }
  EXPECT_EQ(wire_off, 6);
  // Faster than the towers may go, the G0 moves fail naming the rapid speed.
  p.machine.rapid_speed = 12;
  const WingResult too_fast = RunJob(p).result;
  ASSERT_FALSE(too_fast.ok());
  EXPECT_EQ(too_fast.failures[0].key, (KeyId{"machine", "rapid_speed"}));
  EXPECT_EQ(too_fast.failures[0].message,
            "point 1 (montée) : tour gauche à 12.000 mm/s, plus que 10.000 mm/s ([machine] "
            "rapid_speed)");
}

// The block as a solid: the wire with its kerf inside it, coming down outside it, never cold
// through it; each failure names its key. Without its keys, no block is checked.
TEST(Engine, TheBlockHoldsTheProfileAndTheWireComesDownOutsideIt) {
  const auto in_block = [] {
    // The wire from x 29.4 to 230.5, its channel half a kerf wider, the lead-in point at 240.
    Project p = ExampleProject();
    p.block.front = 20;
    p.block.length = 215;
    p.block.bottom = 20;
    p.block.height = 60;
    return p;
  };
  const WingResult fits = RunJob(in_block()).result;
  ASSERT_TRUE(fits.ok()) << fits.failures[0].message;
  EXPECT_EQ(fits.left_tower, RunJob(ExampleProject()).result.left_tower);

  const struct {
    void (*change)(Project&);
    KeyId key;
    std::string message;  // its start
  } cases[] = {
      {[](Project& p) { p.block.front = 35; },
       {"block", "front"},
       "le fil sur la face gauche, saignée comprise, sort du bloc par l'avant : x 28.9"},
      {[](Project& p) { p.block.length = 200; },
       {"block", "length"},
       "le fil sur la face gauche, saignée comprise, sort du bloc par l'arrière : x 231.0"},
      {[](Project& p) { p.block.bottom = 38; },
       {"block", "bottom"},
       "le fil sur la face gauche, saignée comprise, sort du bloc par-dessous : y "},
      {[](Project& p) { p.block.height = 30; },
       {"block", "height"},
       "le fil sur la face gauche, saignée comprise, sort du bloc par-dessus : y "},
      {[](Project& p) { p.block.length = 300; },
       {"cut", "lead_in"},
       "le point d'entrée (240.017, 40.251 mm) est dans le bloc sur la face gauche : le fil doit "
       "descendre hors de la mousse ([cut] lead_in)"},
      {[](Project& p) { p.machine.safe_height = 70; },
       {"machine", "safe_height"},
       "point 2 (approche) : le fil froid traverserait le bloc sur la face gauche ([machine] "
       "safe_height)"},
      {[](Project& p) { p.block.front.reset(); },
       {"block", "length"},
       "[block] length veut aussi [block] front"},
      {[](Project& p) { p.block.bottom.reset(); },
       {"block", "height"},
       "[block] height veut aussi [block] bottom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Project p = in_block();
    c.change(p);
    const WingResult result = RunJob(p).result;
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.failures[0].key, c.key);
    EXPECT_EQ(result.failures[0].message.substr(0, c.message.size()), c.message)
        << result.failures[0].message;
  }
  // The failures name the keys the message names.
  Project p = in_block();
  p.block.length = 200;
  EXPECT_NE(RunJob(p).result.failures[0].message.find("([block] front, [block] length)"),
            std::string::npos);
}

}  // namespace
}  // namespace filtrac::wing
