/*
 * Lays out a job for drawing: `MakeScene` copies the paths, lead-in points and plan view out of a
 * `WingResult` and its `Project`. `Paths` and `Extent` then pick from that by role, without going
 * back to the job.
 */
#include "wing/scene.h"

#include <algorithm>

namespace filtrac::wing {

namespace {

// A path of the job, one point a move after home, hot where its move cuts.
ScenePath JobPath(Role role, const Polyline& points, const std::vector<Move>& moves) {
  // `cutting` gets one flag a move and the points also hold home, so three moves give four points
  // and three flags.
  ScenePath path{role, points, false, {}};
  for (const Move& move : moves) path.cutting.push_back(IsCutting(move.stage));
  return path;
}

std::optional<PlanChord> Chord(const Polyline& profile, double z) {
  // An empty profile has no extent to read, so the face gets no chord instead of a made-up one.
  if (profile.empty()) return std::nullopt;
  Box box;
  box.Add(profile);
  return PlanChord{z, box.left, box.right};
}

}  // namespace

std::vector<const ScenePath*> Scene::Paths(std::initializer_list<Role> roles) const {
  std::vector<const ScenePath*> found;
  // Keeps the order of `paths`, not that of `roles`; the pointers hold only while `paths` is left
  // unchanged.
  for (const ScenePath& path : paths)
    if (std::find(roles.begin(), roles.end(), path.role) != roles.end()) found.push_back(&path);
  return found;
}

Box Scene::Extent(std::initializer_list<Role> roles) const {
  Box box;
  // Home goes in first, so the box has a point even when no path matches.
  box.Add({0, 0});
  for (const ScenePath* path : Paths(roles)) box.Add(path->points);
  return box;
}

Scene MakeScene(const WingResult& result, const Project& project) {
  Scene scene;
  const std::vector<Move>& moves = result.moves;
  scene.paths = {
      {Role::kRootProfile, result.root_profile, true, {}},
      {Role::kTipProfile, result.tip_profile, true, {}},
  };
  if (!moves.empty()) {
    scene.paths.push_back(JobPath(Role::kLeftFace, result.left_face, moves));
    scene.paths.push_back(JobPath(Role::kRightFace, result.right_face, moves));
    scene.paths.push_back(JobPath(Role::kLeftTower, result.left_tower, moves));
    scene.paths.push_back(JobPath(Role::kRightTower, result.right_tower, moves));
  }
  scene.paths.push_back({Role::kRootKerf, result.root_kerf, true, {}});
  scene.paths.push_back({Role::kTipKerf, result.tip_kerf, true, {}});
  // Points go in by pairs, left then right.
  for (const Move& move : moves)
    if (move.stage == Stage::kDown)
      scene.lead_ins.insert(scene.lead_ins.end(), {move.left_face, move.right_face});

  const MachineSettings& machine = project.machine;
  scene.travel = {machine.travel_x, machine.travel_y};
  scene.tower_distance = machine.tower_distance;
  scene.travel_x = machine.travel_x;
  scene.left_face_z = project.block.left;
  // With `left` 100 and `width` 600 the faces stand at z 100 and 700.
  scene.right_face_z = project.block.left + project.block.width;
  const bool mirror = project.cut.mirror;
  scene.left_chord = Chord(mirror ? result.tip_profile : result.root_profile, scene.left_face_z);
  scene.right_chord = Chord(mirror ? result.root_profile : result.tip_profile, scene.right_face_z);
  return scene;
}

}  // namespace filtrac::wing
