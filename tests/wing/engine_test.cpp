// The whole engine on small jobs: straight-sided cuts agree with the editor's converter,
// a mirrored job swaps the faces, and wrong values stop the job before any move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "numbers/numberformat.h"
#include "output/converter.h"
#include "wing/engine.h"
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
  const WingResult result = RunWing(p);
  ASSERT_TRUE(result.ok()) << result.failures[0];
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
  const WingResult plain = RunWing(p);
  p.cut.mirror = true;
  const WingResult mirrored = RunWing(p);
  ASSERT_TRUE(plain.ok());
  ASSERT_TRUE(mirrored.ok());
  ASSERT_EQ(plain.moves.size(), mirrored.moves.size());
  for (std::size_t k = 0; k < plain.moves.size(); ++k) {
    EXPECT_EQ(plain.moves[k].left_face, mirrored.moves[k].right_face);
    EXPECT_EQ(plain.moves[k].right_face, mirrored.moves[k].left_face);
  }
  EXPECT_EQ(plain.root_kerf, mirrored.root_kerf);
}

TEST(Engine, WrongValuesAndUnreadableProfilesStopTheJob) {
  Project p = ExampleProject();
  p.root.chord = -1;
  p.gcode.axes = "XYZ";
  WingResult result = RunWing(p);
  EXPECT_TRUE(result.moves.empty());
  ASSERT_EQ(result.failures.size(), 2u);
  EXPECT_EQ(result.failures[0], "[root] chord doit être supérieur à 0 (lu : -1)");
  EXPECT_EQ(result.failures[1].substr(0, 30), "[gcode] axes veut quatre lettr");

  p = ExampleProject();
  p.tip.profile = "missing.dat";
  result = RunWing(p);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0],
            (test::Examples() / "missing.dat").string() + ": Ne peut ouvrir le fichier");

  p = ExampleProject();
  p.cut.kerf = 2;
  p.cut.lead_in = 0.2;  // inside the wire's way round the trailing edge
  result = RunWing(p);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failures[0],
            "point 3 (descente) : le fil froid traverserait le profil sur la face gauche ([cut] "
            "lead_in)");

  p = ExampleProject();
  p.machine.safe_height = 50;  // the profile's top is above 50
  result = RunWing(p);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.failures[0].rfind("[machine] safe_height doit dépasser le haut du fil", 0), 0u);
}

}  // namespace
}  // namespace filtrac::wing
