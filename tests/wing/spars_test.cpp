// Spar slots: each slot's walls and floor where they are designed (on a square, against
// Clipper's difference on an airfoil), the wire's path half a kerf outside them on both faces
// in step (against Clipper's offset), the core in 3D without the slots' foam, and every slot
// that cannot be cut a failure naming its spar's key.
#include <gtest/gtest.h>

#include <cmath>

#include "clippertest.h"
#include "wing/job.h"
#include "wing/naca.h"
#include "wing/place.h"
#include "wing/spars.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

Spar MakeSpar(double position, double width, double depth, SparSide side = SparSide::kTop,
              SparShape shape = SparShape::kRectangular, SparWalls walls = SparWalls::kSquare) {
  Spar s;
  s.position = position;
  s.width = width;
  s.depth = depth;
  s.side = side;
  s.shape = shape;
  s.walls = walls;
  return s;
}

TEST(Spars, ASlotReplacesTheSurfaceBetweenItsWalls) {
  const Profile square{"s", ProfileKind::kShape, {{10, 1}, {0, 1}, {0, -1}, {10, -1}}, 1};
  const ChordLine chord{{0, 0}, {10, 0}};
  const struct {
    const char* what;
    Spar spar;
    Polyline points;
    int leading_edge;
    std::vector<int> corners;
  } cases[] = {
      {"rectangular, on top (the header's)",
       MakeSpar(0, 2, 1),
       {{10, 1}, {6, 1}, {6, 0}, {4, 0}, {4, 1}, {0, 1}, {0, -1}, {10, -1}},
       5,
       {1, 2, 3, 4}},
      {"V-shaped, underneath",
       MakeSpar(0, 2, 1.5, SparSide::kBottom, SparShape::kV),
       {{10, 1}, {0, 1}, {0, -1}, {4, -1}, {5, 0.5}, {6, -1}, {10, -1}},
       1,
       {3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SlotCut cut = CutSlot(square, chord, c.spar, 5);
    ASSERT_TRUE(cut.profile);
    ASSERT_EQ(cut.profile->points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i)
      EXPECT_LT(Distance(cut.profile->points[i], c.points[i]), 1e-12) << i;
    EXPECT_EQ(cut.profile->leading_edge, c.leading_edge);
    EXPECT_EQ(cut.profile->corners, c.corners);
  }
  // Through the other surface, or beyond the chord: no slot.
  EXPECT_TRUE(CutSlot(square, chord, MakeSpar(0, 2, 2), 5).too_deep);
  const SlotCut beyond = CutSlot(square, chord, MakeSpar(0, 2, 1), 9.5);
  EXPECT_FALSE(beyond.profile);
  EXPECT_FALSE(beyond.too_deep);
}

// The designed slot as a region in its frame (origin `o`, across `a`, inwards `m`): between
// its walls, from well outside the surface down to its floor; a V's walls from the floor's
// point through the surface at either side (`side_t`) on outwards.
Polyline SlotRegion(Point2 o, Point2 a, Point2 m, const Spar& spar, double floor_t,
                    double side_t[2]) {
  const double h = spar.width / 2;
  const auto at = [&](double s, double t) { return o + s * a + t * m; };
  if (spar.shape == SparShape::kV) {
    Polyline region = {at(0, floor_t)};
    for (int i = 0; i < 2; ++i) {
      const double s = i == 0 ? h : -h, k = (floor_t + 50) / (floor_t - side_t[i]);
      region.push_back(at(s * k, floor_t - k * (floor_t - side_t[i])));
    }
    return region;
  }
  return {at(h, -50), at(h, floor_t), at(-h, floor_t), at(-h, -50)};
}

TEST(Spars, TheSlotIsTheDesignedRegionTakenOutOfTheAirfoil) {
  FaceSettings face = {"", 200, 30, 40, 4, 0.25};
  const struct {
    const char* what;
    Spar spar;
  } cases[] = {
      {"square to the chord, rectangular", MakeSpar(0.3, 8, 6)},
      {"vertical, rectangular, underneath",
       MakeSpar(0.4, 6, 4, SparSide::kBottom, SparShape::kRectangular, SparWalls::kVertical)},
      {"V-shaped, on top", MakeSpar(0.5, 6, 5, SparSide::kTop, SparShape::kV)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Profile p = NacaProfile("naca:2412");
    p.points = PlaceProfile(p, face);
    const double centre = c.spar.position * face.chord;
    const SlotCut cut = CutSlot(p, PlacedChord(face), c.spar, centre);
    ASSERT_TRUE(cut.profile);
    // The slot's frame, as the header gives it.
    const ChordLine line = PlacedChord(face);
    const Point2 along = (1 / face.chord) * (line.trailing - line.leading);
    const Point2 a = c.spar.walls == SparWalls::kSquare ? along : Point2{1, 0};
    const Point2 up{-a.y, a.x};
    const bool top = c.spar.side == SparSide::kTop;
    const Point2 m = top ? -1 * up : up;
    // The surface's depth across the slot, from the profile itself.
    const Point2 o = line.leading + centre * along;
    const auto surface = [&](double at) {
      double t_most = INFINITY;
      const int n = static_cast<int>(p.points.size());
      for (int i = 0; i < n; ++i) {
        const Point2 q = p.points[i], r = p.points[(i + 1) % n];
        const double sq = Dot(q - o, a) - at, sr = Dot(r - o, a) - at;
        if (sq * sr > 0 || sq == sr) continue;
        t_most = std::min(t_most, Dot(Lerp(q, r, sq / (sq - sr)) - o, m));
      }
      return t_most;
    };
    double sides[2] = {surface(c.spar.width / 2), surface(-c.spar.width / 2)};
    const Polyline region = SlotRegion(o, a, m, c.spar, surface(0) + c.spar.depth, sides);
    test::cl::Clipper clipper;
    clipper.AddPath(test::ToClipper(p.points), test::cl::ptSubject, true);
    clipper.AddPath(test::ToClipper(region), test::cl::ptClip, true);
    test::cl::Paths theirs;
    clipper.Execute(test::cl::ctDifference, theirs, test::cl::pftNonZero, test::cl::pftNonZero);
    const test::cl::Paths ours = {test::ToClipper(cut.profile->points)};
    // Only the surface's chord across the walls differs: a sliver.
    EXPECT_LT(test::AreaOutside(ours, theirs) + test::AreaOutside(theirs, ours), 0.02);
    EXPECT_GT(std::abs(SignedArea(p.points)) - std::abs(SignedArea(cut.profile->points)),
              0.5 * c.spar.width * c.spar.depth * (c.spar.shape == SparShape::kV ? 0.5 : 1));
  }
}

Project SlotProject() {
  Project p = test::NacaPanel();
  p.cut.kerf = 1.2;
  p.cut.sheeting_top = 1.5;
  p.cut.leading_edge_stock = 8;
  p.spars = {MakeSpar(0.3, 6, 5),
             MakeSpar(0.35, 4, 3, SparSide::kBottom, SparShape::kV, SparWalls::kVertical)};
  return p;
}

TEST(Spars, TheWireCutsEachSlotOnBothFacesInStepHalfAKerfOutsideItsWalls) {
  const Project project = SlotProject();
  const WingResult result = RunJob(project).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  for (const bool root : {true, false}) {
    SCOPED_TRACE(root ? "root" : "tip");
    const Polyline& core = root ? result.root_core : result.tip_core;
    const Polyline& kerf = root ? result.root_kerf : result.tip_kerf;
    // About each slot, the path is Clipper's mitred offset of the core by half the kerf.
    const test::cl::Paths ours = {test::ToClipper(kerf)};
    const test::cl::Paths theirs =
        test::ClipperOffset(core, project.cut.kerf / 2, test::cl::jtMiter, project.cut.mitre_limit);
    const FaceSettings& face = root ? project.root : project.tip;
    const ChordLine line = PlacedChord(face);
    const Point2 along = (1 / face.chord) * (line.trailing - line.leading);
    for (const Spar& spar : project.spars) {
      const Point2 o = line.leading + SparCentre(spar, project, root) * along;
      const Point2 a = spar.walls == SparWalls::kSquare ? along : Point2{1, 0}, up{-a.y, a.x};
      const double h = spar.width / 2 + 3;
      const test::cl::Paths window = {test::ToClipper(
          {o - h * a - 40 * up, o + h * a - 40 * up, o + h * a + 40 * up, o - h * a + 40 * up})};
      const auto in_window = [&](const test::cl::Paths& paths) {
        test::cl::Clipper clipper;
        clipper.AddPaths(paths, test::cl::ptSubject, true);
        clipper.AddPaths(window, test::cl::ptClip, true);
        test::cl::Paths cut;
        clipper.Execute(test::cl::ctIntersection, cut, test::cl::pftNonZero, test::cl::pftNonZero);
        return cut;
      };
      EXPECT_LT(test::AreaOutside(in_window(ours), in_window(theirs)) +
                    test::AreaOutside(in_window(theirs), in_window(ours)),
                0.01);
      // And the path is not the core itself: the slot's walls lie half a kerf out.
      EXPECT_GT(test::AreaOutside(in_window({test::ToClipper(core)}), in_window(ours)) +
                    test::AreaOutside(in_window(ours), in_window({test::ToClipper(core)})),
                0.5 * project.cut.kerf * (spar.depth + spar.width));
    }
    // The slot's floor corners are on the path half a kerf away: some path point is exactly
    // there.
    const Polyline& profile = root ? result.root_profile : result.tip_profile;
    int inside = 0;
    for (const Point2& q : core)
      if (PolylineDistance(q, profile, true) > 2.5) ++inside;  // a slot's floor, not the sheet
    EXPECT_EQ(inside, 2 + 1);  // a rectangle's two floor corners, a V's point
  }
  // Both faces reach each slot's corners together: where the root's core turns by a right
  // angle into a slot, so does the tip's, at the same index.
  const Polyline& r = result.root_core;
  const Polyline& t = result.tip_core;
  ASSERT_EQ(r.size(), t.size());
  int floors = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const bool root_floor = PolylineDistance(r[i], result.root_profile, true) > 2.5;
    const bool tip_floor = PolylineDistance(t[i], result.tip_profile, true) > 2.5;
    EXPECT_EQ(root_floor, tip_floor) << i;
    floors += root_floor;
  }
  EXPECT_EQ(floors, 3);
}

TEST(Spars, TheCoreLosesEachSlotsSection) {
  // A straight panel: the same section on both faces, so the slot is a prism through the core
  // (the core in 3D is the solid between these outlines: core_test.cpp).
  Project plain = SlotProject();
  plain.tip = plain.root;
  plain.spars.clear();
  Project slotted = plain;
  slotted.spars = {MakeSpar(0.3, 6, 5)};
  const WingResult a = RunJob(plain).result, b = RunJob(slotted).result;
  ASSERT_TRUE(a.ok() && b.ok());
  for (const auto& [with, without] :
       {std::pair{b.root_core, a.root_core}, {b.tip_core, a.tip_core}}) {
    const double lost = SignedArea(without) - SignedArea(with);
    EXPECT_GT(lost, 0.95 * 6 * 5);
    EXPECT_LT(lost, 1.05 * 6 * 5);
  }
}

TEST(Spars, ASlotThatCannotBeCutIsAFailureNamingItsKey) {
  const struct {
    const char* what;
    void (*change)(Project&);
    std::size_t item;
    const char* key;
  } cases[] = {
      {"deeper than the section", [](Project& p) { p.spars[0].depth = 40; }, 0, "depth"},
      {"beyond the trailing edge", [](Project& p) { p.spars[1].position = 1.2; }, 1, "position"},
      {"given at the tip, beyond it", [](Project& p) { p.spars[0].tip_position = 0.999; }, 0,
       "tip_position"},
      {"in the leading-edge stock", [](Project& p) { p.spars[0].position = 0.02; }, 0, "position"},
      {"no wider than the kerf", [](Project& p) { p.spars[1].width = 1.2; }, 1, "width"},
      {"over another on its side",
       [](Project& p) { p.spars[1] = p.spars[0], p.spars[1].position = 0.31; }, 1, "position"},
      {"out of range", [](Project& p) { p.spars[1].width = -2; }, 1, "width"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = SlotProject();
    c.change(p);
    const WingResult result = RunJob(p).result;
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.moves.empty());
    ASSERT_TRUE(result.failures[0].key);
    EXPECT_EQ(*result.failures[0].key, (KeyId{"spar", c.key, c.item}));
    EXPECT_NE(result.failures[0].message.find(std::string("[[spar]] ") + c.key), std::string::npos)
        << result.failures[0].message;
  }
}

TEST(Spars, TheTipSlotFollowsTheRootsFractionItsMillimetresOrItsOwnPosition) {
  Project p = SlotProject();  // root chord 250, tip 150
  Spar s = MakeSpar(0.3, 6, 5);
  EXPECT_DOUBLE_EQ(SparCentre(s, p, true), 75);
  EXPECT_DOUBLE_EQ(SparCentre(s, p, false), 45);
  s.proportional = false;
  EXPECT_DOUBLE_EQ(SparCentre(s, p, false), 75);
  s.measure = SparMeasure::kMillimetres;
  s.position = 60;
  EXPECT_DOUBLE_EQ(SparCentre(s, p, false), 60);
  s.proportional = true;
  EXPECT_DOUBLE_EQ(SparCentre(s, p, false), 36);
  s.tip_position = 50;
  EXPECT_DOUBLE_EQ(SparCentre(s, p, false), 50);
}

}  // namespace
}  // namespace filtrac::wing
