// The job checked from its G-code alone, against the true airfoil curves computed here: the
// wire line of every move rebuilt from its tower coordinates and cut by the block's faces
// must run at half the kerf from the profile, reach all of it, never cross itself, and move
// its faster face at the cut speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "wing/gcode.h"
#include "wing/job.h"
#include "wing/kerf.h"
#include "wing/profile.h"
#include "wing/timing.h"
#include "wing/writers.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double squared = dx * dx + dy * dy;
  double t = squared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double DistanceToLoop(Point2 p, const Polyline& loop) {
  double best = INFINITY;
  for (std::size_t i = 0; i < loop.size(); ++i)
    best = std::min(best, DistanceToSegment(p, loop[i], loop[(i + 1) % loop.size()]));
  return best;
}

// Whether two segments cross at a point inside both. Touching ends do not count, nor do
// crossings within a few micrometres of an end: a face that waits while the other moves is
// rebuilt from rounded tower coordinates, so it jitters by that much.
bool Cross(Point2 a, Point2 b, Point2 c, Point2 d) {
  const auto side = [](Point2 p, Point2 q, Point2 r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (!(((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))))
    return false;
  const double s = d1 / (d1 - d2);
  const Point2 x{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
  for (const Point2& end : {a, b, c, d})
    if (std::hypot(x.x - end.x, x.y - end.y) < 0.003) return false;
  return true;
}

int Crossings(const Polyline& loop) {
  int found = 0;
  const std::size_t n = loop.size();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 2; j < n; ++j)
      if (!(i == 0 && j == n - 1) && Cross(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n]))
        ++found;
  return found;
}

struct Rebuilt {
  Polyline left, right;              // face points after each cutting move but the lead-out
  std::vector<double> faster_speed;  // of every cutting move
  std::vector<double> faster_tower;  // mm/s, of every cutting move
  std::vector<double> time;          // s, of every cutting move
};

Rebuilt RebuildFromGcode(const std::string& gcode, const Project& p) {
  const double distance = p.machine.tower_distance;
  const double left_z = p.block.left;
  const double right_z = p.block.left + p.block.width;
  const auto face = [&](const double* axes, double z) {
    return Point2{axes[0] + z / distance * (axes[2] - axes[0]),
                  axes[1] + z / distance * (axes[3] - axes[1])};
  };
  Rebuilt r;
  const std::vector<test::GcodeMove> moves = test::ReadGcode(gcode, AxisLetters(p.gcode));
  double at[4] = {0, 0, 0, 0};
  for (const test::GcodeMove& move : moves) {
    if (move.cutting) {
      const Point2 l0 = face(at, left_z), r0 = face(at, right_z);
      const Point2 l1 = face(move.axes, left_z), r1 = face(move.axes, right_z);
      const double time = 60 / move.feed;
      r.faster_speed.push_back(
          std::max(std::hypot(l1.x - l0.x, l1.y - l0.y), std::hypot(r1.x - r0.x, r1.y - r0.y)) /
          time);
      r.faster_tower.push_back(std::max(std::hypot(move.axes[0] - at[0], move.axes[1] - at[1]),
                                        std::hypot(move.axes[2] - at[2], move.axes[3] - at[3])) /
                               time);
      r.time.push_back(time);
      r.left.push_back(l1);
      r.right.push_back(r1);
    }
    std::copy(move.axes, move.axes + 4, at);
  }
  r.left.pop_back();  // the lead-out's end, the lead-in point
  r.right.pop_back();
  return r;
}

Project TaperedWing() {
  Project p;
  p.folder = test::Examples();
  p.machine.travel_x = 600;
  p.block.left = 200;
  p.block.width = 600;
  p.root = {"naca2412.dat", 250, 40, 30, 0, 0.25};
  p.tip = {"naca0012.dat", 150, 100, 35, -2, 0.25};
  p.cut.kerf_root = 1.2;
  p.cut.kerf_tip = 1.6;
  p.cut.tolerance = 0.05;
  return p;
}

