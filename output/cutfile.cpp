#include "output/cutfile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "editor/errors.h"
#include "editor/system.h"

namespace filtrac {

namespace fs = std::filesystem;

std::string CutFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

namespace {

// A new file beside `path`, opened exclusively so no other file is ever overwritten.
std::FILE* CreateTemporary(const fs::path& path, fs::path& temporary) {
  static std::mt19937 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path;
    temporary += "." + std::to_string(random() % 1000000) + ".tmp";
    if (std::FILE* f = std::fopen(temporary.string().c_str(), "wbx")) return f;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

}  // namespace

void WriteCutFile(const fs::path& path, const std::vector<std::string>& lines) {
  const std::string text = CutFileText(lines);
  fs::path temporary;
  std::FILE* f = CreateTemporary(path, temporary);
  if (f == nullptr) throw FileCreateError(path.string());
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool synced = written && system::SyncFile(f);
  const bool closed = std::fclose(f) == 0;
  std::error_code error;
  if (written && synced && closed) {
    // Keep the permissions of the file being replaced.
    const fs::file_status old = fs::status(path, error);
    if (!error && fs::is_regular_file(old)) fs::permissions(temporary, old.permissions(), error);
    error.clear();
    fs::rename(temporary, path, error);
    if (!error) return;
  }
  fs::remove(temporary, error);
  throw FileCreateError(path.string());
}

std::optional<std::string> CopyToWorkingFile(const fs::path& path,
                                             const std::vector<std::string>& lines) {
  std::error_code error;
  if (!fs::is_directory(path.parent_path(), error)) return std::nullopt;
  try {
    WriteCutFile(path, lines);
  } catch (const FileCreateError& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace filtrac
