// The passes one by one: placing, synchronising, the route, the towers, timing and the
// machine checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "errors/error.h"
#include "wing/checks.h"
#include "wing/place.h"
#include "wing/route.h"
#include "wing/synchronise.h"
#include "wing/timing.h"
#include "wing/towers.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

Profile Airfoil(Polyline points, int leading_edge) {
  return {"test", ProfileKind::kAirfoil, std::move(points), leading_edge};
}

TEST(Place, ScalesTurnsAboutThePivotAndMoves) {
  const Profile airfoil = Airfoil({{1, 0.1}, {0, 0}, {1, -0.1}}, 1);
  const struct {
    double incidence;
    Point2 trailing, leading;
  } cases[] = {
      {0, {110, 15}, {10, 5}},
      {90, {45, -70}, {35, 30}},   // the nose straight up, about (35, 5)
      {-90, {25, 80}, {35, -20}},  // and straight down
  };
  for (const auto& c : cases) {
    const Polyline placed = PlaceProfile(airfoil, {"", 100, 10, 5, c.incidence, 0.25});
    EXPECT_NEAR(placed[0].x, c.trailing.x, 1e-9) << c.incidence;
    EXPECT_NEAR(placed[0].y, c.trailing.y, 1e-9) << c.incidence;
    EXPECT_NEAR(placed[1].x, c.leading.x, 1e-9) << c.incidence;
    EXPECT_NEAR(placed[1].y, c.leading.y, 1e-9) << c.incidence;
  }
  // A small positive incidence raises the nose.
  const Polyline raised = PlaceProfile(airfoil, {"", 100, 10, 5, 3, 0.25});
  EXPECT_GT(raised[1].y, 5);
  EXPECT_LT(raised[0].y, 15);

  // A plain shape's own units: its x extent becomes the chord, its leading edge goes to (x, y).
  const Profile shape{"s", ProfileKind::kShape, {{30, 12}, {10, 12}, {10, 2}, {30, 2}}, 1};
  EXPECT_EQ(PlaceProfile(shape, {"", 40, 5, 6, 0, 0}),
            (Polyline{{45, 6}, {5, 6}, {5, -14}, {45, -14}}));
}

// `x` and `y` place a plain shape's highest leftmost point, whatever the file's order: the
// upper-left corner of a rectangle's box, the nose of a diamond.
TEST(Place, APlainShapePutsItsHighestLeftmostPointAtXAndY) {
  const struct {
    const char* file;
    const char* text;
    Box box;  // where the shape lands with chord 20 and (x, y) = (5, 6)
  } cases[] = {
      {"rectangle.txt", "0 0\n10 0\n10 4\n0 4\n", {5, -2, 25, 6}},
      {"clockwise.txt", "0 4\n10 4\n10 0\n0 0\n", {5, -2, 25, 6}},
      {"rectangle.cut",
       "T:1 XG:0 YG:0 XD:0 YD:0\nT:1 XG:0 YG:4 XD:0 YD:4\nT:1 XG:10 YG:4 XD:10 YD:4\n"
       "T:1 XG:10 YG:0 XD:10 YD:0\n",
       {5, -2, 25, 6}},
      {"diamond.txt", "0 0\n5 -3\n10 0\n5 3\n", {5, 0, 25, 12}},
      {"slanted.txt", "0 0\n10 0\n10 1\n0 3\n0 2\n", {5, 0, 25, 6}},
  };
  for (const auto& c : cases) {
    const Profile shape = ParseProfile(c.text, c.file);
    const Polyline placed = PlaceProfile(shape, {"", 20, 5, 6, 0, 0.25});
    EXPECT_EQ(placed[shape.leading_edge], (Point2{5, 6})) << c.file;
    Box box;
    box.Add(placed);
    EXPECT_EQ(box.left, c.box.left) << c.file;
    EXPECT_EQ(box.bottom, c.box.bottom) << c.file;
    EXPECT_EQ(box.right, c.box.right) << c.file;
    EXPECT_EQ(box.top, c.box.top) << c.file;
  }
}

