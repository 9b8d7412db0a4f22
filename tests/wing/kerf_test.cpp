// The kerf offset against Clipper's: the same region where both use mitres, and otherwise
// between the rounded offset (the true one) and the unlimited-mitre offset; never a crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "clippertest.h"
#include "wing/engine.h"
#include "wing/job.h"
#include "wing/kerf.h"
#include "wing/naca.h"
#include "wing/place.h"
#include "wing/projectfile.h"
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

// A NACA 2412 of 250 mm from a file of `points` points rounded to `decimals` (of the unit
// chord): the rounding's steps make tiny concave corners all round.
Polyline RoundedAirfoil(int points, int decimals) {
  std::string text = "NACA 2412\n";
  for (const Point2& p : test::RoundedNacaCurve("2412", points, decimals))
    text += test::Text(p) + "\n";
  FaceSettings face;
  face.chord = 250;
  face.x = face.y = 0;
  return PlaceProfile(ParseProfile(text, "rounded.dat"), face);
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
      {"2,000 points to 4 decimals", RoundedAirfoil(2000, 4), 0.6},
      {"20,000 points to 5 decimals", RoundedAirfoil(20000, 5), 0.6},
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

// The first loop removal, all pairs of segments tested for each loop cut off: the slow
// reference of the fast one. Its crossings are SelfCrossings' on a closed loop. (The first
// one named the closing segment after the loop's last point even when the points there had
// been cut off to the first one, and so missed its crossings: one random loop in thirteen
// kept a crossing.)
std::vector<std::pair<int, int>> AllPairsCrossings(const Polyline& line) {
  Polyline points;
  std::vector<int> first_index;
  for (int i = 0; i < static_cast<int>(line.size()); ++i) {
    if (!points.empty() && line[i] == points.back()) continue;
    points.push_back(line[i]);
    first_index.push_back(i);
  }
  while (points.size() > 1 && points.back() == points.front()) {
    points.pop_back();
    first_index.pop_back();
  }
  const int n = static_cast<int>(points.size());
  std::vector<std::pair<int, int>> found;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const auto crossing =
          SegmentCrossing(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]);
      if (!crossing) continue;
      const bool next = j == i + 1 && crossing->s == 1 && crossing->t == 0;
      const bool wrap = i == 0 && j == n - 1 && crossing->s == 0 && crossing->t == 1;
      const auto index = [&](int k) {
        if (k + 1 < n) return first_index[k + 1] - 1;
        int last = static_cast<int>(line.size()) - 1;  // before the copies of the first point
        while (last > 0 && line[last] == points.front()) --last;
        return last;
      };
      if (!next && !wrap) found.emplace_back(index(i), index(j));
    }
  }
  return found;
}

Polyline AllPairsRemoveLoops(Polyline loop) {
  const int n = static_cast<int>(loop.size());
  for (int round = 0; round < n; ++round) {
    bool changed = false;
    for (const auto& [i, j] : AllPairsCrossings(loop)) {
      const auto crossing = SegmentCrossing(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n]);
      if (!crossing) continue;
      const Point2 x = Lerp(loop[i], loop[(i + 1) % n], crossing->s);
      Polyline inner{x}, outer{x};
      for (int k = i + 1; k <= j; ++k) inner.push_back(loop[k]);
      for (int k = j + 1; k < n + i + 1; ++k) outer.push_back(loop[k % n]);
      const bool cut_inner = std::abs(SignedArea(inner)) <= std::abs(SignedArea(outer));
      for (int k = 0; k < n; ++k) {
        const bool in_inner = k >= i + 1 && k <= j;
        if (in_inner == cut_inner && !(loop[k] == x)) {
          loop[k] = x;
          changed = true;
        }
      }
      if (changed) break;
    }
    if (!changed) break;
  }
  return loop;
}

// Each point moved out by `half` along its corner's bisector, loops and all.
Polyline NaiveOffset(const Polyline& loop, double half) {
  const std::size_t n = loop.size();
  const auto normal = [&](std::size_t i) {
    const Point2 d = loop[(i + 1) % n] - loop[i];
    return (1 / Length(d)) * Point2{d.y, -d.x};
  };
  Polyline offset;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 out = normal((i + n - 1) % n) + normal(i);
    offset.push_back(loop[i] + (half / Length(out)) * out);
  }
  return offset;
}

