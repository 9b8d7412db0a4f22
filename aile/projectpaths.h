// Profile paths as a project holds them: relative to the project file's folder when the
// profile lies in it or below, absolute otherwise, so that the project can be opened from
// anywhere and still finds its profiles.
#pragma once

#include <filesystem>
#include <string>

#include "wing/project.h"

namespace filtrac::aile {

// The text for `file` in a project whose folder is `folder` (empty: no folder yet).
std::string PathInFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

// The file name an export of the project file `project` is offered: the project's name
// without its ".filtrac.toml" or ".toml", with `extension`. "wing.filtrac.toml" and "gcode"
// give "wing.gcode"; no project file yet ("") gives "aile.gcode".
std::string ExportName(const std::filesystem::path& project, const std::string& extension);

// The project saved into `folder`: its profile paths rewritten so that they still name the
// same files. Paths are kept as they are when the folder does not change.
wing::Project MovedTo(const wing::Project& project, const std::filesystem::path& folder);

// The parameters of a project with absolute profile paths, as the undo history keeps them:
// a later save into another folder does not change what they name.
wing::Project Snapshot(const wing::Project& project);

// A snapshot made the current project again: its values with the current project's folder
// and file text; a profile naming the same file as the current one keeps the current text.
wing::Project Restored(const wing::Project& snapshot, const wing::Project& current);

}  // namespace filtrac::aile
