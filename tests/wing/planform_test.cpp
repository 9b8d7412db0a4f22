// A wing in panels: the planform interpolated along the span, profiles blended point by point,
// the three-panel example's panels joining face to face, and every panel that cannot be cut a
// failure naming its key.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "errors/error.h"

#include "wing/command.h"
#include "wing/job.h"
#include "wing/naca.h"
#include "wing/planform.h"
#include "wing/projectfile.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

// Each row gives span, chord, x, y, incidence and profile, with rising spans. The rows must agree
// with the stations in wing3.filtrac.toml, because the test of the example's panels takes its
// expected chords from here.
const std::vector<Station> kStations = {{0, 280, 40, 30, 1, "naca:2412"},
                                        {500, 230, 60, 38, 0.5, "naca:2412"},
                                        {1100, 130, 120, 55, -1.5, "naca:0012"}};

TEST(Planform, ChordLeadingEdgeAndIncidenceGoLinearlyBetweenStations) {
  // Span 400 lies 400 / 500 = 0.8 of the way from station 0 to station 1: chord 280 - 0.8 * 50 =
  // 240, x 40 + 0.8 * 20 = 56, y 30 + 0.8 * 8 = 36.4, incidence 1 - 0.8 * 0.5 = 0.6. A span
  // exactly on a station counts from that station with blend 0, so 500 gives below 1. The last
  // station has no successor, so there below and above are both 2.
  const struct {
    double span;
    std::size_t below, above;
    double blend, chord, x, y, incidence;
  } cases[] = {
      {0, 0, 1, 0, 280, 40, 30, 1},        {400, 0, 1, 0.8, 240, 56, 36.4, 0.6},
      {500, 1, 1, 0, 230, 60, 38, 0.5},    {800, 1, 2, 0.5, 180, 90, 46.5, -0.5},
      {1100, 2, 2, 0, 130, 120, 55, -1.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span);
    const PlanformPoint at = PlanformAt(kStations, c.span, FaceSettings());
    EXPECT_EQ(at.below, c.below);
    EXPECT_EQ(at.above, c.above);
    EXPECT_NEAR(at.blend, c.blend, 1e-12);
    EXPECT_NEAR(at.face.chord, c.chord, 1e-9);
    EXPECT_NEAR(at.face.x, c.x, 1e-9);
    EXPECT_NEAR(at.face.y, c.y, 1e-9);
    EXPECT_NEAR(at.face.incidence, c.incidence, 1e-9);
    // The face names the lower station's profile even when the blend is not 0: at span 800 it is
    // naca:2412, although the other neighbour is naca:0012.
    EXPECT_EQ(at.face.profile, kStations[c.below].profile);
  }
}

TEST(Planform, ProfilesBlendPointByPoint) {
  const Profile a = NacaProfile("naca:2412"), b = NacaProfile("naca:0012");
  // Blends of 0 and 1 must return the input points bit for bit, hence the exact comparison instead
  // of a tolerance.
  EXPECT_EQ(BlendProfiles(a, b, 0).points, a.points);
  EXPECT_EQ(BlendProfiles(a, b, 1).points, b.points);
  // Half-way from 2 % camber to none, the same thickness: within a hair of NACA 1412, whose
  // camber line is half the 2412's.
  const Profile half = BlendProfiles(a, b, 0.5);
  const Profile naca1412 = NacaProfile("naca:1412");
  // An ASSERT, because the next line uses this value as an index into the points.
  ASSERT_EQ(half.leading_edge, 159);
  EXPECT_LT(Distance(half.points[half.leading_edge], {0, 0}), 1e-3);
  double farthest = 0;
  // This measures one way, from the blend to NACA 1412. A blend covering just part of the outline
  // would still pass, which is why the areas are compared as well.
  for (const Point2& p : half.points)
    farthest = std::max(farthest, PolylineDistance(p, naca1412.points, true));
  EXPECT_LT(farthest, 0.002);  // of the chord
  EXPECT_NEAR(SignedArea(half.points), SignedArea(naca1412.points),
              0.005 * SignedArea(naca1412.points));
}

// Reads the file again on each call, so a test can change its copy without touching another case.
Project Example() {
  return LoadProject(test::Examples() / "wing3.filtrac.toml");
}