TEST(Kerf, CrossingsAndLoopRemovalMatchTheAllPairsReference) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> rough(-0.3, 0.3);
  Polyline circle;  // radius 10, with a rough edge
  for (int k = 0; k < 400; ++k) {
    const double a = 2 * std::numbers::pi * k / 400, r = 10 + rough(random);
    circle.push_back({r * std::cos(a), r * std::sin(a)});
  }
  Polyline airfoil;  // without the repeated points that the rounding leaves
  for (const Point2& p : RoundedAirfoil(600, 3))
    if (airfoil.empty() || !(p == airfoil.back())) airfoil.push_back(p);
  const struct {
    const char* what;
    Polyline loop;
  } cases[] = {
      {"airfoil of 600 points to 3 decimals", NaiveOffset(airfoil, 0.6)},
      {"rough circle", NaiveOffset(circle, 0.8)},
      // The closing segment, from (0, 0) to the first point's copies, crosses the second.
      {"bow tie ending in copies of its first point",
       {{10, 10}, {10, 0}, {0, 10}, {0, 0}, {10, 10}, {10, 10}}},
      {"slot",
       NaiveOffset({{0, 0}, {20, 0}, {20, 10}, {10.3, 10}, {10.3, 3}, {9.7, 3}, {9.7, 10}, {0, 10}},
                   0.5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto crossings = AllPairsCrossings(c.loop);
    EXPECT_GT(crossings.size(), 0u);
    EXPECT_EQ(SelfCrossings(c.loop, true), crossings);
    const Polyline reference = AllPairsRemoveLoops(c.loop);
    ASSERT_TRUE(AllPairsCrossings(reference).empty());
    EXPECT_EQ(RemoveLoops(c.loop), reference);
  }
  // Random loops: rough circles offset, circles on a grid offset, points anywhere.
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE(trial);
    const int n = 5 + trial % 90;
    Polyline loop;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * std::numbers::pi * k / n;
      if (trial % 3 == 0)
        loop.push_back({10 * std::cos(a) + unit(random), 10 * std::sin(a) + unit(random)});
      else if (trial % 3 == 1) {
        const Point2 p{std::round(40 * std::cos(a) + unit(random)) / 4,
                       std::round(20 * std::sin(a)) / 4};
        if (loop.empty() || !(p == loop.back())) loop.push_back(p);  // offsets need a length
      } else
        loop.push_back({10 * unit(random), 10 * unit(random)});
    }
    if (loop.back() == loop.front()) loop.pop_back();
    if (trial % 3 != 2) loop = NaiveOffset(loop, 0.8);
    const auto crossings = AllPairsCrossings(loop);
    EXPECT_EQ(SelfCrossings(loop, true), crossings);
    // Those of some segments only.
    std::vector<bool> among(loop.size());
    for (std::size_t k = 0; k < loop.size(); ++k) among[k] = unit(random) > 0.6;
    std::vector<std::pair<int, int>> theirs;
    for (const auto& [i, j] : crossings)
      if (among[i] || among[j]) theirs.emplace_back(i, j);
    EXPECT_EQ(SelfCrossings(loop, true, among), theirs);
    const Polyline reference = AllPairsRemoveLoops(loop);
    ASSERT_TRUE(AllPairsCrossings(reference).empty());
    EXPECT_EQ(RemoveLoops(loop), reference);
  }
}

// How far each wire point of one face lies from its true section beyond what its moves'
// kerfs allow: half the kerf of either move beside it (a model read at that move's own face
// speed, the faster face at `speed`), or up to the mitre limit of it by a corner of the
// section. Returns the worst, in and out.
struct Stray {
  double in = 0, out = 0;
};
Stray WireStray(const WingResult& r, const Project& p, bool root, const Polyline& truth) {
  const Polyline& wire = root ? r.root_kerf : r.tip_kerf;
  const Polyline& other = root ? r.tip_kerf : r.root_kerf;
  const std::size_t n = wire.size();
  std::vector<double> half(n, -1);  // -1: the face waits
  for (std::size_t i = 0; i < n; ++i) {
    const double own = Distance(wire[i], wire[(i + 1) % n]);
    const double longer = std::max(own, Distance(other[i], other[(i + 1) % n]));
    const double fixed = (root ? p.cut.kerf_root : p.cut.kerf_tip).value_or(p.cut.kerf);
    if (own > 0)
      half[i] =
          (p.cut.kerf_model.empty() ? fixed
                                    : ModelKerf(p.cut.kerf_model, p.cut.speed * own / longer)) /
          2;
  }
  const Polyline& core = root ? r.root_core : r.tip_core;
  Stray stray;
  for (std::size_t i = 0; i < n; ++i) {
    double a = half[(i + n - 1) % n], b = half[i];
    if (a < 0) a = b;
    if (b < 0) b = a;
    double low = std::min(a, b), high = std::max(a, b);
    for (std::size_t k = 0; k < core.size(); ++k) {
      const Point2 in = core[k] - core[(k + core.size() - 1) % core.size()];
      const Point2 out = core[(k + 1) % core.size()] - core[k];
      if (std::abs(std::atan2(Cross(in, out), Dot(in, out))) > 0.5 &&
          Distance(core[k], wire[i]) < 3 * high)
        high *= p.cut.mitre_limit;  // by a corner
    }
    const double d = PolylineDistance(wire[i], truth, true);
    stray.in = std::max(stray.in, low - d);
    stray.out = std::max(stray.out, d - high);
  }
  return stray;
}