// Every point of `original` within `tolerance` of `synced`, and every part of `synced`
// within it of `original`.
void ExpectWithin(const Polyline& synced, const Polyline& original, double tolerance) {
  for (const Point2& p : original) EXPECT_LE(PolylineDistance(p, synced, true), tolerance + 1e-9);
  for (std::size_t i = 0; i < synced.size(); ++i)
    for (int k = 0; k <= 10; ++k) {
      const Point2 q = Lerp(synced[i], synced[(i + 1) % synced.size()], k / 10.0);
      EXPECT_LE(PolylineDistance(q, original, true), tolerance + 1e-9);
    }
}

TEST(Synchronise, PairsSectionsKeepsTheToleranceAndDropsTheRest) {
  const Profile root = ReadProfile(test::Examples() / "naca2412.dat");
  const Profile tip = ReadProfile(test::Examples() / "naca0012.dat");
  const Polyline r = PlaceProfile(root, {"", 250, 0, 0, 0, 0.25});
  const Polyline t = PlaceProfile(tip, {"", 150, 60, 10, -2, 0.25});
  std::size_t previous = 0;
  for (double tolerance : {0.2, 0.05, 0.01}) {
    SCOPED_TRACE(tolerance);
    const PairedPath paired = Synchronise(r, SectionStarts(root), t, SectionStarts(tip), tolerance);
    ASSERT_EQ(paired.root.size(), paired.tip.size());
    ExpectWithin(paired.root, r, tolerance);
    ExpectWithin(paired.tip, t, tolerance);
    // Both faces reach their trailing and leading edges at the same point.
    EXPECT_EQ(paired.root[0], r[0]);
    EXPECT_EQ(paired.tip[0], t[0]);
    const auto at = std::find(paired.root.begin(), paired.root.end(), r[root.leading_edge]);
    ASSERT_NE(at, paired.root.end());
    EXPECT_EQ(paired.tip[at - paired.root.begin()], t[tip.leading_edge]);
    // Fewer points than the files have, more for a finer tolerance.
    EXPECT_LT(paired.root.size(), r.size());
    EXPECT_GT(paired.root.size(), previous);
    previous = paired.root.size();
  }
}

TEST(Synchronise, StraightSidesKeepOnlyTheirCornersAndShapesMustMatch) {
  Polyline dense;  // a 40 x 10 rectangle with a point every millimetre
  for (int x = 40; x > 0; --x) dense.push_back({double(x), 10});
  for (int y = 10; y > 0; --y) dense.push_back({0, double(y)});
  for (int x = 0; x < 40; ++x) dense.push_back({double(x), 0});
  for (int y = 0; y < 10; ++y) dense.push_back({40, double(y)});
  const Profile box = ParseProfile(
      [&] {
        std::string text;
        for (const Point2& p : dense) text += test::Text(p) + "\n";
        return text;
      }(),
      "box.txt");
  EXPECT_EQ(SectionStarts(box).size(), 4u);  // trailing edge, leading edge and two corners
  const PairedPath paired =
      Synchronise(box.points, SectionStarts(box), box.points, SectionStarts(box), 0.01);
  EXPECT_EQ(paired.root, (Polyline{{40, 10}, {0, 10}, {0, 0}, {40, 0}}));

  const Profile airfoil = ReadProfile(test::Examples() / "naca0012.dat");
  try {
    Synchronise(box.points, SectionStarts(box), airfoil.points, SectionStarts(airfoil), 0.05);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "l'emplanture a 4 sections et le saumon 2 (bords de fuite, bords d'attaque et "
              "coins) : les profils ne se correspondent pas");
  }
}