TEST(Planform, TheExamplesPanelsJoinFaceToFace) {
  // The joints at 400 and 800 fall between stations, so both faces there come from interpolation
  // and not from a station's own values.
  const double ends[] = {0, 400, 800, 1100};
  std::vector<WingResult> panels;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Project p = Example();
    p.wing.from = ends[i];
    p.wing.to = ends[i + 1];
    const Job job = RunJob(p);
    // The message is streamed only when the assertion fails, so failures[0] is not read on a
    // successful job.
    ASSERT_TRUE(job.result.ok()) << job.result.failures[0].message;
    // The job's project is the panel worked out from the wing: its block width becomes the panel's
    // width, 400, 400 and 300 mm, in place of the 420 mm in the file.
    EXPECT_EQ(job.project.block.width, ends[i + 1] - ends[i]);
    EXPECT_NEAR(job.project.root.chord, PlanformAt(kStations, ends[i], {}).face.chord, 1e-9);
    EXPECT_NEAR(job.project.tip.chord, PlanformAt(kStations, ends[i + 1], {}).face.chord, 1e-9);
    panels.push_back(job.result);
  }
  // Each panel's tip is the next one's root, point for point.
  for (int i = 0; i + 1 < 3; ++i) {
    // Equal sizes are asserted first, since the loop below indexes both profiles with the same k.
    ASSERT_EQ(panels[i].tip_profile.size(), panels[i + 1].root_profile.size());
    for (std::size_t k = 0; k < panels[i].tip_profile.size(); ++k)
      ASSERT_LT(Distance(panels[i].tip_profile[k], panels[i + 1].root_profile[k]), 1e-9);
  }
  // The left half is the mirror image: its root on the right face.
  Project left = Example();
  // The example already runs from 400 to 800, the same panel as panels[1], so the two root
  // profiles can be compared directly.
  left.wing.half = WingHalf::kLeft;
  const Job mirrored = RunJob(left);
  ASSERT_TRUE(mirrored.result.ok());
  EXPECT_TRUE(mirrored.project.cut.mirror);
  EXPECT_EQ(mirrored.result.root_profile, panels[1].root_profile);
  // Mirroring swaps the faces: a point on the right face of the left half must equal the point of
  // the same index on the left face of the unmirrored job.
  EXPECT_EQ(mirrored.result.right_face[5], RunJob(Example()).result.left_face[5]);
}

