// The built-in NACA sections against their published formulas and tables, and the thickness
// and trailing-edge changes of any profile.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "errors/error.h"
#include "wing/job.h"
#include "wing/naca.h"
#include "wing/reshape.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

constexpr int kSamples = 200;

// The published thickness law, open or closed.
double HalfThickness(double t, double x, bool closed) {
  return 5 * t *
         (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
          (closed ? 0.1036 : 0.1015) * x * x * x * x);
}

// Upper point k (from the leading edge) and its lower partner: the section's points are paired
// at each x, each at the half thickness either side of the mean line.
struct Pair {
  Point2 upper, lower;
};
Pair PairAt(const Profile& p, int k, int samples = kSamples) {
  return {p.points[samples - k], p.points[(samples + k) % p.points.size()]};
}

std::string SeligText(const Profile& p) {
  std::ostringstream text;
  text.precision(17);
  text << p.name << "\n";
  for (const Point2& q : p.points) text << q.x << " " << q.y << "\n";
  return text.str();
}

TEST(Naca, FourDigitSectionsLieOnTheTrueCurveAndFollowItClosely) {
  for (const char* digits : {"0012", "2412", "4415", "6409"}) {
    SCOPED_TRACE(digits);
    const Profile p = NacaProfile(std::string("naca:") + digits);
    EXPECT_EQ(p.name, std::string("NACA ") + digits);
    EXPECT_EQ(p.points.size(), 2u * kSamples + 1);
    const Polyline dense = test::NacaCurve(digits, 2000);
    for (const Point2& q : p.points) ASSERT_LT(PolylineDistance(q, dense, true), 2e-7);
    // Every point of the true curve within 20 µm on a 1 m chord: finer than any tolerance.
    for (const Point2& q : dense) ASSERT_LT(PolylineDistance(q, p.points, true), 2e-5);
  }
}

TEST(Naca, ThicknessAndMeanLineMatchThePublishedTables) {
  // NACA 0012 ordinates (Abbott and von Doenhoff), per cent of the chord.
  const Profile symmetric = NacaProfile("naca:0012");
  const struct { double x, y; } table[] = {{0.1, 4.683}, {0.3, 6.002}, {0.5, 5.294}, {0.9, 1.448}};
  const Polyline& loop = symmetric.points;
  for (const auto& row : table) {
    // The upper surface's height at x, between the samples either side.
    for (int i = 0; i < symmetric.leading_edge; ++i) {
      const Point2 a = loop[i + 1], b = loop[i];
      if (a.x <= row.x && row.x <= b.x) {
        const double y = a.y + (b.y - a.y) * (row.x - a.x) / (b.x - a.x);
        EXPECT_NEAR(100 * y, row.y, 6e-4) << "x = " << row.x;
      }
    }
  }
  // The 230 mean line peaks at 15 % of the chord; every normal line peaks where its second
  // digit says.
  for (int peak = 1; peak <= 5; ++peak) {
    const Profile p = NacaProfile("naca:2" + std::to_string(peak) + "012", 2000);
    double best_x = 0, best_y = -1;
    for (int k = 0; k <= 2000; ++k) {
      const Pair pair = PairAt(p, k, 2000);
      const Point2 mean = 0.5 * (pair.upper + pair.lower);
      if (mean.y > best_y) best_x = mean.x, best_y = mean.y;
    }
    EXPECT_NEAR(best_x, 0.05 * peak, 1e-3) << "peak " << peak;
  }
  const Pair mid = PairAt(NacaProfile("naca:2412"), kSamples / 2);  // x = 0.5
  EXPECT_NEAR((0.5 * (mid.upper + mid.lower)).y, 0.02 * (1 - 0.01 / 0.36), 1e-12);
}

TEST(Naca, FiveDigitSectionsHaveTheirDesignLiftAndThickness) {
  // Thin-aerofoil theory: at the ideal angle the lift is 2 ∫ dy/dx cos θ dθ over the chord
  // x = (1 - cos θ) / 2; the five-digit sections are designed for 0.15 a unit of the first digit.
  for (const char* digits : {"23012", "23015", "44012", "21012", "25018"}) {
    SCOPED_TRACE(digits);
    const Profile p = NacaProfile(std::string("naca:") + digits);
    const double t = std::stoi(std::string(digits).substr(3)) / 100.0;
    double lift = 0;
    for (int k = 0; k < kSamples; ++k) {
      const Pair a = PairAt(p, k), b = PairAt(p, k + 1);
      const Point2 ma = 0.5 * (a.upper + a.lower), mb = 0.5 * (b.upper + b.lower);
      const double theta = std::numbers::pi * (k + 0.5) / kSamples;
      lift += 2 * (mb.y - ma.y) / (mb.x - ma.x) * std::cos(theta) * std::numbers::pi / kSamples;
      // Paired points lie the published half thickness either side of the mean line.
      const double x = (1 - std::cos(std::numbers::pi * k / kSamples)) / 2;
      ASSERT_NEAR(Distance(a.upper, a.lower) / 2, HalfThickness(t, x, false), 1e-12);
      ASSERT_NEAR(ma.x, x, 1e-12);
    }
    // Within 3 %: the published constants of the 210 line give 0.308, the others 0.3002.
    EXPECT_NEAR(lift, 0.15 * (digits[0] - '0'), 0.03 * 0.15 * (digits[0] - '0'));
  }
}