// The points kept as first written: every chord tested against every point between.
std::vector<std::size_t> EveryPointKept(const Polyline& root, const Polyline& tip,
                                        double tolerance) {
  const auto fits = [&](const Polyline& p, std::size_t a, std::size_t b) {
    for (std::size_t k = a + 1; k < b; ++k)
      if (SegmentDistance(p[k], p[a], p[b]) > tolerance) return false;
    return true;
  };
  std::vector<std::size_t> kept;
  for (std::size_t a = 0; a + 1 < root.size();) {
    kept.push_back(a);
    std::size_t b = a + 1;
    while (b + 1 < root.size() && fits(root, a, b + 1) && fits(tip, a, b + 1)) ++b;
    a = b;
  }
  return kept;
}

TEST(Synchronise, KeptPointsMatchTheTestOfEveryPoint) {
  const auto scaled = [](Polyline p, double chord) {
    for (Point2& q : p) q = chord * q;
    return p;
  };
  // Upper surfaces (trailing edge to nose) of 2,000-point files: rounded to 4 and 5 decimals,
  // exact, and with points a hair from the tolerance's edge.
  const auto upper = [](Polyline p) {
    p.resize(p.size() / 2 + 1);
    return p;
  };
  const Polyline coarse = scaled(upper(test::RoundedNacaCurve("2412", 2000, 4)), 250);
  const Polyline fine = scaled(upper(test::RoundedNacaCurve("0012", 2000, 5)), 150);
  const Polyline exact = scaled(upper(test::NacaCurve("2412", 1000)), 250);
  Polyline edge;  // every other point 0.01 off the line, the tolerance below
  for (int k = 0; k < 200; ++k) edge.push_back({k * 0.1, k % 2 == 0 ? 0 : 0.01});
  Polyline saw = exact;  // teeth of 0.02 mm, denser than that at the nose
  for (std::size_t k = 1; k + 1 < saw.size(); ++k) saw[k].y += k % 2 == 0 ? 0.01 : -0.01;
  // Paths that turn right round their points, and come back past them: chords whose points
  // lie behind them or beyond their ends.
  Polyline spiral, back;
  for (int k = 0; k < 300; ++k) {
    const double radius = 0.01 + 0.003 * k, angle = 0.3 * k;
    spiral.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    back.push_back({k < 150 ? k * 0.01 : (300 - k) * 0.01, k < 150 ? 0 : 0.002 * (k - 150)});
  }
  Polyline walk{{0, 0}};  // steps of up to 0.02 mm either way, from a fixed seed
  std::uint32_t seed = 12345;
  const auto step = [&] {
    seed = seed * 1664525 + 1013904223;
    return (static_cast<double>(seed >> 8) / (1 << 24) - 0.5) * 0.04;
  };
  while (walk.size() < 300) walk.push_back(walk.back() + Point2{step(), step()});
  // Out along x and back up along y: the cones of points 1 and 2 have no direction in common.
  const Polyline hairpin = {{0, 0}, {1, 0}, {0, 1}, {0.0001, 2}, {0.0002, 3}};
  const struct {
    const char* what;
    const Polyline &root, &tip;
  } cases[] = {
      {"4 and 5 decimals", coarse, fine},
      {"exact and 4 decimals", exact, coarse},
      {"at the tolerance", edge, edge},
      {"saw tooth", saw, exact},
      {"spiral and there and back", spiral, back},
      {"random walk and spiral", walk, spiral},
      {"random walk alone", walk, walk},
      {"hairpin", hairpin, hairpin},
  };
  for (const auto& c : cases) {
    for (double tolerance : {0.0005, 0.005, 0.01, 0.05, 0.5}) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(tolerance));
      EXPECT_EQ(KeptPoints(c.root, c.tip, tolerance), EveryPointKept(c.root, c.tip, tolerance));
    }
  }
  EXPECT_EQ(
      KeptPoints({{0, 0}, {1, 0.01}, {2, 0}, {3, 1}}, {{0, 0}, {1, 0.01}, {2, 0}, {3, 1}}, 0.05),
      (std::vector<std::size_t>{0, 2}));
}

