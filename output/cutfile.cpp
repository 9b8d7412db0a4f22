/*
 * Joins cut lines into one text and replaces a file with it, turning a failed replacement into an
 * exception. The working copy uses the same write but catches that exception and hands back its
 * message.
 */
#include "output/cutfile.h"

#include <system_error>

#include "files/filewriter.h"
#include "numbers/errors.h"

namespace filtrac {

namespace fs = std::filesystem;

std::string CutFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

void WriteCutFile(const fs::path& path, const std::vector<std::string>& lines) {
  if (!system::ReplaceFileContents(path, CutFileText(lines))) throw FileCreateError(path.string());
}

void WriteCutFile(const fs::path& path,
                  const std::function<bool(const system::PieceWriter& write)>& produce) {
  if (!system::ReplaceFileContents(path, produce)) throw FileCreateError(path.string());
}

std::optional<std::string> CopyToWorkingFile(const fs::path& path,
                                             const std::vector<std::string>& lines) {
  std::error_code error;
  // A bare name such as "out.cut" has an empty parent path, which is no directory, so nothing is
  // written.
  if (!fs::is_directory(path.parent_path(), error)) return std::nullopt;
  try {
    WriteCutFile(path, lines);
  } catch (const FileCreateError& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace filtrac
