// The profile as a curve: airfoil files read as the smooth curve through their points, true
// corners kept, and the cut held to the tolerance against the true section.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "wing/curve.h"
#include "wing/engine.h"
#include "wing/naca.h"
#include "wing/place.h"
#include "wing/synchronise.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

// A Selig file of the NACA section sampled at `samples` + 1 points a surface.
Profile NacaFile(const std::string& digits, int samples) {
  std::string text = "NACA " + digits + "\n";
  for (const Point2& p : test::NacaCurve(digits, samples)) text += test::Text(p) + "\n";
  return ParseProfile(text, "naca" + digits + ".dat");
}

// The farthest any point of `loop`'s segments lies from the polyline `curve`.
double FarthestFrom(const Polyline& loop, const Polyline& curve) {
  double farthest = 0;
  for (std::size_t i = 0; i < loop.size(); ++i)
    for (int k = 0; k < 8; ++k) {
      const Point2 q = Lerp(loop[i], loop[(i + 1) % loop.size()], k / 8.0);
      farthest = std::max(farthest, PolylineDistance(q, curve, true));
    }
  return farthest;
}

Project FaceProject(double chord) {
  Project p;
  p.root.profile = p.tip.profile = "naca.dat";
  p.root.chord = p.tip.chord = chord;
  p.cut.kerf = 0;
  return p;
}

// A few dozen points of a NACA section cut within the tolerance of the true section, both ways:
// the cut strays no farther from it, and it from the cut.
TEST(Curve, ACoarseAirfoilFileCutsWithinTheToleranceOfTheTrueSection) {
  const struct {
    const char* digits;
    int samples;
    double chord;
  } cases[] = {
      {"0012", 20, 250}, {"2412", 20, 250}, {"0006", 20, 250},
      {"2412", 45, 250}, {"0012", 45, 400}, {"2412", 20, 120},
  };
  for (const auto& c : cases) {
    Project p = FaceProject(c.chord);
    const Profile file = NacaFile(c.digits, c.samples);
    const WingResult result = RunWing(p, file, file);
    ASSERT_TRUE(result.ok()) << c.digits;
    const Polyline truth = test::PlaceUnitCurve(test::NacaCurve(c.digits, 2000), p.root);
    const double tolerance = p.cut.tolerance;
    EXPECT_LE(FarthestFrom(result.root_core, truth), tolerance)
        << c.digits << " " << c.samples << " " << c.chord;
    EXPECT_LE(FarthestFrom(truth, result.root_core), tolerance)
        << c.digits << " " << c.samples << " " << c.chord;
  }
}

// Sections whose file's leading edge (the point farthest from the trailing edge) is not the
// nose's foremost point, and a nose that camber tilts, follow their true curve as closely.
TEST(Curve, EveryBuiltInSectionStaysOnItsTrueCurve) {
  for (const char* name : {"naca:23012:closed", "naca:23012", "naca:25012", "naca:2412",
                           "naca:0006:closed", "naca:6409"}) {
    FaceSettings face;
    face.chord = 250;
    Profile coarse = NacaProfile(name, 20);
    coarse.points = PlaceProfile(coarse, face);
    const Polyline truth = PlaceProfile(NacaProfile(name, 600), face);
    const Profile smooth = SmoothProfile(coarse, 0.001);
    EXPECT_LE(FarthestFrom(smooth.points, truth), 0.025) << name;
    EXPECT_LE(FarthestFrom(truth, smooth.points), 0.025) << name;
  }
}

// Plain shapes and ".cut" outlines keep their corners and straight sides; an airfoil's
// trailing edge stays sharp (open or closed); a shape without corners is smooth all round.
TEST(Curve, TrueCornersStayAndStraightSidesStayStraight) {
  // A rectangle with points along its sides, read smooth: every point still on its sides.
  const Profile box = ParseProfile("0 0\n5 0\n10 0\n10 2\n10 4\n5 4\n0 4\n0 2\n", "box.txt");
  EXPECT_EQ(CurveCorners(box), (std::vector<int>{0, 2, 4, 6}));
  const Profile smooth_box = SmoothProfile(box, 0.001);
  for (const Point2& q : smooth_box.points)
    EXPECT_NEAR(PolylineDistance(q, box.points, true), 0, 1e-12) << q.x << " " << q.y;

  // A 24-gon read smooth is a circle within a few micrometres, all round.
  std::string text;
  for (int k = 0; k < 24; ++k) {
    const double a = 2 * std::numbers::pi * k / 24;
    text += test::Text({50 * std::cos(a), 50 * std::sin(a)}) + "\n";
  }
  const Profile ring = ParseProfile(text, "ring.txt");
  EXPECT_TRUE(CurveCorners(ring).empty());
  const Profile circle = SmoothProfile(ring, 0.001);
  EXPECT_GT(circle.points.size(), 4 * ring.points.size());
  for (const Point2& q : circle.points) EXPECT_NEAR(Length(q), 50, 0.005);
  for (std::size_t i = 0; i < circle.points.size(); ++i) {
    const Point2 middle =
        Lerp(circle.points[i], circle.points[(i + 1) % circle.points.size()], 0.5);
    EXPECT_NEAR(Length(middle), 50, 0.005);
  }

  // Airfoils: the trailing edge and both ends of an open one; every file point kept, the
  // leading edge where it was.
  const Profile open = NacaFile("2412", 20);
  EXPECT_EQ(CurveCorners(open), (std::vector<int>{0, 40}));
  const Profile closed = ParseProfile("closed\n1 0\n0.5 0.06\n0 0\n0.5 -0.04\n", "closed.dat");
  EXPECT_EQ(CurveCorners(closed), (std::vector<int>{0}));
  const Profile smooth = SmoothProfile(open, 0.0001);
  EXPECT_EQ(smooth.points[smooth.leading_edge], open.points[open.leading_edge]);
  std::size_t found = 0;
  for (const Point2& q : open.points)
    found += std::count(smooth.points.begin(), smooth.points.end(), q);
  EXPECT_EQ(found, open.points.size());
  EXPECT_EQ(smooth.points.front(), open.points.front());
  EXPECT_EQ(smooth.points.back(), open.points.back());  // the trailing edge's face stays straight
}

