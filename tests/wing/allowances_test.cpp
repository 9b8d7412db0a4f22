// Room for the wing's other parts: the sheets set the profile in along its normals (against
// Clipper's offset), the edge strips cut it square to the chord (against Clipper's clip), and
// a whole job keeps both faces' cuts in step; too much of either is a failure naming its key.
#include <gtest/gtest.h>

#include <cmath>

#include "clippertest.h"
#include "wing/allowances.h"
#include "wing/core.h"
#include "wing/job.h"
#include "wing/naca.h"
#include "wing/place.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

// A built-in section placed on a face.
Profile Placed(const char* name, const FaceSettings& face) {
  Profile p = NacaProfile(name);
  p.points = PlaceProfile(p, face);
  return p;
}

const FaceSettings kFace = {"", 200, 30, 40, 4, 0.25};

double Along(const ChordLine& line, Point2 p) {
  return Dot(p - line.leading,
             (1 / Distance(line.leading, line.trailing)) * (line.trailing - line.leading));
}

TEST(Allowances, TheChordLineIsWherePlacingPutsTheChord) {
  Profile unit;
  unit.points = {{1, 0}, {0.5, 0.1}, {0, 0}, {0.5, -0.1}};
  const Polyline placed = PlaceProfile(unit, kFace);
  const ChordLine line = PlacedChord(kFace);
  EXPECT_NEAR(Distance(line.leading, placed[2]), 0, 1e-12);
  EXPECT_NEAR(Distance(line.trailing, placed[0]), 0, 1e-12);
}

TEST(Allowances, SheetsSetTheProfileInAlongItsNormals) {
  // The header's square: the open trailing edge on the right is not sheeted.
  const Profile square{"s", ProfileKind::kShape, {{10, 10}, {0, 10}, {0, 0}, {10, 0}}, 2};
  const Profile set_in = SetIn(square, {{0, 5}, {10, 5}}, 1, 1);
  EXPECT_EQ(set_in.points, (Polyline{{10, 9}, {1, 9}, {1, 1}, {10, 1}}));
  EXPECT_EQ(set_in.leading_edge, 2);

  // A closed section with equal sheets is Clipper's inward offset, its tail ending where the
  // sheets meet.
  const Profile closed = Placed("naca:0012:closed", kFace);
  const Profile core = SetIn(closed, PlacedChord(kFace), 1.5, 1.5);
  EXPECT_TRUE(SelfCrossings(core.points, true).empty());
  const test::cl::Paths ours = {test::ToClipper(core.points)};
  const test::cl::Paths theirs = test::ClipperOffset(closed.points, -1.5, test::cl::jtRound, 2);
  EXPECT_LT(test::AreaOutside(ours, theirs), 0.05);
  EXPECT_LT(test::AreaOutside(theirs, ours), 0.05);
  EXPECT_GT(Along(PlacedChord(kFace), core.points[0]), 150);  // the tail, well short of 200
  EXPECT_LT(Along(PlacedChord(kFace), core.points[0]), 195);

  // Unequal sheets: every point of the upper side 1 mm in, of the lower side 2 mm, away from
  // the nose and the tail; the leading edge still the point nearest the nose.
  const Profile cambered = Placed("naca:2412", kFace);
  const Profile sheeted = SetIn(cambered, PlacedChord(kFace), 1, 2);
  const Polyline upper(cambered.points.begin(), cambered.points.begin() + cambered.leading_edge);
  const Polyline lower(cambered.points.begin() + cambered.leading_edge, cambered.points.end());
  for (int i = 0; i < static_cast<int>(sheeted.points.size()); ++i) {
    const Point2 q = sheeted.points[i];
    const double u = Along(PlacedChord(kFace), q);
    if (u < 10 || u > 170) continue;
    const bool on_top = i < sheeted.leading_edge;
    ASSERT_NEAR(PolylineDistance(q, on_top ? upper : lower, false), on_top ? 1 : 2, 0.01) << i;
  }
  const double nose = Along(PlacedChord(kFace), sheeted.points[sheeted.leading_edge]);
  EXPECT_GT(nose, 1);
  EXPECT_LT(nose, 2.5);
}

