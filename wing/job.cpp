#include "wing/job.h"

#include <algorithm>

#include "errors/error.h"
#include "wing/planform.h"
#include "wing/stop.h"
#include "wing/validate.h"

namespace filtrac::wing {

namespace {

// A face's profile, or none: unnamed (the project's checks say it is missing) or unreadable
// (its reader's message goes to `job.unread`, and to `named` after the key).
std::optional<Profile> Read(Job& job, const char* section, const FaceSettings& face,
                            std::vector<Failure>& named, const std::stop_token& stop) {
  if (face.profile.empty()) return std::nullopt;
  ThrowIfStopped(stop);  // a run stopped already reads nothing more
  try {
    return ReadFaceProfile(job.project, face, stop);
  } catch (const Error& e) {
    job.unread.push_back(e.what());
    named.push_back(
        KeyFailure(section, "profile", std::string("[") + section + "] profile : " + e.what()));
    return std::nullopt;
  }
}

// A panel of a planform: its faces' profiles read from the stations on either side and
// blended; a station's profile that cannot be read names that station's key.
Job RunPanel(const Project& given, const std::stop_token& stop) {
  Job job;
  job.project = given;
  job.result.failures = PanelProblems(given);
  if (!job.result.ok()) return job;
  job.project = PanelProject(given);
  std::vector<Failure> named;
  std::vector<std::optional<Profile>> read(given.stations.size());
  const auto profile = [&](std::size_t i) -> const std::optional<Profile>& {
    if (read[i] || given.stations[i].profile.empty()) return read[i];
    FaceSettings face;
    face.profile = given.stations[i].profile;
    try {
      read[i] = ReadFaceProfile(job.project, face, stop);
    } catch (const Error& e) {
      job.unread.push_back(e.what());
      named.push_back(ItemFailure(
          "wing.station", i, "profile",
          "[[wing.station]] profile (station " + std::to_string(i + 1) + ") : " + e.what()));
    }
    return read[i];
  };
  try {
    for (const bool root : {true, false}) {
      const PlanformPoint at = PlanformAt(given.stations, root ? given.wing.from : given.wing.to,
                                          root ? given.root : given.tip);
      const auto& below = profile(at.below);
      const auto& above = at.blend > 0 ? profile(at.above) : below;
      if (below && above) (root ? job.root : job.tip) = BlendProfiles(*below, *above, at.blend);
    }
    if (!job.root || !job.tip) {
      job.result.failures = ProjectProblems(job.project);
      job.result.failures.insert(job.result.failures.begin(), named.begin(), named.end());
      return job;
    }
    job.result = RunWing(job.project, *job.root, *job.tip, stop);
  } catch (const Stopped&) {
    job.stopped = true;
  }
  return job;
}

}  // namespace

Job RunJob(const Project& project, const std::stop_token& stop) {
  if (!project.stations.empty()) return RunPanel(project, stop);
  Job job;
  job.project = project;
  std::vector<Failure> named;
  try {
    job.root = Read(job, "root", project.root, named, stop);
    job.tip = Read(job, "tip", project.tip, named, stop);
  } catch (const Stopped&) {
    job.stopped = true;
    return job;
  }
  if (!job.root || !job.tip) {
    // A built-in section that does not exist is one of the project's problems already.
    const std::vector<Failure> problems = ProjectProblems(project);
    for (Failure& failure : named)
      if (std::find(problems.begin(), problems.end(), failure) == problems.end())
        job.result.failures.push_back(std::move(failure));
    job.result.failures.insert(job.result.failures.end(), problems.begin(), problems.end());
    return job;
  }
  try {
    job.result = RunWing(project, *job.root, *job.tip, stop);
  } catch (const Stopped&) {
    job.stopped = true;
  }
  return job;
}

}  // namespace filtrac::wing
