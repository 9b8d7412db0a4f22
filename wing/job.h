// A job: a project, the profiles its files hold, and what the engine makes of them. The one
// way from a project to its moves: filtrac-wing, the designer's picture and the designer's
// exports all take their job from `RunJob`, so an export writes the job the window shows.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

struct Job {
  Project project;  // as it ran; its `folder` is where relative profile paths start
  // The profiles read; none for a face whose file is not named or cannot be read.
  std::optional<Profile> root;
  std::optional<Profile> tip;
  // Why each unreadable profile could not be read, as its reader says:
  // "aile.dat:3: nombre attendu : 'abc'".
  std::vector<std::string> unread;
  // The engine's moves and paths. Its failures are every reason the job cannot be cut: an
  // unreadable profile, its key [tip] profile ("[tip] profile : aile.dat:3: nombre attendu :
  // 'abc'"), beside the project's wrong values, or, with both profiles read, the engine's own.
  WingResult result;
  // Asked to stop before its end: the result holds nothing to show.
  bool stopped = false;
};

// Reads both profiles of `project` (`ReadFaceProfile`: a built-in section, or a file relative
// to its folder) and runs the engine on them. Asked to stop through `stop`, it returns at the
// next check, `stopped` set.
Job RunJob(const Project& project, const std::stop_token& stop = {});

}  // namespace filtrac::wing