TEST(Allowances, EdgeStockIsCutSquareToTheChord) {
  const ChordLine line = PlacedChord(kFace);
  for (const auto& [leading, trailing] : {std::pair{12.0, 20.0}, {12.0, 0.0}, {0.0, 20.0}}) {
    SCOPED_TRACE(testing::Message() << leading << " / " << trailing);
    const Profile p = Placed("naca:2412", kFace);
    const Profile cut = CutEdgeStock(p, line, leading, trailing);
    const int n = static_cast<int>(cut.points.size());
    for (const Point2& q : cut.points) {
      ASSERT_GE(Along(line, q), leading > 0 ? leading - 1e-9 : -0.02);
      ASSERT_LE(Along(line, q), trailing > 0 ? 200 - trailing + 1e-9 : 200.02);
    }
    // The corners on the cuts: the first point and the last on the trailing one, the leading
    // edge and the corner after it on the leading one.
    std::vector<int> on_cuts;
    for (int i = 0; i < n; ++i) {
      const double u = Along(line, cut.points[i]);
      if ((leading > 0 && std::abs(u - leading) < 1e-9) ||
          (trailing > 0 && std::abs(u - (200 - trailing)) < 1e-9))
        on_cuts.push_back(i);
    }
    std::vector<int> expected;
    if (trailing > 0) expected.push_back(0);
    if (leading > 0) expected.insert(expected.end(), {cut.leading_edge, cut.leading_edge + 1});
    if (trailing > 0) expected.push_back(n - 1);
    EXPECT_EQ(on_cuts, expected);
    std::vector<int> corners;
    if (leading > 0) corners.push_back(cut.leading_edge + 1);
    if (trailing > 0) corners.push_back(n - 1);
    EXPECT_EQ(cut.corners, corners);
    // The same region as Clipper's clip of the profile by the strip between the cuts.
    const Point2 along = (1.0 / 200) * (line.trailing - line.leading), up{-along.y, along.x};
    const double front = leading > 0 ? leading : -50, back = trailing > 0 ? 200 - trailing : 250;
    const Polyline strip = {
        line.leading + front * along - 50 * up, line.leading + back * along - 50 * up,
        line.leading + back * along + 50 * up, line.leading + front * along + 50 * up};
    test::cl::Clipper clipper;
    clipper.AddPath(test::ToClipper(p.points), test::cl::ptSubject, true);
    clipper.AddPath(test::ToClipper(strip), test::cl::ptClip, true);
    test::cl::Paths theirs;
    clipper.Execute(test::cl::ctIntersection, theirs);
    const test::cl::Paths ours = {test::ToClipper(cut.points)};
    EXPECT_LT(test::AreaOutside(ours, theirs) + test::AreaOutside(theirs, ours), 1e-3);
  }
}

Project PartsProject() {
  Project p = test::NacaPanel();
  p.cut.leading_edge_stock = 10;
  p.cut.trailing_edge_stock = 20;
  p.cut.sheeting_top = 1.5;
  p.cut.sheeting_bottom = 1;
  return p;
}

TEST(Allowances, BothFacesReachTheirCutsTogetherAndTheCoreIsWhatIsLeft) {
  for (const bool proportional : {false, true}) {
    SCOPED_TRACE(proportional ? "proportional" : "the same on both faces");
    Project p = PartsProject();
    p.cut.stock_proportional = proportional;
    const WingResult result = RunJob(p).result;
    ASSERT_TRUE(result.ok()) << result.failures[0].message;
    const ChordLine root = PlacedChord(p.root), tip = PlacedChord(p.tip);
    const double scale = proportional ? 150.0 / 250 : 1;
    // The wire is on the root's leading cut exactly when it is on the tip's: both faces go
    // round the cut's corners together.
    int on_cut = 0;
    for (std::size_t i = 0; i < result.root_core.size(); ++i) {
      const double u = Along(root, result.root_core[i]);
      ASSERT_GE(u, 10 - 1e-9);
      ASSERT_LE(u, 230 + 1e-9);
      const bool root_on = std::abs(u - 10) < 1e-9;
      EXPECT_EQ(root_on, std::abs(Along(tip, result.tip_core[i]) - 10 * scale) < 1e-9) << i;
      on_cut += root_on;
    }
    EXPECT_GE(on_cut, 2);
    // The core as STL is the set-in, edged profile, inside the designed one.
    EXPECT_LT(std::abs(SignedArea(result.root_core)), 0.9 * SignedArea(result.root_profile));
    for (const Point2& q : result.root_core)
      ASSERT_GT(PolylineDistance(q, result.root_profile, true), 0.99);
    EXPECT_FALSE(StlText(CoreMesh(result, p), "p").empty());
  }
}

TEST(Allowances, TooMuchOfEitherIsAFailureNamingItsKey) {
  const struct {
    double leading, trailing, top, bottom;
    const char* key;
    const char* message;
  } cases[] = {
      {0, 0, 10, 10, "sheeting_bottom",
       "[cut] sheeting_bottom : le coffrage (10 mm dessus, 10 mm dessous) est plus épais que le "
       "profil du saumon (18.005 mm)"},
      {0, 0, 30, 0, "sheeting_top",
       "[cut] sheeting_top : le coffrage (30 mm dessus, 0 mm dessous) est plus épais que le "
       "profil de l'emplanture (30.017 mm)"},
      {160, 0, 0, 0, "leading_edge_stock",
       "[cut] leading_edge_stock : les baguettes (160.000 mm devant, 0.000 mm derrière) ne "
       "laissent rien du profil du saumon (corde 150 mm)"},
      {100, 60, 0, 0, "trailing_edge_stock",
       "[cut] trailing_edge_stock : les baguettes (100.000 mm devant, 60.000 mm derrière) ne "
       "laissent rien du profil du saumon (corde 150 mm)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Project p = PartsProject();
    p.cut.leading_edge_stock = c.leading, p.cut.trailing_edge_stock = c.trailing;
    p.cut.sheeting_top = c.top, p.cut.sheeting_bottom = c.bottom;
    const WingResult result = RunJob(p).result;
    ASSERT_FALSE(result.failures.empty());
    EXPECT_EQ(result.failures[0].message, c.message);
    EXPECT_EQ(result.failures[0].key, (KeyId{"cut", c.key}));
    EXPECT_TRUE(result.moves.empty());
  }
}

}  // namespace
}  // namespace filtrac::wing
