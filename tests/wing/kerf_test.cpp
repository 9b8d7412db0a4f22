// The kerf offset against Clipper's: the same region where both use mitres, and otherwise
// between the rounded offset (the true one) and the unlimited-mitre offset; never a crossing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "clippertest.h"
#include "wing/kerf.h"
#include "wing/place.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

using namespace test;  // the Clipper reference

double Perimeter(const Polyline& loop) {
  double length = 0;
  for (std::size_t i = 0; i < loop.size(); ++i)
    length += Distance(loop[i], loop[(i + 1) % loop.size()]);
  return length;
}

// Our offset of one loop (paired with a copy of itself moved away, which must not matter).
Polyline Offset(const Polyline& loop, double half, double limit) {
  PairedPath paired{loop, loop};
  for (Point2& p : paired.tip) p = p + Point2{100, 50};
  const std::vector<double> halves(loop.size(), half);
  const PairedPath offset = OffsetPaired(paired, halves, halves, limit, 0.01);
  EXPECT_EQ(offset.root.size(), offset.tip.size());
  EXPECT_TRUE(SelfCrossings(offset.root, true).empty());
  return offset.root;
}

Polyline Airfoil() {
  FaceSettings face;
  face.chord = 100;
  face.x = face.y = 0;
  return PlaceProfile(ReadProfile(test::Examples() / "naca2412.dat"), face);
}

TEST(Kerf, MitredCornersAndFilledSlotsMatchClipper) {
  const struct {
    const char* what;
    Polyline loop;
  } cases[] = {
      {"square", {{0, 0}, {20, 0}, {20, 20}, {0, 20}}},
      // A slot 0.6 wide, narrower than the kerf: the wire cannot enter it, and the loops the
      // offset walls make must go.
      {"slot", {{0, 0}, {20, 0}, {20, 10}, {10.3, 10}, {10.3, 3}, {9.7, 3}, {9.7, 10}, {0, 10}}},
      {"concave step", {{0, 0}, {20, 0}, {20, 5}, {10, 5}, {10, 10}, {0, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double half = 0.5;
    const cl::Paths ours = {ToClipper(Offset(c.loop, half, 2))};
    const cl::Paths theirs = ClipperOffset(c.loop, half, cl::jtMiter, 2);
    const double slack = 1e-4 * Perimeter(c.loop);
    EXPECT_LT(AreaOutside(ours, theirs), slack);
    EXPECT_LT(AreaOutside(theirs, ours), slack);
  }
}

TEST(Kerf, SharpCornersAndCurvesLieBetweenRoundAndUnlimitedMitre) {
  Polyline circle_bite;  // a square with a bite of radius 0.3, tighter than the offset
  for (int i = 0; i <= 16; ++i) {
    const double a = std::numbers::pi * i / 16;
    circle_bite.push_back({10 + 0.3 * std::cos(a), 10 - 0.3 * std::sin(a)});
  }
  circle_bite.insert(circle_bite.begin(), {{0, 0}, {20, 0}, {20, 10}});
  circle_bite.push_back({0, 10});
  const struct {
    const char* what;
    Polyline loop;
    double half;
  } cases[] = {
      {"sharp wedge", {{0, 0}, {40, 5}, {0, 10}}, 0.5},
      {"airfoil, thin tail", Airfoil(), 0.6},
      {"airfoil, kerf wider than the tail", Airfoil(), 2},
      {"bite", circle_bite, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const cl::Paths ours = {ToClipper(Offset(c.loop, c.half, 2))};
    const double slack = 1e-3 * Perimeter(c.loop) * c.half;
    EXPECT_LT(AreaOutside(ClipperOffset(c.loop, c.half, cl::jtRound, 2), ours), slack);
    EXPECT_LT(AreaOutside(ours, ClipperOffset(c.loop, c.half, cl::jtMiter, 1000)), slack);
    // And the bevels do cut: far less than the unlimited mitre where the wedge is sharp.
    if (std::string(c.what) == "sharp wedge") {
      EXPECT_GT(AreaOutside(ClipperOffset(c.loop, c.half, cl::jtMiter, 1000), ours), 1);
    }
  }
}

TEST(Kerf, EachFaceTakesItsOwnKerf) {
  const PairedPath square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                          {{0, 0}, {20, 0}, {20, 20}, {0, 20}}};
  CutSettings cut;
  cut.kerf_root = 1;
  cut.kerf_tip = 3;
  const PairedPath offset =
      OffsetPaired(square, HalfKerfs(square, cut, true), HalfKerfs(square, cut, false), 2, 0.01);
  EXPECT_EQ(offset.root, (Polyline{{-0.5, -0.5}, {10.5, -0.5}, {10.5, 10.5}, {-0.5, 10.5}}));
  EXPECT_EQ(offset.tip, (Polyline{{-1.5, -1.5}, {21.5, -1.5}, {21.5, 21.5}, {-1.5, 21.5}}));

  // A model read at each face's speed: the tip moves at half the speed of the root.
  cut.kerf_model = {{6, 0.8}, {2, 1.6}};
  cut.speed = 6;
  EXPECT_EQ(HalfKerfs(square, cut, false), std::vector<double>(4, 0.4));
  for (double half : HalfKerfs(square, cut, true)) EXPECT_DOUBLE_EQ(half, 0.7);  // 3 mm/s: 1.4
  EXPECT_DOUBLE_EQ(ModelKerf(cut.kerf_model, 3), 1.4);
  EXPECT_DOUBLE_EQ(ModelKerf(cut.kerf_model, 1), 1.6);  // clamped below
  EXPECT_DOUBLE_EQ(ModelKerf(cut.kerf_model, 9), 0.8);  // and above
}

TEST(Kerf, ALoopIsCutOffAtItsCrossingAndItsPointsWaitThere) {
  // A small lobe: points 3 to 5 run round it, and the segments from point 2 and from point 5
  // cross at (200 / 21, 220 / 21).
  const Polyline loop = {{0, 0}, {10, 0}, {10, 10}, {9, 11}, {11, 11}, {10, 10.5}, {0, 10}};
  const Polyline cleaned = RemoveLoops(loop);
  ASSERT_EQ(cleaned.size(), loop.size());
  EXPECT_TRUE(SelfCrossings(cleaned, true).empty());
  for (int k : {0, 1, 2, 6}) EXPECT_EQ(cleaned[k], loop[k]);
  for (int k : {3, 4, 5}) {
    EXPECT_NEAR(cleaned[k].x, 200.0 / 21, 1e-12);
    EXPECT_NEAR(cleaned[k].y, 220.0 / 21, 1e-12);
  }
}

}  // namespace
}  // namespace filtrac::wing
