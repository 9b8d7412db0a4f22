#include "wing/engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "errors/error.h"
#include "wing/allowances.h"
#include "wing/checks.h"
#include "wing/curve.h"
#include "wing/kerf.h"
#include "wing/numbers.h"
#include "wing/place.h"
#include "wing/reshape.h"
#include "wing/route.h"
#include "wing/spars.h"
#include "wing/stop.h"
#include "wing/synchronise.h"
#include "wing/timing.h"
#include "wing/towers.h"
#include "wing/validate.h"

namespace filtrac::wing {

bool IsCutting(Stage stage) {
  return stage == Stage::kLeadIn || stage == Stage::kProfile || stage == Stage::kLeadOut;
}

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::kRise:
      return "montée";
    case Stage::kOver:
      return "approche";
    case Stage::kDown:
      return "descente";
    case Stage::kLeadIn:
      return "entrée";
    case Stage::kProfile:
      return "profil";
    case Stage::kLeadOut:
      return "sortie";
    case Stage::kUp:
      return "remontée";
    case Stage::kBack:
      return "retour";
    case Stage::kHome:
      return "origine";
  }
  return "";
}

namespace {

// The fastest a cutting move may take a tower before it is slowed: none without `slow_down`,
// whose checks then fail the move.
double TowerLimit(const Project& project) {
  return project.cut.slow_down ? project.machine.max_tower_speed : INFINITY;
}

// Every pass, on a project whose values passed `ProjectProblems`: the profiles reshaped and
// placed, the allowances and spar slots taken, then synchronised, offset and routed.
WingResult RunPasses(const Project& project, const Profile& root_read, const Profile& tip_read,
                     const std::stop_token& stop) {
  ThrowIfStopped(stop);  // before the first pass too, whichever it is
  WingResult result;
  result.root_name = root_read.name;
  result.tip_name = tip_read.name;
  // Each profile as designed, placed, then what the core leaves for the sheets and strips.
  Profile root = ReshapeForFace(root_read, project.root);
  Profile tip = ReshapeForFace(tip_read, project.tip);
  root.rounding *= PlacedScale(root, project.root);
  tip.rounding *= PlacedScale(tip, project.tip);
  root.points = PlaceProfile(root, project.root);
  tip.points = PlaceProfile(tip, project.tip);
  // Beyond this, the passes' arithmetic would overflow into numbers that are none.
  for (const auto& [placed, face, section] :
       {std::tuple{&root.points, &project.root, "root"}, {&tip.points, &project.tip, "tip"}})
    if (auto far = PlacedTooFar(*placed, *face, section))
      result.failures.push_back(*std::move(far));
  if (!result.ok()) return result;
  // The curves the files stand for, a small share of the tolerance off their straight lines.
  // Synchronising then keeps to what is left of the tolerance, the curve's own error given.
  const double curve_error = project.cut.tolerance * kCurveShare;
  const bool smooth_root = IsSmooth(project.root.smooth, root);
  const bool smooth_tip = IsSmooth(project.tip.smooth, tip);
  if (smooth_root) root = SmoothProfile(root, curve_error, stop);
  if (smooth_tip) tip = SmoothProfile(tip, curve_error, stop);
  const double tolerance =
      project.cut.tolerance - (smooth_root || smooth_tip ? 2 * curve_error : 0);
  result.root_profile = root.points;
  result.tip_profile = tip.points;
  root = TakeAllowances(root, project, true, result.failures);
  tip = TakeAllowances(tip, project, false, result.failures);
  if (!result.ok()) return result;
  root = CutSparSlots(root, project, true, result.failures);
  tip = CutSparSlots(tip, project, false, result.failures);
  if (!result.ok()) return result;
  const bool mirror = project.cut.mirror;
  PairedPath kerf;
  PairedPath synced;
  double root_half = 0;  // the largest half kerf of each face
  double tip_half = 0;
  try {
    synced = Synchronise(root.points, SectionStarts(root), tip.points, SectionStarts(tip),
                         tolerance, stop);
    ThrowIfStopped(stop);
    // A kerf model is read at the speeds the faces will have, slowed for the towers.
    const std::vector<double> speeds =
        FasterFaceSpeeds(mirror ? synced.tip : synced.root, mirror ? synced.root : synced.tip,
                         project.block.left, project.block.left + project.block.width,
                         project.machine.tower_distance, project.cut.speed, TowerLimit(project));
    FaceHalfKerfs halves = HalfKerfsOfBoth(synced, project.cut, speeds);
    // A bevel's move, the offset loops' own, reads the model at its own speeds as well.
    MoveHalfKerfs bevel_halves;
    if (!project.cut.kerf_model.empty()) {
      bevel_halves = [&](Point2 root_from, Point2 root_to, Point2 tip_from, Point2 tip_to) {
        const auto [left_from, left_to, right_from, right_to] =
            mirror ? std::array{tip_from, tip_to, root_from, root_to}
                   : std::array{root_from, root_to, tip_from, tip_to};
        const double faster =
            FasterFaceSpeed(left_from, left_to, right_from, right_to, project.block.left,
                            project.block.left + project.block.width,
                            project.machine.tower_distance, project.cut.speed, TowerLimit(project));
        return ModelHalfKerfs(project.cut.kerf_model, Distance(root_from, root_to),
                              Distance(tip_from, tip_to), faster);
      };
      SettleHalfKerfs(synced, halves, project.cut.mitre_limit, project.cut.tolerance, bevel_halves,
                      stop);
    }
    for (const double h : halves.root) root_half = std::max(root_half, h);
    for (const double h : halves.tip) tip_half = std::max(tip_half, h);
    kerf = OffsetPaired(synced, halves.root, halves.tip, project.cut.mitre_limit,
                        project.cut.tolerance, stop, bevel_halves);
  } catch (const Error& e) {
    result.failures.push_back({std::nullopt, std::nullopt, e.what()});
    return result;
  }
  ThrowIfStopped(stop);
  result.root_kerf = kerf.root;
  result.tip_kerf = kerf.tip;
  result.root_core = synced.root;
  result.tip_core = synced.tip;

  const Polyline& left = mirror ? kerf.tip : kerf.root;
  const Polyline& right = mirror ? kerf.root : kerf.tip;
  // The lead-in is behind the trailing edge of what is cut (the strips' room left out).
  const Polyline& left_core = mirror ? synced.tip : synced.root;
  const Polyline& right_core = mirror ? synced.root : synced.tip;

  double top = -INFINITY;
  for (const Polyline* loop : {&left, &right})
    for (const Point2& p : *loop) top = std::max(top, p.y);
  if (!(project.machine.safe_height > top)) {
    result.failures.push_back(
        KeyFailure("machine", "safe_height",
                   "[machine] safe_height doit dépasser le haut du fil sur le bloc (" +
                       MessageNumber(top) + " mm)"));
  }

  result.moves = BuildRoute(left, right, left_core[0], right_core[0], project.cut.lead_in,
                            project.machine.safe_height);
  ProjectToTowers(result.moves, project.block.left, project.block.width,
                  project.machine.tower_distance);
  MergeShortMoves(result.moves);
  TimeMoves(result.moves, project.cut.speed, RapidSpeed(project.machine), TowerLimit(project));
  ThrowIfStopped(stop);
  const std::vector<Failure> machine = CheckMachine(result.moves, project.machine);
  result.failures.insert(result.failures.end(), machine.begin(), machine.end());
  const std::vector<Failure> block =
      CheckBlock(result.moves, left, right, mirror ? tip_half : root_half,
                 mirror ? root_half : tip_half, project.block);
  result.failures.insert(result.failures.end(), block.begin(), block.end());
  if (result.ok()) result.failures = CheckColdMoves(result.moves, left, right);

  for (Polyline* path :
       {&result.left_face, &result.right_face, &result.left_tower, &result.right_tower})
    path->push_back({0, 0});
  for (const Move& move : result.moves) {
    result.left_face.push_back(move.left_face);
    result.right_face.push_back(move.right_face);
    result.left_tower.push_back(move.left_tower);
    result.right_tower.push_back(move.right_tower);
  }
  return result;
}

}  // namespace

WingResult RunWing(const Project& project, const Profile& root, const Profile& tip,
                   const std::stop_token& stop) {
  WingResult invalid;
  invalid.failures = ProjectProblems(project);
  if (!invalid.ok()) return invalid;
  return RunPasses(project, root, tip, stop);
}

}  // namespace filtrac::wing