TEST(Route, GoesOverAtTheSafeHeightCutsRoundAndComesBack) {
  const Polyline left = {{101, 1}, {50, 20}, {0, 0}};
  const Polyline right = {{81, 11}, {40, 25}, {20, 10}};
  const std::vector<Move> moves = BuildRoute(left, right, {100, 0}, {80, 10}, 10, 70);
  const struct {
    Stage stage;
    Point2 left, right;
  } expected[] = {
      {Stage::kRise, {0, 70}, {0, 70}},      {Stage::kOver, {110, 70}, {90, 70}},
      {Stage::kDown, {110, 0}, {90, 10}},    {Stage::kLeadIn, {101, 1}, {81, 11}},
      {Stage::kProfile, {50, 20}, {40, 25}}, {Stage::kProfile, {0, 0}, {20, 10}},
      {Stage::kProfile, {101, 1}, {81, 11}}, {Stage::kLeadOut, {110, 0}, {90, 10}},
      {Stage::kUp, {110, 70}, {90, 70}},     {Stage::kBack, {0, 70}, {0, 70}},
      {Stage::kHome, {0, 0}, {0, 0}},
  };
  ASSERT_EQ(moves.size(), std::size(expected));
  for (std::size_t k = 0; k < moves.size(); ++k) {
    EXPECT_EQ(moves[k].stage, expected[k].stage) << k;
    EXPECT_EQ(moves[k].left_face, expected[k].left) << k;
    EXPECT_EQ(moves[k].right_face, expected[k].right) << k;
  }
}