// Every wire point half its moves' kerf from the true section within the tolerance: coarse
// files read as curves, thin noses whose outer face runs faster on the wire's loop than on the
// profile, a kerf model read per move; with a fixed kerf, on Clipper's rounded offset of the
// true section too.
TEST(Kerf, EveryWirePointIsHalfItsMovesKerfFromTheTrueSection) {
  const struct {
    const char *root, *tip;
    int samples;
    bool model;
  } cases[] = {
      {"2412", "0012", 20, false}, {"0012", "0006", 20, false}, {"2412", "0012", 45, false},
      {"2412", "0012", 20, true},  {"2412", "0006", 20, true},  {"0006", "0006", 45, true},
  };
  for (const auto& c : cases) {
    Project p;
    p.root = {"r.dat", 250, 100, 30, 0, 0.25};
    p.tip = {"t.dat", 150, 140, 35, -2, 0.25};
    if (c.model) p.cut.kerf_model = {{2, 1.6}, {4, 1.2}, {8, 0.8}};
    const auto file = [&](const char* digits) {
      std::string text = std::string("NACA ") + digits + "\n";
      for (const Point2& q : test::NacaCurve(digits, c.samples)) text += test::Text(q) + "\n";
      return ParseProfile(text, "naca.dat");
    };
    const WingResult r = RunWing(p, file(c.root), file(c.tip));
    ASSERT_TRUE(r.ok()) << c.root << " " << c.tip;
    for (const bool root : {true, false}) {
      const Polyline truth =
          test::PlaceUnitCurve(test::NacaCurve(root ? c.root : c.tip, 1500), root ? p.root : p.tip);
      const Stray stray = WireStray(r, p, root, truth);
      const std::string name = std::string(c.root) + "/" + c.tip + " " + std::to_string(c.samples) +
                               (c.model ? " model " : " ") + (root ? "root" : "tip");
      EXPECT_LE(stray.in, p.cut.tolerance) << name;
      EXPECT_LE(stray.out, p.cut.tolerance) << name;
      if (c.model) continue;
      // Clipper's rounded offset of the true section: the wire on it, but by the corners.
      const cl::Paths rounded = ClipperOffset(truth, p.cut.kerf / 2, cl::jtRound, 2);
      ASSERT_EQ(rounded.size(), 1u) << name;
      Polyline offset;
      for (const cl::IntPoint& q : rounded[0]) offset.push_back({q.X / kScale, q.Y / kScale});
      const Polyline& wire = root ? r.root_kerf : r.tip_kerf;
      for (const Point2& q : wire) {
        if (Distance(q, truth[0]) > 2 && Distance(q, truth.back()) > 2) {
          EXPECT_LE(PolylineDistance(q, offset, true), p.cut.tolerance) << name;
        }
      }
    }
  }
}

// The half kerf a kerf model gives one face's move from wire point i to i + 1, at the speed
// the move's own timing gives that face; -1 for a face that waits, or no such move.
double MoveHalfKerf(const WingResult& r, const Project& p, bool root, std::size_t i) {
  const Polyline& wire = root ? r.root_kerf : r.tip_kerf;
  const Point2 from = wire[i], to = wire[(i + 1) % wire.size()];
  const bool left = root != p.cut.mirror;
  for (std::size_t k = 1; k < r.moves.size(); ++k) {
    const Point2 a = left ? r.moves[k - 1].left_face : r.moves[k - 1].right_face;
    const Point2 b = left ? r.moves[k].left_face : r.moves[k].right_face;
    if (Distance(a, from) < 1e-9 && Distance(b, to) < 1e-9 && !(a == b) && r.moves[k].time > 0)
      return ModelKerf(p.cut.kerf_model, Distance(a, b) / r.moves[k].time) / 2;
  }
  return -1;
}