TEST(Naca, ClosedEdgesEndInOnePointAndEverySectionReadsLikeItsFile) {
  const Profile closed = NacaProfile("naca:23012:closed");
  EXPECT_EQ(closed.name, "NACA 23012 fermé");
  EXPECT_EQ(closed.points.size(), 2u * kSamples);  // the one trailing-edge point is not repeated
  EXPECT_NEAR(closed.points[0].x, 1, 1e-15);
  EXPECT_NEAR(closed.points[0].y, 0, 1e-15);
  const Pair half = PairAt(closed, kSamples / 2);
  EXPECT_NEAR(Distance(half.upper, half.lower) / 2, HalfThickness(0.12, 0.5, true), 1e-12);
  const Profile open = NacaProfile("naca:2412");
  EXPECT_NEAR(Distance(open.points.front(), open.points.back()), 2 * 0.00126, 2e-5);
  // Written as a Selig file and read back, each section keeps its order and leading edge.
  for (const char* name : {"naca:2412", "naca:0012:closed", "naca:23012", "naca:6409:closed"}) {
    SCOPED_TRACE(name);
    const Profile built = NacaProfile(name);
    const Profile read = ParseProfile(SeligText(built), "naca.dat");
    EXPECT_EQ(read.points, built.points);
    EXPECT_EQ(read.leading_edge, built.leading_edge);
    EXPECT_EQ(read.kind, ProfileKind::kAirfoil);
    EXPECT_TRUE(SelfCrossings(built.points, true).empty());
  }
}

TEST(Naca, UnknownSectionsAreRefusedWithWhatIsExpected) {
  EXPECT_TRUE(IsBuiltInProfile("naca:2412"));
  EXPECT_FALSE(IsBuiltInProfile("naca2412.dat"));
  for (const char* bad : {"naca:", "naca:2x12", "naca:241", "naca:241200", "naca:2400", "naca:2012",
                          "naca:0412", "naca:23112", "naca:26012", "naca:20012", "naca:2412:open",
                          "naca:2412closed", "naca: 2412"}) {
    SCOPED_TRACE(bad);
    try {
      NacaProfile(bad);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(bad) +
                    " : profil NACA inconnu (4 ou 5 chiffres, comme naca:2412 ou naca:23012, "
                    "suivis de :closed pour un bord de fuite fermé)");
    }
  }
}

// The profile as a plain list in millimetres would give it.
Profile InMillimetres(const Profile& p, double scale) {
  Profile shape = p;
  shape.kind = ProfileKind::kShape;
  for (Point2& q : shape.points) q = {scale * q.x + 7, scale * q.y - 3};
  return shape;
}

double LargestGap(const Polyline& a, const Polyline& b) {
  double gap = 0;
  for (const Point2& q : a) gap = std::max(gap, PolylineDistance(q, b, true));
  return gap;
}

TEST(Reshape, ThicknessIsScaledAboutTheMeanLineInTheProfilesOwnFrame) {
  const Profile p2412 = NacaProfile("naca:2412");
  const Profile thin = ScaleThickness(p2412, 0.06);
  // A NACA 2412 made 6 % thick is nearly a 2406, whose thickness is laid across its mean line.
  const Profile p2406 = NacaProfile("naca:2406");
  EXPECT_LT(LargestGap(thin.points, p2406.points), 1e-3);
  EXPECT_LT(LargestGap(p2406.points, thin.points), 1e-3);
  EXPECT_EQ(thin.points[thin.leading_edge], p2412.points[p2412.leading_edge]);
  // The same for a plain list in millimetres, its chord its x extent.
  const Profile p0012 = NacaProfile("naca:0012");
  EXPECT_LT(LargestGap(ScaleThickness(InMillimetres(p0012, 250), 0.06).points,
                       InMillimetres(ScaleThickness(p0012, 0.06), 250).points),
            1e-9);
  // Thicker works too: 0012 to 0018.
  EXPECT_LT(LargestGap(ScaleThickness(NacaProfile("naca:0012"), 0.18).points,
                       NacaProfile("naca:0018").points),
            5e-5);
}