// Cutting moves are timed by the faster face at the cut speed, moves with the wire off (G0)
// by the faster tower at the rapid speed.
TEST(TowersAndTiming, ExtendTheWireAndTimeByTheFasterFaceOrTower) {
  EXPECT_EQ(WireAt({10, 0}, 100, {20, 0}, 200, 0), (Point2{0, 0}));
  EXPECT_EQ(WireAt({10, 0}, 100, {20, 0}, 200, 300), (Point2{30, 0}));
  std::vector<Move> moves(3);
  moves[0].stage = Stage::kLeadIn;
  moves[0].left_face = {6, 8};   // 10 mm from home
  moves[0].right_face = {3, 4};  // 5 mm
  moves[1].stage = Stage::kProfile;
  moves[1].left_face = {6, 8};    // still
  moves[1].right_face = {3, 10};  // 6 mm
  moves[2].stage = Stage::kUp;
  moves[2].left_face = {6, 28};   // 20 mm up
  moves[2].right_face = {3, 30};  // 20 mm up: the towers 20 and 20 mm
  ProjectToTowers(moves, 100, 100, 400);
  EXPECT_EQ(moves[0].left_tower, (Point2{9, 12}));
  EXPECT_EQ(moves[0].right_tower, (Point2{-3, -4}));
  TimeMoves(moves, 2, 8);
  EXPECT_DOUBLE_EQ(moves[0].time, 5);
  EXPECT_DOUBLE_EQ(moves[1].time, 3);
  EXPECT_DOUBLE_EQ(moves[2].time, 20.0 / 8);
  EXPECT_DOUBLE_EQ(MoveTime(10, 6, 2), 5);
  EXPECT_TRUE(SlowedMoves(moves).points.empty());
  EXPECT_EQ(SlowdownText(SlowedMoves(moves)), "");

  // Towers limited to 2.5 mm/s: the left tower's 15 mm of the first move and the right one's
  // 18 mm of the second take them 6 s and 7.2 s; the rapid move keeps its speed.
  TimeMoves(moves, 2, 8, 2.5);
  EXPECT_DOUBLE_EQ(moves[0].time, 6);
  EXPECT_DOUBLE_EQ(moves[0].slowed, 1);
  EXPECT_DOUBLE_EQ(moves[1].time, 7.2);
  EXPECT_DOUBLE_EQ(moves[1].slowed, 4.2);
  EXPECT_DOUBLE_EQ(moves[2].time, 20.0 / 8);
  EXPECT_EQ(moves[2].slowed, 0);
  EXPECT_EQ(SlowedMoves(moves).points, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(SlowdownText(SlowedMoves(moves)),
            "2 mouvements ralentis pour les tours (points 1, 2) : 5.2 s de plus");
  Slowdown many{{}, 12.34};
  for (std::size_t k = 1; k <= 11; ++k) many.points.push_back(k * 3);
  EXPECT_EQ(SlowdownText(many),
            "11 mouvements ralentis pour les tours (points 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, "
            "...) : 12.3 s de plus");
  EXPECT_EQ(SlowdownText({{7}, 0.26}),
            "1 mouvement ralenti pour les tours (point 7) : 0.3 s de plus");
}

TEST(TowersAndTiming, MovesShorterThanAMicrometreMergeIntoTheirNeighbour) {
  const auto at = [](Stage stage, Point2 p, Point2 tower_shift = {}) {
    Move move;
    move.stage = stage;
    move.left_face = move.right_face = move.left_tower = p;
    move.right_tower = p + tower_shift;
    return move;
  };
  std::vector<Move> moves = {
      at(Stage::kRise, {0, 0.0004}),  // short from home: nothing before it, dropped
      at(Stage::kRise, {0, 50}),
      at(Stage::kRise, {0.0006, 50}),  // same stage: the rise ends here
      at(Stage::kOver, {0.0009, 50}),  // 0.9 µm from where the rise came: dropped
      at(Stage::kOver, {40, 50}),
      at(Stage::kDown, {40, 50.0002}, {0.002, 0}),  // a tower moves 2 µm: kept
      at(Stage::kLeadIn, {40, 30}),
      at(Stage::kProfile, {10, 30}),
      at(Stage::kProfile, {10.0007, 30}),  // merged: the profile ends exactly here
      at(Stage::kLeadOut, {10.0007, 30}),  // repeats the position: dropped
  };
  MergeShortMoves(moves);
  const std::vector<Move> expected = {
      at(Stage::kRise, {0.0006, 50}),
      at(Stage::kOver, {40, 50}),
      at(Stage::kDown, {40, 50.0002}, {0.002, 0}),
      at(Stage::kLeadIn, {40, 30}),
      at(Stage::kProfile, {10.0007, 30}),
  };
  ASSERT_EQ(moves.size(), expected.size());
  for (std::size_t k = 0; k < moves.size(); ++k) {
    EXPECT_EQ(moves[k].stage, expected[k].stage) << k;
    EXPECT_EQ(moves[k].left_face, expected[k].left_face) << k;
    EXPECT_EQ(moves[k].right_tower, expected[k].right_tower) << k;
  }
}

TEST(Checks, NameThePointTheTowerAndTheKey) {
  MachineSettings machine;
  machine.travel_x = 100;
  machine.travel_y = 50;
  machine.max_tower_speed = 10;
  std::vector<Move> moves(3);
  moves[0].stage = Stage::kRise;
  moves[0].left_tower = moves[0].right_tower = {0, 40};
  moves[0].time = 4;  // 10 mm/s: at the limit
  moves[1].stage = Stage::kProfile;
  moves[1].left_tower = {-2.5, 40};
  moves[1].right_tower = {0, 60};
  moves[1].time = 1;
  moves[2] = moves[0];
  moves[2].time = 100;
  EXPECT_EQ(CheckMachine(moves, machine),
            (std::vector<Failure>{
                {KeyId{"machine", "travel_x"}, 2,
                 "point 2 (profil) : tour gauche en X à -2.500 mm, hors de la course 0 à "
                 "100.000 mm ([machine] travel_x)"},
                {KeyId{"machine", "travel_y"}, 2,
                 "point 2 (profil) : tour droite en Y à 60.000 mm, hors de la course 0 à "
                 "50.000 mm ([machine] travel_y)"},
                {KeyId{"machine", "max_tower_speed"}, 2,
                 "point 2 (profil) : tour droite à 20.000 mm/s, plus que 10.000 mm/s ([machine] "
                 "max_tower_speed)"},
            }));
  // A move with the wire off too fast: its speed is the rapid one.
  std::vector<Move> rapid(2, moves[0]);
  rapid[1].stage = Stage::kBack;
  rapid[1].left_tower = rapid[1].right_tower = {0, 40};
  rapid[1].right_tower = {30, 40};
  rapid[1].time = 2;
  EXPECT_EQ(CheckMachine(rapid, machine),
            (std::vector<Failure>{{KeyId{"machine", "rapid_speed"}, 2,
                                   "point 2 (retour) : tour droite à 15.000 mm/s, plus que "
                                   "10.000 mm/s ([machine] rapid_speed)"}}));
  // Rounding noise has no speed: one ulp of a tower in 1e-15 s (14 mm/s if it were a move),
  // beside a real 1 µm move in 0.1 ms (10 mm/s: at the limit) and one just over it.
  std::vector<Move> noise(3, moves[1]);
  noise[0].left_tower = noise[0].right_tower = {64, 0};
  noise[0].time = 6.4;
  noise[1] = noise[0];
  noise[1].left_tower.x = std::nextafter(64.0, 65.0);
  noise[1].time = 1e-15;
  noise[2] = noise[1];
  noise[2].left_tower.x += 0.001;
  noise[2].time = 1e-4;
  EXPECT_TRUE(CheckMachine(noise, machine).empty());
  noise[2].time = 0.9e-4;
  EXPECT_EQ(Messages(CheckMachine(noise, machine)),
            (std::vector<std::string>{"point 3 (profil) : tour gauche à 11.111 mm/s, plus que "
                                      "10.000 mm/s ([machine] max_tower_speed)"}));

  std::vector<Move> many(30, moves[1]);
  const std::vector<Failure> found = CheckMachine(many, machine);
  ASSERT_EQ(found.size(), kMaxReported + 1u);
  // Two ways out of the travel at every point, and both towers too fast on the first move.
  EXPECT_EQ(
      found.back(),
      (Failure{
          {}, {}, "et " + std::to_string(30 * 2 + 2 - kMaxReported) + " autres dépassements"}));
}

TEST(Checks, TheColdWireMustNotPassThroughTheProfile) {
  // The left face's wire loop reaches past its trailing edge (15, 10) above it.
  const Polyline loop = {{15, 10}, {5, 15}, {20, 20}};
  const Polyline clear = {{100, 100}, {90, 100}, {90, 90}};
  const std::vector<Move> moves = BuildRoute(loop, clear, {15, 10}, {100, 100}, 1, 18);
  // Over and back at 18 mm cut the loop's top; down to (16, 10) and up cut its tail.
  const KeyId safe_height{"machine", "safe_height"}, lead_in{"cut", "lead_in"};
  EXPECT_EQ(CheckColdMoves(moves, loop, clear),
            (std::vector<Failure>{
                {safe_height, 2,
                 "point 2 (approche) : le fil froid traverserait le profil sur la face gauche "
                 "([machine] safe_height)"},
                {lead_in, 3,
                 "point 3 (descente) : le fil froid traverserait le profil sur la face gauche "
                 "([cut] lead_in)"},
                {lead_in, 9,
                 "point 9 (remontée) : le fil froid traverserait le profil sur la face gauche "
                 "([cut] lead_in)"},
                {safe_height, 10,
                 "point 10 (retour) : le fil froid traverserait le profil sur la face gauche "
                 "([machine] safe_height)"},
            }));
  EXPECT_TRUE(CheckColdMoves(BuildRoute(loop, clear, {15, 10}, {100, 100}, 1, 30), loop,
                             clear)
                  .size() == 2);  // only the way down and back up
  EXPECT_TRUE(
      CheckColdMoves(BuildRoute(loop, clear, {15, 10}, {100, 100}, 11, 30), loop, clear).empty());
}

}  // namespace
}  // namespace filtrac::wing
