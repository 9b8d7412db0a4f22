#include "files/filewriter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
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

// The temporary files being written, for the handler of the signals that end the program: a
// slot's folder and name are set before it is armed, so the handler reads only what is whole.
struct PendingTemporary {
  std::atomic<bool> taken{false};
  std::atomic<bool> armed{false};
  int dir = -1;
  char name[32] = {};
};
PendingTemporary pending[16];
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the temporaries (unlinkat is async-signal-safe), then ends the program by the
// signal's default action: the signal is raised again and arrives once the handler returns.
extern "C" void RemoveTemporariesAndEnd(int signal) {
  const int saved_errno = errno;
  for (PendingTemporary& p : pending)
    if (p.armed.load()) unlinkat(p.dir, p.name, 0);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
  errno = saved_errno;
}

// Takes over the ending signals that are left to their default action; a program that
// ignores or handles one keeps its choice.
void HandleEndingSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const int signal : kEndingSignals) {
      struct sigaction old {};
      if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
      struct sigaction action {};
      action.sa_handler = RemoveTemporariesAndEnd;
      sigemptyset(&action.sa_mask);
      for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
      sigaction(signal, &action, nullptr);
    }
  });
}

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

// Creates the temporary file as CreateTemporary does and holds its name for the signal
// handler until the guard goes. The signals wait while the file is made and its slot set, so
// none can come between.
class TemporaryGuard {
 public:
  TemporaryGuard() = default;
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;
  ~TemporaryGuard() {
    if (slot_ == nullptr) return;
    slot_->armed.store(false);
    slot_->taken.store(false);
  }

  int Create(int dir, const struct stat* old, std::string& name) {
    HandleEndingSignals();
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &previous);
    const int fd = CreateTemporary(dir, old, name);
    if (fd >= 0) Hold(dir, name);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return fd;
  }

 private:
  void Hold(int dir, const std::string& name) {
    for (PendingTemporary& p : pending) {
      bool free = false;
      if (name.size() < sizeof p.name && p.taken.compare_exchange_strong(free, true)) {
        p.dir = dir;
        std::memcpy(p.name, name.c_str(), name.size() + 1);
        p.armed.store(true);
        slot_ = &p;
        return;
      }
    }
  }

  PendingTemporary* slot_ = nullptr;
};

// Writes a temporary file beside `name` in the open folder `dir` and renames it over `name`;
// `old` is the file replaced, if any.
bool WriteAndRename(int dir, const std::string& name, const struct stat* old,
                    const std::function<bool(const PieceWriter& write)>& produce) {
  std::string temporary;
  TemporaryGuard guard;
  const int fd = guard.Create(dir, old, temporary);
  if (fd < 0) return false;
  bool done = false;
  try {
    done = (old == nullptr || KeepOwnerAndMode(fd, *old)) && Produce(fd, produce) && fsync(fd) == 0;
  } catch (...) {
    unlinkat(dir, temporary.c_str(), 0);
    throw;
  }
  done = close(fd) == 0 && done;
  done = done && renameat(dir, temporary.c_str(), dir, name.c_str()) == 0;
  if (done) {
    fsync(dir);  // the rename itself reaches the disk
  } else {
    unlinkat(dir, temporary.c_str(), 0);
  }
  return done;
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
  try {
    done = done && WriteAndRename(dir, name, exists ? &old : nullptr, produce);
  } catch (...) {
    close(dir);
    throw;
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