TEST(Planform, APanelThatCannotBeCutIsAFailureNamingItsKey) {
  // Each change breaks one rule and leaves the others satisfied, so that failures[0] is the
  // expected one. For instance 400 to 1000 stays inside the planform but is 600 mm wide against a
  // 420 mm block, and the machine case widens the block to 1200 so that 1100 mm fails against the
  // towers alone. The key's index counts from 0, while the message counts from 1: stations[2] is
  // "station 3".
  const struct {
    const char* what;
    void (*change)(Project&);
    KeyId key;
    const char* words;
  } cases[] = {
      {"starting before the planform",
       [](Project& p) { p.wing.from = -10; },
       {"wing", "from"},
       "hors du plan"},
      {"ending beyond it", [](Project& p) { p.wing.to = 1200; }, {"wing", "to"}, "hors du plan"},
      {"ending before it starts",
       [](Project& p) { p.wing.to = 300; },
       {"wing", "to"},
       "doit dépasser [wing] from"},
      {"wider than the block",
       [](Project& p) { p.wing.to = 1000; },
       {"wing", "to"},
       "[block] width = 420 mm"},
      {"wider than the machine",
       [](Project& p) { p.wing.from = 0, p.wing.to = 1100, p.block.width = 1200; },
       {"wing", "to"},
       "[machine] tower_distance = 1000 mm"},
      {"stations out of order",
       [](Project& p) { p.stations[2].span = 400; },
       {"wing.station", "span", 2},
       "station 3"},
      {"a station's chord out of range",
       [](Project& p) { p.stations[1].chord = -1; },
       {"wing.station", "chord", 1},
       "(station 2) doit être supérieur à 0"},
      {"a station's profile unreadable",
       [](Project& p) { p.stations[1].profile = "absent.dat"; },
       {"wing.station", "profile", 1},
       "absent.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = Example();
    c.change(p);
    const Job job = RunJob(p);
    ASSERT_FALSE(job.result.ok());
    EXPECT_TRUE(job.result.moves.empty());
    // The key is optional, so its presence is asserted before it is dereferenced below.
    ASSERT_TRUE(job.result.failures[0].key);
    EXPECT_EQ(*job.result.failures[0].key, c.key);
    EXPECT_NE(job.result.failures[0].message.find(c.words), std::string::npos)
        << job.result.failures[0].message;
  }
}

TEST(Planform, TheFileHoldsStationsAndNeedsNoFacesThen) {
  const Project p = Example();
  ASSERT_EQ(p.stations.size(), 3u);
  EXPECT_EQ(p.stations[2].profile, "naca:0012");
  EXPECT_EQ(p.wing.from, 400);
  // An unchanged project is written back as the text it was read from.
  EXPECT_EQ(ProjectText(p), p.source_text);
  Project fresh = p;
  // Without its source text the project is written from its values alone, which checks that the
  // stations survive that path too.
  fresh.source_text.clear();
  const Project again = ParseProject(ProjectText(fresh), "/x/p.toml");
  ASSERT_EQ(again.stations.size(), 3u);
  EXPECT_EQ(again.stations[1].chord, 230);
  // A station lacks its profile; without stations the faces are needed again.
  const std::string text = test::ReadText(test::Examples() / "wing3.filtrac.toml");
  try {
    ParseProject(text + "\n[[wing.station]]\nspan = 1200\n", "p.toml");
    ADD_FAILURE();
  } catch (const Error& e) {
    // A missing key has no place of its own, so the error points at the header of the incomplete
    // table.
    EXPECT_EQ(std::string(e.what()), "p.toml:56:1: [[wing.station]] profile manque");
  }
  EXPECT_THROW(ParseProject("[wing]\nfrom = 1\n", "p.toml"), Error);
  // Stations without a [wing] table: the panel's keys, once given, go into a [wing] of their
  // own, not into a station.
  Project bare = ParseProject(
      "[[wing.station]]\nspan = 0\nprofile = \"naca:2412\"\n\n[[wing.station]]\nspan = 500\n"
      "profile = \"naca:0012\"\n",
      "p.toml");
  bare.wing.to = 400;
  // Under TOML, a key written after the last station's lines would belong to that station, so
  // reading the text back shows whether it reached [wing].
  const Project saved = ParseProject(ProjectText(bare), "p.toml");
  EXPECT_EQ(saved.wing.to, 400);
  EXPECT_EQ(saved.stations.size(), 2u);
  // A station's failure is found at its own table's key.
  Project bad = ParseProject(text, "p.toml");
  bad.stations[1].chord = -1;
  const Failure failure = RunJob(bad).result.failures.at(0);
  // Column 9 is where the value starts, after the eight characters of "chord = ".
  EXPECT_EQ(FailurePlace(bad, failure, "p.toml"), "p.toml:42:9");
}

// A panel outside its planform, or a spar slot deeper than the section: the command says which
// key, at its place in the file, and writes nothing; the project stays as it was.
TEST(Planform, TheCommandWritesNothingForAPanelOrASlotThatCannotBeCut) {
  const struct {
    const char* example;
    const char* was;
    const char* now;
    const char* message;
  } cases[] = {
      {"wing3.filtrac.toml", "to = 800", "to = 2000",
       "p.toml: [wing] to : le panneau finit à 2000 mm, hors du plan"},
      {"sheeted.filtrac.toml", "depth = 6", "depth = 60",
       "p.toml: [[spar]] depth (longeron 1) : la rainure (60 mm de profondeur) traverse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    const test::ScratchFolder folder;
    std::string text = test::ReadText(test::Examples() / c.example);
    // If the example no longer holds the old text, find returns npos and replace throws
    // std::out_of_range, so the case cannot pass on an unmodified file.
    text.replace(text.find(c.was), std::string(c.was).size(), c.now);
    const std::string project = folder.Write("p.toml", text).string();
    const std::string out = (folder.path() / "out.gcode").string();
    std::ostringstream o, e;
    EXPECT_EQ(RunWingCommand({project, "-o", out}, o, e), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_NE(e.str().find(c.message), std::string::npos) << e.str();
    EXPECT_EQ(test::ReadText(project), text);
  }
}

TEST(Planform, PanelsStepByTheirWidthToThePlanformsEnds) {
  Project p = Example();  // 400 to 800 of 0 to 1100
  // The expected panels share out what is left in equal parts at least as wide as the current
  // panel, or take it whole if it is narrower. Below 900 with a width of 200, four whole widths
  // fit, so the next panel is 900 / 4 = 225 wide, from 675 to 900. Below 800 with a width of 300,
  // two fit, giving 400 to 800. Beyond 800 just 300 remains, less than 400, and becomes one panel.
  // A panel of no width has no neighbour.
  const struct {
    double from, to;
    bool forward;
    std::optional<std::pair<double, double>> next;
  } cases[] = {
      {400, 800, true, std::pair{800.0, 1100.0}},
      {400, 800, false, std::pair{0.0, 400.0}},
      {800, 1100, true, std::nullopt},
      {0, 400, false, std::nullopt},
      {800, 1100, false, std::pair{400.0, 800.0}},
      {900, 1100, false, std::pair{675.0, 900.0}},
      {300, 300, true, std::nullopt},
  };
  for (const auto& c : cases) {
    p.wing.from = c.from;
    p.wing.to = c.to;
    const auto next = NextPanel(p, c.forward);
    // Once both sides agree on having a value, c.next can be dereferenced whenever next holds one.
    ASSERT_EQ(next.has_value(), c.next.has_value()) << c.from << " " << c.forward;
    if (next) {
      EXPECT_EQ(std::pair(next->from, next->to), *c.next);
    }
  }
}

}  // namespace
}  // namespace filtrac::wing
