#include "files/filewriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filtrac::system {

namespace fs = std::filesystem;

namespace {

// A short name for a temporary file, random enough not to meet another one.
std::string TemporaryName() {
  static std::mt19937 random{std::random_device{}()};
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".filtrac-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name + ".tmp";
}

}  // namespace

#ifdef _WIN32

bool ReplaceFileContents(const fs::path& path,
                         const std::function<bool(const PieceWriter& write)>& produce) {
  std::error_code error;
  const fs::file_status old = fs::status(path, error);
  const bool exists = !error && fs::exists(old);
  if (exists && !fs::is_regular_file(old)) return false;
  if (exists && (old.permissions() & fs::perms::owner_write) == fs::perms::none) return false;
  fs::path temporary;
  std::FILE* f = nullptr;
  for (int attempt = 0; attempt < 100 && f == nullptr; ++attempt) {
    temporary = path.parent_path() / TemporaryName();
    f = _wfopen(temporary.c_str(), L"wbx");
    if (f == nullptr && errno != EEXIST) return false;
  }
  if (f == nullptr) return false;
  bool done = false;
  try {
    done = produce([f](std::string_view piece) {
      return std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
    });
  } catch (...) {
    std::fclose(f);
    fs::remove(temporary, error);
    throw;
  }
  done = done && std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
  done = std::fclose(f) == 0 && done;
  if (done) fs::rename(temporary, path, error);
  if (done && !error) return true;
  fs::remove(temporary, error);
  return false;
}

void SetBinaryStdout() {
  _setmode(_fileno(stdout), _O_BINARY);
}

#else

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file that `path` names once symbolic links are followed (it may not exist yet), or
// an empty path for a loop of links.
fs::path FinalName(fs::path path) {
  for (int links = 0; links < 40; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

// Hands `produce` a writer of the open file; the file is closed whatever happens.
bool Produce(int fd, const std::function<bool(const PieceWriter& write)>& produce) {
  try {
    return produce([fd](std::string_view piece) { return WriteAll(fd, piece); });
  } catch (...) {
    close(fd);
    throw;
  }
}

// Writes a device, a FIFO or a terminal as it is.
bool WriteInPlace(const fs::path& path,
                  const std::function<bool(const PieceWriter& write)>& produce) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = Produce(fd, produce);
  return close(fd) == 0 && written;
}

// Creates the temporary file in the open folder `dir`. A replacement starts with the old
// file's owner bits only, and gets its group and other bits once its group is the old one.
int CreateTemporary(int dir, const struct stat* old, std::string& name) {
  const mode_t mode = old != nullptr ? old->st_mode & 0700 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName();
    const int fd = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the new file the old one's owner and group where the user may, then its permission
// bits without set-user-id and set-group-id.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return fchmod(fd, old.st_mode & 0777) == 0;
}

}  // namespace

bool ReplaceFileContents(const fs::path& path,
                         const std::function<bool(const PieceWriter& write)>& produce) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return !S_ISDIR(st.st_mode) && WriteInPlace(path, produce);
  }
  const fs::path target = FinalName(path);
  if (target.empty() || !target.has_filename()) return false;
  // Everything below is relative to the folder, so a path near the system's length limit
  // gets no longer for the temporary name.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  struct stat old;
  const bool exists = fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  bool done = !exists || (S_ISREG(old.st_mode) && (old.st_mode & 0222) != 0 &&
                          faccessat(dir, name.c_str(), W_OK, AT_EACCESS) == 0);
  std::string temporary;
  const int fd = done ? CreateTemporary(dir, exists ? &old : nullptr, temporary) : -1;
  if (fd >= 0) {
    try {
      done = (!exists || KeepOwnerAndMode(fd, old)) && Produce(fd, produce) && fsync(fd) == 0;
    } catch (...) {
      unlinkat(dir, temporary.c_str(), 0);
      close(dir);
      throw;
    }
    done = close(fd) == 0 && done;
    done = done && renameat(dir, temporary.c_str(), dir, name.c_str()) == 0;
    if (done) {
      fsync(dir);  // the rename itself reaches the disk
    } else {
      unlinkat(dir, temporary.c_str(), 0);
    }
  } else {
    done = false;
  }
  close(dir);
  return done;
}

void SetBinaryStdout() {}

#endif

bool ReplaceFileContents(const fs::path& path, std::string_view bytes) {
  return ReplaceFileContents(path, [bytes](const PieceWriter& write) { return write(bytes); });
}

}  // namespace filtrac::system
