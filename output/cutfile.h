// Writing ".cut" text to files.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/filewriter.h"

namespace filtrac {

// The file's bytes: every line followed by CR LF, in order, nothing else.
std::string CutFileText(const std::vector<std::string>& lines);

// Makes the lines the contents of `path` by `system::ReplaceFileContents`: atomically, so a
// failed write leaves an existing file as it was, through symbolic links, keeping owner and
// permissions. A file that cannot be written raises `FileCreateError` naming `path`.
void WriteCutFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// The same with the bytes made piece by piece by `produce` (see
// `system::ReplaceFileContents`), so a long text need not be in memory at once.
void WriteCutFile(const std::filesystem::path& path,
                  const std::function<bool(const system::PieceWriter& write)>& produce);

// The working copy that every cut-data generation leaves: skipped silently when its folder
// does not exist; otherwise written, and a failure is returned as the error message
// ("Ne peut créer le fichier ...") for the caller to show without stopping its command.
std::optional<std::string> CopyToWorkingFile(const std::filesystem::path& path,
                                             const std::vector<std::string>& lines);

}  // namespace filtrac