// The wire's melt along a segment: every point within `half` of it, as Clipper offsets it.
cl::Paths SegmentMelt(Point2 a, Point2 b, double half) {
  cl::ClipperOffset offset(2, 0.0005 * kScale);
  offset.AddPath(ToClipper({a, b}), cl::jtRound, cl::etOpenRound);
  cl::Paths melt;
  offset.Execute(melt, half * kScale);
  return melt;
}

// A sharp (closed) trailing edge is bevelled, and its bevel is a move of its own, faster or
// slower than the surfaces beside it (a face bevelling alone runs at full speed): with a kerf
// model its wire crosses the corner's bisector `mitre_limit` times that move's own half kerf out,
// and neither it nor the moves beside it melt into the true section.
TEST(Kerf, ASharpTrailingEdgeIsBevelledByItsOwnMovesKerf) {
  const struct {
    const char *what, *root, *tip;
    double tower_limit;
    bool mirror = false;
  } cases[] = {
      {"both faces bevel together", "naca:2412:closed", "naca:0012:closed", 10},
      {"the tip bevels alone, the root waiting", "naca:2412", "naca:0012:closed", 10},
      {"both slowed for the towers", "naca:2412:closed", "naca:0012:closed", 3},
      // The block off centre: the root on the right face nearer its tower.
      {"mirrored, both slowed", "naca:2412:closed", "naca:0012:closed", 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = test::NacaPanel();
    p.root.profile = c.root;
    p.tip.profile = c.tip;
    p.machine.max_tower_speed = c.tower_limit;
    p.cut.mirror = c.mirror;
    if (c.mirror) p.block.left = 400;
    p.cut.kerf_model = {{2, 1.6}, {4, 1.2}, {8, 0.8}};
    const WingResult r = RunJob(p).result;
    ASSERT_TRUE(r.ok()) << r.failures[0].message;
    for (const bool root : {true, false}) {
      const std::string name = root ? c.root : c.tip;
      if (!name.ends_with(":closed")) continue;
      SCOPED_TRACE(root ? "root" : "tip");
      const Polyline truth = PlaceProfile(NacaProfile(name, 2000), root ? p.root : p.tip);
      const Polyline& wire = root ? r.root_kerf : r.tip_kerf;
      const std::size_t n = wire.size();
      // Out from the corner along its bisector, to where the wire crosses it.
      const Point2 corner = truth[0];
      const auto unit = [](Point2 d) { return (1 / Length(d)) * d; };
      const Point2 u = unit(corner - truth.back()), v = unit(truth[1] - corner);
      const Point2 out = unit(Point2{u.y + v.y, -u.x - v.x});  // between the outward normals
      double along = INFINITY;
      std::size_t bevel = n;
      for (std::size_t i = 0; i < n; ++i) {
        const auto crossing =
            SegmentCrossing(corner, corner + 10 * out, wire[i], wire[(i + 1) % n]);
        if (crossing && 10 * crossing->s < along) {
          along = 10 * crossing->s;
          bevel = i;
        }
      }
      ASSERT_LT(bevel, n);
      ASSERT_GT(Distance(wire[bevel], wire[(bevel + 1) % n]), 0.1) << "a bevel, not a mitre";
      const double half = MoveHalfKerf(r, p, root, bevel);
      ASSERT_GT(half, 0);
      // Set out by that rule to a micrometre (a tower speed read on the wrong face is 0.04 off).
      EXPECT_NEAR(along, p.cut.mitre_limit * half, 1e-3) << "half kerf " << half;
      // No gouge: each move's melt, less the tolerance, stays out of the section.
      const cl::Paths section = {ToClipper(truth)};
      for (const std::size_t i : {bevel + n - 1, bevel, bevel + 1}) {
        const double own = MoveHalfKerf(r, p, root, i % n);
        if (own < 0) continue;
        const cl::Paths melt = SegmentMelt(wire[i % n], wire[(i + 1) % n], own - p.cut.tolerance);
        EXPECT_LT(AreaOutside(melt, {}) - AreaOutside(melt, section), 1e-4) << "move " << i % n;
      }
    }
  }
}

// Every move along the profile of the example wing, closed sections and all: its wire is its own
// move's half kerf from the true section within the tolerance (the model read at that move's
// face speed from the job's own timing), or within `mitre_limit` of those half kerfs where the
// section's nearest point is its sharp trailing edge. Clipper checks both sides: the move's melt
// by its half kerf less the tolerance stays out of the section (no gouge), and by its half kerf
// (or mitre) plus the tolerance reaches it. The worst figures, in and out, go in the messages.
TEST(Kerf, EveryMoveIsItsOwnHalfKerfFromTheSectionOnTheExampleWing) {
  for (const char* digits : {"2412", "0012"}) {
    for (const double tolerance : {0.05}) {
      Project p = LoadProject(test::Examples() / "wing.filtrac.toml");
      ASSERT_FALSE(p.cut.kerf_model.empty());
      p.root.profile = std::string("naca:") + digits + ":closed";
      p.tip.profile = "naca:0012:closed";
      p.cut.tolerance = tolerance;
      const WingResult r = RunJob(p).result;
      ASSERT_TRUE(r.ok()) << r.failures[0].message;
      for (const bool root : {true, false}) {
        const std::string name =
            (root ? p.root.profile : p.tip.profile) + " " + std::to_string(tolerance);
        SCOPED_TRACE(name);
        const Polyline truth = PlaceProfile(
            NacaProfile(root ? p.root.profile : p.tip.profile, 2000), root ? p.root : p.tip);
        const cl::Paths section = {ToClipper(truth)};
        const auto inside = [&](const cl::Paths& melt) {
          return AreaOutside(melt, {}) - AreaOutside(melt, section);
        };
        const bool left = root != p.cut.mirror;
        double worst_in = -INFINITY, worst_out = -INFINITY;
        for (std::size_t k = 1; k < r.moves.size(); ++k) {
          if (r.moves[k].stage != Stage::kProfile) continue;
          const Point2 a = left ? r.moves[k - 1].left_face : r.moves[k - 1].right_face;
          const Point2 b = left ? r.moves[k].left_face : r.moves[k].right_face;
          if (Distance(a, b) < 1e-6) continue;  // the face waits
          ASSERT_GT(r.moves[k].time, 0);
          const double half = ModelKerf(p.cut.kerf_model, Distance(a, b) / r.moves[k].time) / 2;
          // The nearest point of the section, the corner's mitre allowed there.
          double nearest = INFINITY;
          bool by_corner = false;
          for (int s = 0; s <= 20; ++s) {
            const Point2 q = Lerp(a, b, s / 20.0);
            const double d = PolylineDistance(q, truth, true);
            if (d < nearest) {
              nearest = d;
              by_corner = Distance(q, truth[0]) < d + 1e-6;
            }
          }
          const double reach = (by_corner ? p.cut.mitre_limit : 1) * half;
          worst_in = std::max(worst_in, half - nearest);
          worst_out = std::max(worst_out, nearest - reach);
          EXPECT_LT(inside(SegmentMelt(a, b, half - tolerance)), 1e-6)
              << "move " << k << ": " << nearest << " from the section, half kerf " << half;
          EXPECT_GT(inside(SegmentMelt(a, b, reach + tolerance)), 0)
              << "move " << k << ": " << nearest << " from the section, reach " << reach;
        }
        EXPECT_LE(worst_in, tolerance) << "worst in " << worst_in;
        EXPECT_LE(worst_out, tolerance) << "worst out " << worst_out;
      }
    }
  }
}

TEST(Kerf, ABevelTakesTheHalfKerfOfItsOwnMove) {
  // The sides at 0.5; every bevel move gets `bevel` from the reader of its ends.
  const struct {
    const char* what;
    Polyline loop;
    double limit, bevel;
    Point2 first, second;  // the bevel of the corner (20, 0)
  } cases[] = {
      // 0.6 out along the 8.5° corner's bisector instead of 1.
      {"thin corner", {{0, 0}, {20, 0}, {0, 3}}, 2, 0.3, {20.5644, -0.5}, {20.6323, 0.4107}},
      // 0.2 out would bring the bevel within 0.2 of the corner, nearer than either side's
      // offset line passes it (0.354): it goes no nearer, and joins them where they pass.
      {"square corner, limit 1",
       {{0, 0}, {20, 0}, {20, 20}, {0, 20}},
       1,
       0.2,
       {20, -0.5},
       {20.5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PairedPath paired{c.loop, c.loop};
    const std::vector<double> halves(c.loop.size(), 0.5);
    std::vector<std::array<Point2, 4>> asked;
    const PairedPath offset =
        OffsetPaired(paired, halves, halves, c.limit, 0.01, {},
                     [&](Point2 root_from, Point2 root_to, Point2 tip_from, Point2 tip_to) {
                       asked.push_back({root_from, root_to, tip_from, tip_to});
                       // The sides stay at 0.5.
                       const double half = Distance(root_from, root_to) < 2 ? c.bevel : 0.5;
                       return std::pair{half, half};
                     });
    EXPECT_EQ(offset.tip, offset.root);
    const Polyline& wire = offset.root;
    std::size_t k = 0;
    while (k < wire.size() && Distance(wire[k], c.first) > 1e-4) ++k;
    ASSERT_LT(k, wire.size());
    EXPECT_LT(Distance(wire[(k + 1) % wire.size()], c.second), 1e-4);
    // Its kerf was read on its own ends, as they ended.
    const std::array<Point2, 4> ends = {wire[k], wire[(k + 1) % wire.size()], wire[k],
                                        wire[(k + 1) % wire.size()]};
    EXPECT_NE(std::find(asked.begin(), asked.end(), ends), asked.end());
  }
}

TEST(Kerf, EachFaceTakesItsOwnKerf) {
  const PairedPath square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                          {{0, 0}, {20, 0}, {20, 20}, {0, 20}}};
  CutSettings cut;
  cut.kerf_root = 1;
  cut.kerf_tip = 3;
  const PairedPath offset = OffsetPaired(square, HalfKerfsOfBoth(square, cut).root,
                                         HalfKerfsOfBoth(square, cut).tip, 2, 0.01);
  EXPECT_EQ(offset.root, (Polyline{{-0.5, -0.5}, {10.5, -0.5}, {10.5, 10.5}, {-0.5, 10.5}}));
  EXPECT_EQ(offset.tip, (Polyline{{-1.5, -1.5}, {21.5, -1.5}, {21.5, 21.5}, {-1.5, 21.5}}));

  // A model read at each face's speed on its offset loop: the tip, the faster face, runs at
  // 6 mm/s (kerf 0.8) round a side of 20 + 2 x 0.4; the root's side of 10 + 2h at
  // 6 (10 + 2h) / 20.8 mm/s gives h = 1 - 0.1 x that speed, so h = 14.8 / 22.
  cut.kerf_model = {{6, 0.8}, {2, 1.6}};
  cut.speed = 6;
  EXPECT_EQ(HalfKerfsOfBoth(square, cut).tip, std::vector<double>(4, 0.4));
  for (double half : HalfKerfsOfBoth(square, cut).root) EXPECT_NEAR(half, 14.8 / 22, 1e-9);
  EXPECT_DOUBLE_EQ(ModelKerf(cut.kerf_model, 3), 1.4);
  // A paired move of 4 mm on the root, 2 on the tip: the root at 6 mm/s, the tip at 3.
  const auto [root_half, tip_half] = ModelHalfKerfs(cut.kerf_model, 4, 2, 6);
  EXPECT_DOUBLE_EQ(root_half, 0.4);
  EXPECT_DOUBLE_EQ(tip_half, 0.7);
  EXPECT_DOUBLE_EQ(ModelKerf(cut.kerf_model, 1), 1.6);  // clamped below
  EXPECT_DOUBLE_EQ(ModelKerf(cut.kerf_model, 9), 0.8);  // and above
}

TEST(Kerf, TwoHalfKerfsOnANearlyStraightCornerStepFromOneToTheOther) {
  // A kerf model gives the bottom's first part 0.6 and the rest 0.4; the offset lines at the
  // corner (10, 0) hardly turn, so they meet kilometres away, inside (concave) or out.
  for (const double kink : {-0.001, 0.001}) {
    SCOPED_TRACE(kink);
    const Polyline loop = {{0, 0}, {10, 0}, {20, kink}, {20, 20}, {0, 20}};
    const PairedPath paired{loop, loop};
    const std::vector<double> halves = {0.6, 0.4, 0.4, 0.4, 0.4};
    const PairedPath offset = OffsetPaired(paired, halves, halves, 2, 0.01);
    EXPECT_TRUE(SelfCrossings(offset.root, true).empty());
    for (const Point2& p : offset.root) {
      EXPECT_LE(PolylineDistance(p, loop, true), 2 * 0.6) << test::Text(p);
      EXPECT_GE(PolylineDistance(p, loop, true), 0.4 - 1e-6) << test::Text(p);
    }
  }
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