// A file rounded to a few decimals: its points lie on a staircase about the curve, steps of
// 0.025 mm on a 250 mm chord at four decimals, fifty times a fine tolerance. The curve read
// runs within that rounding of the true section and of every point, and needs as few chords
// as the same section written in full: it does not follow the steps.
TEST(Curve, ARoundedFileIsReadAsTheCurveItsPointsRoundNotTheirSteps) {
  FaceSettings face;
  face.chord = 250;
  const auto read = [&](const std::string& digits, int decimals) {
    std::string text = "NACA " + digits + "\n";
    for (const Point2& p : test::RoundedNacaCurve(digits, 2000, decimals))
      text += test::Text(p) + "\n";
    Profile profile = ParseProfile(text, "rounded.dat");
    profile.rounding = std::pow(10.0, -decimals) * face.chord;
    profile.points = PlaceProfile(profile, face);
    return profile;
  };
  for (const char* digits : {"2412", "0012"}) {
    Profile full = read(digits, 17);
    full.rounding = 0;
    const Polyline full_curve = SmoothProfile(full, 5e-5).points;
    const std::size_t full_chords = KeptPoints(full_curve, full_curve, 4e-4).size();
    const Polyline truth = test::PlaceUnitCurve(test::NacaCurve(digits, 1000), face);
    for (int decimals : {4, 5}) {
      const Profile file = read(digits, decimals);
      const double within = file.rounding * std::numbers::sqrt2 / 2;  // the box's corner
      const Profile smooth = SmoothProfile(file, 5e-5);
      double farthest = 0;  // from the curve to the truth, and the truth to the curve
      for (const Point2& q : smooth.points)
        farthest = std::max(farthest, PolylineDistance(q, truth, true));
      for (const Point2& q : truth)
        farthest = std::max(farthest, PolylineDistance(q, smooth.points, true));
      EXPECT_LE(farthest, within) << digits << " " << decimals;
      double point = 0;  // from the file's points to the curve
      for (const Point2& q : file.points)
        point = std::max(point, PolylineDistance(q, smooth.points, true));
      EXPECT_LE(point, 2 * within) << digits << " " << decimals;
      EXPECT_LE(KeptPoints(smooth.points, smooth.points, 4e-4).size(), 1.1 * full_chords)
          << digits << " " << decimals;
    }
  }
}

// The step a file's numbers are rounded to, from their most decimals; none when written with
// an exponent or to nine decimals or more.
TEST(Curve, AFileRecordsTheStepItsNumbersAreRoundedTo) {
  const struct {
    const char* text;
    double rounding;
  } cases[] = {
      {"NACA\n1.0000 0.0013\n0.5 0.0600\n0 0\n0.5000 -0.04\n", 1e-4},
      {"NACA\n1 0\n0.5 0.06\n0 0\n0.5 -0.04\n", 1e-2},
      {"NACA\n1 0\n5.0E-01 6.0E-02\n0 0\n0.5 -0.04\n", 0},
      {"NACA\n1 0\n0.500000000 0.060000000\n0 0\n0.5 -0.04\n", 0},
      {"0 0\n10.25 0\n10 4.5\n", 1e-2},
      {"T:1,000000 XG:0,000000 YG:0,0 XD:0 YD:0\nT:1 XG:10,5 YG:0 XD:0 YD:0\n"
       "T:1 XG:0 YG:4,25 XD:0 YD:0\n",
       1e-6},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(
        ParseProfile(c.text, std::string(c.text).find("T:") == 0 ? "a.cut" : "a.dat").rounding,
        c.rounding)
        << c.text;
}

// Whether a face is smooth: as its key says, else by its file's type.
TEST(Curve, SmoothByDefaultForAirfoilFilesOnly) {
  const Profile airfoil = NacaFile("0012", 20);
  const Profile list = ParseProfile("0 0\n1 0\n0 1\n", "list.txt");
  const Profile cut = ParseProfile(
      "T:1 XG:0 YG:0 XD:0 YD:0\nT:1 XG:1 YG:0 XD:1 YD:0\n"
      "T:1 XG:0 YG:1 XD:0 YD:1\n",
      "shape.cut");
  EXPECT_TRUE(IsSmooth(std::nullopt, airfoil));
  EXPECT_FALSE(IsSmooth(std::nullopt, list));
  EXPECT_FALSE(IsSmooth(std::nullopt, cut));
  EXPECT_FALSE(IsSmooth(false, airfoil));
  EXPECT_TRUE(IsSmooth(true, list));

  // Off, a coarse file cuts along its own straight lines, short of the true nose.
  Project p = FaceProject(250);
  p.root.smooth = p.tip.smooth = false;
  const WingResult straight = RunWing(p, airfoil, airfoil);
  ASSERT_TRUE(straight.ok());
  const Polyline truth = test::PlaceUnitCurve(test::NacaCurve("0012", 2000), p.root);
  EXPECT_GT(FarthestFrom(truth, straight.root_core), p.cut.tolerance);
}

}  // namespace
}  // namespace filtrac::wing