TEST(Reshape, TrailingEdgesAreThickenedOverTheRearHalfOnly) {
  const struct {
    const char* name;
    double thickness;
    double gap;        // the edge after
    std::size_t more;  // points added
  } cases[] = {
      {"naca:2412", 0.01, 0.01, 0},
      {"naca:0012:closed", 0.008, 0.008, 1},
      {"naca:23012:closed", 0.004, 0.004, 1},
      {"naca:2412", 0.001, 0.00252, 0},  // kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Profile before = NacaProfile(c.name);
    const Profile after = ThickenTrailingEdge(before, c.thickness);
    ASSERT_EQ(after.points.size(), before.points.size() + c.more);
    EXPECT_NEAR(after.points.front().y - after.points.back().y, c.gap, 2e-5);
    for (std::size_t i = 0; i < before.points.size(); ++i) {
      const Point2 a = before.points[i], b = after.points[i];
      if (a.x <= 0.5) {
        ASSERT_EQ(a, b) << i;
      }
      // Moving away from the mean line only, by at most half of what was lacking.
      ASSERT_NEAR(a.x, b.x, 1e-15);
      ASSERT_LE(std::abs(b.y - a.y), c.thickness / 2 + 1e-15);
    }
    EXPECT_TRUE(SelfCrossings(after.points, true).empty());
    // Read as a file, the thickened loop keeps its order.
    EXPECT_EQ(ParseProfile(SeligText(after), "x.dat").points, after.points);
  }
  // In millimetres, the same edge.
  const Profile p0012 = NacaProfile("naca:0012");
  EXPECT_LT(LargestGap(ThickenTrailingEdge(InMillimetres(p0012, 300), 0.01).points,
                       InMillimetres(ThickenTrailingEdge(p0012, 0.01), 300).points),
            1e-9);
}

}  // namespace
}  // namespace filtrac::wing

namespace filtrac::wing {
namespace {

// The greatest height across a placed profile at no incidence: its thickness in millimetres.
double PlacedThickness(const Polyline& loop) {
  double most = 0;
  for (double x = 20; x < 170; x += 0.25) {
    double top = -1e9, bottom = 1e9;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const Point2 a = loop[i], b = loop[(i + 1) % loop.size()];
      if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
      const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
      top = std::max(top, y), bottom = std::min(bottom, y);
    }
    most = std::max(most, top - bottom);
  }
  return most;
}

TEST(BuiltInProfiles, AProjectNamesThemAndReshapesAnyProfile) {
  Project p;
  p.folder = "/nowhere";  // no file is read
  p.root = {"naca:2412", 200, 20, 40, 0, 0.25};
  p.tip = {"naca:0012:closed", 150, 20, 40, 0, 0.25};
  WingResult result = RunJob(p).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  EXPECT_EQ(result.root_name, "NACA 2412");
  EXPECT_EQ(result.tip_name, "NACA 0012 fermé");
  // The placed root on the true curve, the tip 12 % thick with one trailing-edge point.
  const Polyline curve = test::PlaceUnitCurve(test::NacaCurve("2412", 2000), p.root);
  for (const Point2& q : result.root_profile) ASSERT_LT(PolylineDistance(q, curve, true), 1e-3);
  EXPECT_NEAR(PlacedThickness(result.tip_profile), 0.12 * 150, 0.01);

  // Made 9 % thick with a 1.5 mm trailing edge: the tip changes, its chord stays.
  p.tip.thickness = 9;
  p.tip.trailing_edge = 1.5;
  result = RunJob(p).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  EXPECT_NEAR(PlacedThickness(result.tip_profile), 0.09 * 150, 0.01);
  const Point2 top = result.tip_profile.front(), bottom = result.tip_profile.back();
  EXPECT_NEAR(top.x, 170, 1e-9);
  EXPECT_NEAR(bottom.x, 170, 1e-9);
  EXPECT_NEAR(top.y - bottom.y, 1.5, 1e-9);
  EXPECT_EQ(result.tip_profile[ReadFaceProfile(p, p.tip).leading_edge], (Point2{20, 40}));

  // An unknown one is a failure naming its key, before anything is read.
  p.root.profile = "naca:2x12";
  result = RunJob(p).result;
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].key, (KeyId{"root", "profile"}));
  EXPECT_EQ(result.failures[0].message,
            "[root] profile : naca:2x12 : profil NACA inconnu (4 ou 5 chiffres, comme naca:2412 "
            "ou naca:23012, suivis de :closed pour un bord de fuite fermé)");
  EXPECT_TRUE(result.moves.empty());
}

}  // namespace
}  // namespace filtrac::wing