// Checks one face: every point and segment middle at the half kerf (or up to the mitre limit
// at the trailing edge's corners), every part of the true profile reached, no crossing.
void CheckFace(const Polyline& cut, const Polyline& truth, double half_kerf, const Project& p) {
  // The files sample the curve (about 0.01 mm from it at these chords); G-code rounds to 0.001.
  const double slack = 0.02;
  const double tolerance = p.cut.tolerance;
  const Point2 corners[2] = {truth.front(), truth.back()};
  int checked = 0;
  for (std::size_t i = 0; i < cut.size(); ++i) {
    const Point2 a = cut[i];
    const Point2 b = cut[(i + 1) % cut.size()];
    for (const Point2 q : {a, Point2{(a.x + b.x) / 2, (a.y + b.y) / 2}}) {
      const double d = DistanceToLoop(q, truth);
      const bool at_corner = std::min(std::hypot(q.x - corners[0].x, q.y - corners[0].y),
                                      std::hypot(q.x - corners[1].x, q.y - corners[1].y)) <
                             p.cut.mitre_limit * half_kerf + tolerance;
      EXPECT_GE(d, half_kerf - tolerance - slack) << "point " << i;
      EXPECT_LE(d, at_corner ? p.cut.mitre_limit * half_kerf + tolerance + slack
                             : half_kerf + tolerance + slack)
          << "point " << i << " (" << q.x << ", " << q.y << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 40);
  for (const Point2& q : truth)
    EXPECT_LE(DistanceToLoop(q, cut), half_kerf + tolerance + slack)
        << "profile point (" << q.x << ", " << q.y << ") not reached";
  EXPECT_EQ(Crossings(cut), 0);
}

Polyline TrueProfile(const std::string& digits, const FaceSettings& face) {
  return test::PlaceUnitCurve(test::NacaCurve(digits, 2000), face);
}

TEST(GeometryCheck, TheGcodeWireRunsAtHalfTheKerfFromBothTrueProfiles) {
  for (const bool mirror : {false, true}) {
    SCOPED_TRACE(mirror ? "mirrored" : "root on the left");
    Project p = TaperedWing();
    p.cut.mirror = mirror;
    const WingResult result = RunJob(p).result;
    ASSERT_TRUE(result.ok()) << result.failures[0].message;
    const Rebuilt rebuilt = RebuildFromGcode(GcodeText(result, p, "test"), p);
    const Polyline& root = mirror ? rebuilt.right : rebuilt.left;
    const Polyline& tip = mirror ? rebuilt.left : rebuilt.right;
    CheckFace(root, TrueProfile("2412", p.root), 0.6, p);
    CheckFace(tip, TrueProfile("0012", p.tip), 0.8, p);
    for (double speed : rebuilt.faster_speed) EXPECT_NEAR(speed, p.cut.speed, 1e-3 * speed);
  }
}

// Away from the nose and the tail, where the speeds change slowly, each segment's middle is at
// half the kerf its face's speed calls for; `time` gives a move's time from its index and its
// faces' lengths.
template <typename Time>
void ExpectMiddlesAtTheirSpeedsKerf(const Rebuilt& r, const Project& p, Time time) {
  const Polyline root = TrueProfile("2412", p.root);
  const Polyline tip = TrueProfile("0012", p.tip);
  int checked = 0;
  for (std::size_t i = 1; i + 1 < r.left.size(); ++i) {
    const Point2 lm{(r.left[i - 1].x + r.left[i].x) / 2, (r.left[i - 1].y + r.left[i].y) / 2};
    const Point2 rm{(r.right[i - 1].x + r.right[i].x) / 2, (r.right[i - 1].y + r.right[i].y) / 2};
    const double left_length =
        std::hypot(r.left[i].x - r.left[i - 1].x, r.left[i].y - r.left[i - 1].y);
    const double right_length =
        std::hypot(r.right[i].x - r.right[i - 1].x, r.right[i].y - r.right[i - 1].y);
    const double t = time(i, left_length, right_length);
    if (lm.x < p.root.x + 20 || lm.x > p.root.x + p.root.chord - 20 || t == 0) continue;
    EXPECT_NEAR(DistanceToLoop(lm, root), ModelKerf(p.cut.kerf_model, left_length / t) / 2,
                p.cut.tolerance + 0.03)
        << i;
    EXPECT_NEAR(DistanceToLoop(rm, tip), ModelKerf(p.cut.kerf_model, right_length / t) / 2,
                p.cut.tolerance + 0.03)
        << i;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(GeometryCheck, AKerfModelOffsetsEachFaceByItsOwnSpeed) {
  Project p = TaperedWing();
  p.cut.kerf_root.reset();
  p.cut.kerf_tip.reset();
  p.cut.kerf_model = {{2, 1.6}, {4, 1.2}, {8, 0.8}};
  const WingResult result = RunJob(p).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  const Rebuilt r = RebuildFromGcode(GcodeText(result, p, "test"), p);
  // Each move takes the time its faster face needs at the cut's speed.
  ExpectMiddlesAtTheirSpeedsKerf(r, p, [&](std::size_t, double left, double right) {
    return std::max(left, right) / p.cut.speed;
  });
}

// Random tapers, twists, kerfs and tolerances (the same on every run): the wire rebuilt from
// the G-code never comes nearer either profile (the file's points, placed here) than half the
// kerf less the tolerance, reaches all of it, never crosses itself, and keeps the speed. Half
// the jobs cut a plain shape with square corners and a notch that a wide kerf cannot enter.
TEST(GeometryCheck, RandomJobsNeverGougeTheProfiles) {
  std::mt19937 random(2412);
  const auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random);
  };
  const test::ScratchFolder folder;
  // Drawn as chord fractions with its leading edge at (0, 0), as the test places it.
  folder.Write("notch.txt", "1 0\n0.6 0\n0.6 -0.05\n0.585 -0.05\n0.585 0\n0 0\n0 -0.2\n1 -0.2\n");
  std::filesystem::copy(test::Examples() / "naca2412.dat", folder.path());
  std::filesystem::copy(test::Examples() / "naca0012.dat", folder.path());
  const std::string files[] = {"naca2412.dat", "naca0012.dat"};
  int jobs = 0;
  for (int attempt = 0; attempt < 80; ++attempt) {
    Project p;
    p.folder = folder.path();
    const bool shape = attempt % 2 == 1;
    p.machine = {1000, 3000, 2000, 1000, 600, std::nullopt};
    p.block.left = uniform(100, 300);
    p.block.width = uniform(200, 500);
    for (FaceSettings* face : {&p.root, &p.tip})
      *face = {shape ? "notch.txt" : files[random() % 2],
               uniform(50, 300),
               uniform(300, 400),
               uniform(200, 300),
               uniform(-10, 10),
               uniform(0, 1)};
    p.cut.kerf_root = std::vector<double>{0, 0.5, 1, 2}[random() % 4];
    p.cut.kerf_tip = std::vector<double>{0, 0.5, 1, 2}[random() % 4];
    p.cut.tolerance = std::vector<double>{0.01, 0.05, 0.2}[random() % 3];
    p.cut.lead_in = 30;
    p.cut.mitre_limit = std::vector<double>{1, 2, 4}[random() % 3];
    p.cut.mirror = random() % 2;
    const WingResult result = RunJob(p).result;
    if (!result.ok()) continue;  // a tower past its limits: not what this checks
    ++jobs;
    SCOPED_TRACE("job " + std::to_string(attempt));
    const Rebuilt rebuilt = RebuildFromGcode(GcodeText(result, p, "test"), p);
    for (const bool root : {true, false}) {
      const FaceSettings& face = root ? p.root : p.tip;
      const Polyline truth =
          test::PlaceUnitCurve(ReadProfile(folder.path() / face.profile).points, face);
      const Polyline& cut = root == !p.cut.mirror ? rebuilt.left : rebuilt.right;
      const double half = (root ? *p.cut.kerf_root : *p.cut.kerf_tip) / 2;
      const double slack = 0.003;  // the G-code's rounding
      for (std::size_t i = 0; i < cut.size(); ++i) {
        const Point2 a = cut[i], b = cut[(i + 1) % cut.size()];
        for (const Point2 q : {a, Point2{(a.x + b.x) / 2, (a.y + b.y) / 2}})
          ASSERT_GE(DistanceToLoop(q, truth), half - p.cut.tolerance - slack) << i;
      }
      if (!shape) {  // the notch is narrower than some kerfs
        for (const Point2& q : truth)
          ASSERT_LE(DistanceToLoop(q, cut), p.cut.mitre_limit * half + p.cut.tolerance + slack);
      }
      EXPECT_EQ(Crossings(cut), 0) << (root ? "root" : "tip");
    }
    for (double speed : rebuilt.faster_speed) EXPECT_NEAR(speed, p.cut.speed, 1e-3 * speed);
  }
  EXPECT_GE(jobs, 40);
}

// A move that would take a tower past its limit is slowed to it, both faces together, and a
// kerf model is read at the faces' slowed speeds; without slow_down the job fails instead.
TEST(GeometryCheck, AMoveTooFastForATowerIsSlowedToIt) {
  Project p = TaperedWing();
  p.cut.kerf_root.reset();
  p.cut.kerf_tip.reset();
  p.cut.kerf_model = {{2, 1.6}, {4, 1.2}, {8, 0.8}};
  // The limit: the faster tower's middle speed over the cutting moves, so that about half of
  // them are slowed.
  p.machine.max_tower_speed = 1000;
  std::vector<double> towers =
      RebuildFromGcode(GcodeText(RunJob(p).result, p, "test"), p).faster_tower;
  std::sort(towers.begin(), towers.end());
  const double limit = p.machine.max_tower_speed = towers[towers.size() / 2];
  const WingResult result = RunJob(p).result;
  ASSERT_TRUE(result.ok()) << result.failures[0].message;
  const Rebuilt r = RebuildFromGcode(GcodeText(result, p, "test"), p);
  int slowed = 0;
  for (std::size_t i = 0; i < r.time.size(); ++i) {
    SCOPED_TRACE("cutting move " + std::to_string(i));
    EXPECT_LE(r.faster_tower[i], limit * (1 + 1e-3));
    EXPECT_LE(r.faster_speed[i], p.cut.speed * (1 + 1e-3));
    // Either the faster face at the cut speed or the faster tower at its limit.
    const bool at_limit = std::abs(r.faster_tower[i] - limit) < 1e-3 * limit;
    if (!at_limit) {
      EXPECT_NEAR(r.faster_speed[i], p.cut.speed, 1e-3 * p.cut.speed);
    }
    slowed += at_limit && r.faster_speed[i] < p.cut.speed * 0.999;
  }
  EXPECT_GT(slowed, 10);
  EXPECT_LT(slowed, int(r.time.size()) - 10);
  const Slowdown slowdown = SlowedMoves(result.moves);
  // The job's slowed moves, some by less than the G-code's rounding shows: the faster tower
  // at the limit, the time added told.
  EXPECT_GE(int(slowdown.points.size()), slowed);
  double added = 0;
  for (const std::size_t point : slowdown.points) {
    const Move& move = result.moves[point - 1];
    const Move& from = result.moves[point - 2];
    const double tower = std::max(Distance(from.left_tower, move.left_tower),
                                  Distance(from.right_tower, move.right_tower));
    EXPECT_NEAR(tower / move.time, limit, 1e-9 * limit) << "point " << point;
    added += move.slowed;
  }
  EXPECT_DOUBLE_EQ(slowdown.added, added);
  EXPECT_GT(slowdown.added, 0);

  // Slowed much more, away from the nose and the tail, each segment's middle is at half the
  // kerf its face's slowed speed calls for.
  p.machine.max_tower_speed = 0.6 * limit;
  const WingResult slower = RunJob(p).result;
  ASSERT_TRUE(slower.ok()) << slower.failures[0].message;
  const Rebuilt rs = RebuildFromGcode(GcodeText(slower, p, "test"), p);
  ExpectMiddlesAtTheirSpeedsKerf(rs, p, [&](std::size_t i, double, double) { return rs.time[i]; });

  p.cut.slow_down = false;
  const WingResult failed = RunJob(p).result;
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.failures[0].key, (KeyId{"machine", "max_tower_speed"}));
}

}  // namespace
}  // namespace filtrac::wing
