// The project file: TOML with the sections [machine], [block], [root], [tip], [cut] and
// [gcode], one key per member of `Project` (same names; `feed` is "inverse-time" or
// "units-per-minute", `kerf_model` an array of [speed, kerf] pairs), and any number of
// `[[spar]]` tables, one per spar (`Project::spars`).
//
// Reading checks the file's form: a syntax error, an unknown key in one of these sections, a
// value of the wrong type, an unknown choice or two keys that exclude each other raise
// `Error` "<file>:<line>:<column>: <message>" at the value, e.g. "aile.toml:9:9: [cut]
// speed doit être un nombre"; a missing required key is reported at its section ("aile.toml:7:1:
// [root] profile manque"), or at the file when the section is missing ("aile.toml: section
// [tip] manquante"). Values out of their range read: they are the job's failures
// (validate.h), which `FailurePlace` finds in the file. Other top-level tables and keys are
// left alone, and kept by a save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "wing/failure.h"
#include "wing/project.h"
#include "wing/schema.h"
#include "wing/textfile.h"

namespace filtrac::wing {

// A project file holds at most 1 MiB, in lines of at most 256 KiB: far beyond any project's
// text, the longest kerf model the window takes included.
inline constexpr TextLimits kProjectLimits = {1u << 20, 256u << 10};

// Reads project text; `file_name` names it in messages and its folder becomes `folder`.
Project ParseProject(std::string_view text, const std::filesystem::path& file_name);

// Where a failure's key stands in the text the project was read from, as messages name it:
// "aile.toml:9:9" at the value, "aile.toml:7:1" at its section when the text lacks the key,
// "aile.toml" when it lacks both or the failure has no key.
std::string FailurePlace(const Project& project, const Failure& failure,
                         const std::filesystem::path& file);

// Reads a regular project file within `kProjectLimits`; one that cannot be read raises
// `Error` with `ReadTextFile`'s message ("<file>: Ne peut ouvrir le fichier", ...).
Project LoadProject(const std::filesystem::path& file);

// The project as TOML text. When the project was read from text (`source_text`), that text
// is kept: each key's value is replaced where it stands, comments, layout and unknown keys
// stay, keys that the text lacks are added at the end of their section (a missing section at
// the end), and optional keys the project no longer has are removed. Values equal to what is
// there are not rewritten. Without source text, a fresh file with a comment per key.
std::string ProjectText(const Project& project);

// A key's value as the file writes it ("1000", "\"XYZA\""); none when the key is left out
// (an optional number or a kerf model that the project lacks, a key out of force).
std::optional<std::string> KeyText(const Key& key, const Project& project);
// A spar's key as its `[[spar]]` table writes it.
std::optional<std::string> KeyText(const Key& key, const Spar& spar);
std::optional<std::string> KeyText(const Key& key, const Station& station);

// Writes `ProjectText` to `file` atomically (an existing file stays as it was on failure,
// raising `Error` "Ne peut créer le fichier <file>").
void SaveProject(const Project& project, const std::filesystem::path& file);

}  // namespace filtrac::wing
