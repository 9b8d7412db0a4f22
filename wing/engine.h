// The wing engine: a project in, the tower moves of its cut out.
//
// The passes, each a function of its own header: place each profile on its face (place.h),
// read it as the smooth curve through its points (curve.h), take the allowances
// (allowances.h) and cut the spar slots (spars.h),
// synchronise root and tip into paired points within the tolerance (synchronise.h), offset
// both faces by half their kerf (kerf.h), add the way in and out (route.h), extend each face
// pair along the wire to the tower planes and merge the moves too short to be moves
// (towers.h), time each move by the faster face (timing.h), check the machine's limits
// (checks.h). `RunJob` (job.h) reads a project's profiles and runs them all.
#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "wing/failure.h"
#include "wing/geometry.h"
#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

// What a move is for. The wire is hot from the lead-in to the lead-out.
enum class Stage {
  kRise,     // from home, straight up to the safe height
  kOver,     // at the safe height, over to above the lead-in point
  kDown,     // down to the lead-in point
  kLeadIn,   // from the lead-in point to the trailing edge
  kProfile,  // along the profile, back to the trailing edge
  kLeadOut,  // back out to the lead-in point
  kUp,       // up to the safe height
  kBack,     // at the safe height, back above home
  kHome,     // down to home
};
bool IsCutting(Stage stage);
// The French name of a stage, as messages use it: "montée", "profil", ...
const char* StageName(Stage stage);

// One move: where the wire ends on both faces and both towers, and how long it takes.
struct Move {
  Stage stage = Stage::kRise;
  Point2 left_face;    // wire on the block's left face
  Point2 right_face;   // wire on the block's right face
  Point2 left_tower;   // left tower (z = 0)
  Point2 right_tower;  // right tower (z = tower_distance)
  double time = 0;     // s: the longer face move over the cut speed, or as slowed
  double slowed = 0;   // s added to the time so that no tower passes max_tower_speed
};

struct WingResult {
  // Every move from home (0, 0) on both towers back to it. Move k (from 1) is line k of the
  // ".cut" text and "point k" in messages; home itself is point 0 and has no move.
  std::vector<Move> moves;

  // The profiles' names (their files' name lines, or file names), for the outputs' notes.
  std::string root_name;
  std::string tip_name;
  // The profiles as designed, placed on their faces (closed loops).
  Polyline root_profile;
  Polyline tip_profile;
  // The wire centre along the profile on the root and tip faces: the synchronised, kerf-offset
  // loops, paired point for point (closed loops, starting at the trailing edge).
  Polyline root_kerf;
  Polyline tip_kerf;
  // The core's outline on the root and tip faces, which the wire leaves half a kerf inside its
  // path: the profiles as designed, synchronised, paired point for point like the kerf loops.
  Polyline root_core;
  Polyline tip_core;
  // The whole job, home first: on the block's faces and on the towers.
  Polyline left_face;
  Polyline right_face;
  Polyline left_tower;
  Polyline right_tower;

  // Why the job cannot be cut, each with its key or point and its French message: empty
  // when it can. When a value of the project is wrong the moves are empty; when only the machine's
  // limits are passed, the moves are kept so that they can be shown.
  std::vector<Failure> failures;

  bool ok() const { return failures.empty(); }
};

// Checks the project's values, then runs every pass on profiles already read. A run asked to
// stop through `stop` raises `Stopped` (stop.h) between passes or inside the long ones.
WingResult RunWing(const Project& project, const Profile& root, const Profile& tip,
                   const std::stop_token& stop = {});

}  // namespace filtrac::wing
