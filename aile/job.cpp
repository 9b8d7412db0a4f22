/*
 * Turns a project into a job, and a job's moves into figures to display. RunJob reads both
 * profiles through Read, which turns a WingError into a failure instead of letting it out, and
 * runs the engine only when both were read. Summarise and DurationText stand apart: they need only
 * the moves and a number of seconds.
 */
#include "aile/job.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "wing/errors.h"
#include "wing/profile.h"
#include "wing/validate.h"

namespace filtrac::aile {

namespace {

std::optional<wing::Profile> Read(const wing::Project& project, const char* section,
                                  const wing::FaceSettings& face,
                                  std::vector<wing::Failure>& failures) {
  if (face.profile.empty()) return std::nullopt;  // the project's checks say it is missing
  try {
    return wing::ReadFaceProfile(project, face);
  } catch (const wing::WingError& e) {
    failures.push_back(wing::KeyFailure(section, "profile",
                                        std::string("[") + section + "] profile : " + e.what()));
    return std::nullopt;
  }
}

}  // namespace

Job RunJob(const wing::Project& project) {
  Job job;
  job.project = project;
  std::vector<wing::Failure> unread;
  const auto root = Read(project, "root", project.root, unread);
  // Read even when the root's profile failed, so that one run reports both files.
  const auto tip = Read(project, "tip", project.tip, unread);
  if (root) job.root_name = root->name;
  if (tip) job.tip_name = tip->name;
  if (root && tip) {
    job.result = wing::RunWing(project, *root, *tip);  // its own errors are its failures
  } else {
    job.result.failures = unread;
    // The engine is not run on this path, so the project's checks are called here; their problems
    // follow the unread profiles.
    for (const wing::Failure& problem : wing::ProjectProblems(project))
      job.result.failures.push_back(problem);
  }
  return job;
}

JobSummary Summarise(const std::vector<wing::Move>& moves) {
  JobSummary summary;
  summary.moves = static_cast<int>(moves.size());
  wing::Point2 left{0, 0};
  wing::Point2 right{0, 0};
  for (const wing::Move& move : moves) {
    summary.duration += move.time;
    // A move without a duration has no speed and would divide by zero; the tower positions still
    // advance past it below.
    if (move.time > 0) {
      const double longer =
          std::max(wing::Distance(left, move.left_tower), wing::Distance(right, move.right_tower));
      summary.fastest_tower_speed = std::max(summary.fastest_tower_speed, longer / move.time);
    }
    left = move.left_tower;
    right = move.right_tower;
  }
  return summary;
}

std::string DurationText(double seconds) {
  // Rounded before it is split, so that 59.6 becomes 60 and reads "1 min 00 s", not "60 s".
  const long long total = std::llround(std::max(0.0, seconds));
  const long long h = total / 3600;
  const long long m = total / 60 % 60;
  const long long s = total % 60;
  char text[64];
  if (h > 0)
    std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s", h, m, s);
  else if (m > 0)
    std::snprintf(text, sizeof text, "%lld min %02lld s", m, s);
  else
    std::snprintf(text, sizeof text, "%lld s", s);
  return text;
}

}  // namespace filtrac::aile
