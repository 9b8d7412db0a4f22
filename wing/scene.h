// The picture of a job, laid out once: which paths it shows, each with its role, and the view
// from above with the tower planes, the block and each face's chord, in millimetres. The SVG
// writer (svg.cpp) and the designer's picture (aile/wingview.cpp) both draw a `Scene`, each
// giving every role its own colour and line, so that the two cannot come to show different
// jobs.
#pragma once

#include <optional>
#include <vector>

#include "wing/engine.h"
#include "wing/geometry.h"
#include "wing/project.h"

namespace filtrac::wing {

// What a path of the side view shows.
enum class Role {
  kRootProfile,  // the root as designed, placed on its face (closed)
  kTipProfile,   // the tip likewise
  kLeftFace,     // the whole job on the block's left face, home first
  kRightFace,    // the whole job on the block's right face
  kLeftTower,    // the whole job on the left tower
  kRightTower,   // the whole job on the right tower
  kRootKerf,     // the wire centre round the root profile (closed)
  kTipKerf,      // the wire centre round the tip profile (closed)
};

struct ScenePath {
  Role role = Role::kRootProfile;
  Polyline points;
  bool closed = false;
  // For the job's paths, whether the wire is hot along each segment (segment k from point k,
  // move k + 1); empty for the others.
  std::vector<bool> cutting;
};

// One face's chord seen from above: at `z` (from the left tower plane), from the leading
// edge's x to the trailing edge's.
struct PlanChord {
  double z = 0;
  double front = 0;
  double back = 0;
};

struct Scene {
  // The side view (x right, y up), in the order drawn: the profiles, the faces, the towers,
  // the kerf loops. A job without moves has only what it could place.
  std::vector<ScenePath> paths;
  std::vector<Point2> lead_ins;  // where the wire comes down on each face, left then right
  Point2 travel;                 // the far corner of the towers' travel, from (0, 0)

  // The view from above: z across from the left tower plane, x along the chords.
  double tower_distance = 0;
  double travel_x = 0;
  double left_face_z = 0;  // the block's faces
  double right_face_z = 0;
  std::optional<PlanChord> left_chord;  // none when that face's profile was not placed
  std::optional<PlanChord> right_chord;

  // The paths of `roles` only.
  std::vector<const ScenePath*> Paths(std::initializer_list<Role> roles) const;
  // The box of home (0, 0) and the paths of `roles`.
  Box Extent(std::initializer_list<Role> roles) const;
};

// The scene of a job: the result's paths as the roles say, the lead-in points of its moves,
// and the project's machine and block. The left face holds the root unless `[cut] mirror`.
Scene MakeScene(const WingResult& result, const Project& project);

}  // namespace filtrac::wing
