/*
 * Converts profile paths between the text a project holds and absolute paths. Snapshot makes them
 * absolute, Restored turns them back into text for the current folder, and MovedTo rewrites them
 * for a new one; empty and built-in profiles pass through all three unchanged. Paths are compared
 * as normalised text, so the files need not exist.
 */
#include "aile/projectpaths.h"

#include "wing/naca.h"

namespace filtrac::aile {

namespace fs = std::filesystem;

namespace {

fs::path Absolute(const wing::Project& project, const wing::FaceSettings& face) {
  return fs::absolute(wing::ProfilePath(project, face)).lexically_normal();
}

}  // namespace

std::string ExportName(const fs::path& project, const std::string& extension) {
  std::string name = project.filename().string();
  for (const std::string_view ending : {".filtrac.toml", ".toml"}) {
    // The longer ending is tried first, or "wing.filtrac.toml" would lose only ".toml". A file
    // named just ".toml" keeps its name.
    if (name.size() > ending.size() && name.ends_with(ending)) {
      name.resize(name.size() - ending.size());
      break;
    }
  }
  if (name.empty()) name = "aile";
  return name + '.' + extension;
}

std::string PathInFolder(const fs::path& file, const fs::path& folder) {
  const fs::path absolute = fs::absolute(file).lexically_normal();
  if (folder.empty()) return absolute.string();
  const fs::path relative = absolute.lexically_relative(fs::absolute(folder).lexically_normal());
  // Empty means that no relative path exists, as between two drives; a leading ".." means the file
  // lies outside the folder. Seen from /p/wing, /p/foils/a.dat is "../foils/a.dat", so it stays
  // absolute.
  if (relative.empty() || *relative.begin() == "..") return absolute.string();
  return relative.generic_string();
}

wing::Project MovedTo(const wing::Project& project, const fs::path& folder) {
  wing::Project moved = project;
  moved.folder = folder;
  // A new project has no folder yet (and std::filesystem refuses an empty path).
  if (!project.folder.empty() &&
      fs::absolute(folder).lexically_normal() == fs::absolute(project.folder).lexically_normal())
    return moved;
  // The old text is resolved through `project`, since `moved` already has the new folder.
  for (auto face : {&wing::Project::root, &wing::Project::tip}) {
    if ((project.*face).profile.empty() || wing::IsBuiltInProfile((project.*face).profile))
      continue;
    (moved.*face).profile = PathInFolder(Absolute(project, project.*face), folder);
  }
  return moved;
}

wing::Project Snapshot(const wing::Project& project) {
  wing::Project snapshot = project;
  for (auto face : {&wing::Project::root, &wing::Project::tip}) {
    if (!(project.*face).profile.empty() && !wing::IsBuiltInProfile((project.*face).profile))
      (snapshot.*face).profile = Absolute(project, project.*face).string();
  }
  return snapshot;
}

wing::Project Restored(const wing::Project& snapshot, const wing::Project& current) {
  wing::Project restored = snapshot;
  restored.folder = current.folder;
  restored.source_text = current.source_text;
  for (auto face : {&wing::Project::root, &wing::Project::tip}) {
    const std::string& wanted = (snapshot.*face).profile;
    if (wanted.empty() || wing::IsBuiltInProfile(wanted)) continue;
    // Comparing absolute paths keeps the current spelling, such as "../foils/a.dat", through an
    // undo that leaves the profile alone.
    const bool same =
        !(current.*face).profile.empty() && Absolute(current, current.*face) == fs::path(wanted);
    (restored.*face).profile =
        same ? (current.*face).profile : PathInFolder(wanted, current.folder);
  }
  return restored;
}

}  // namespace filtrac::aile
