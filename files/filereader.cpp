/*
 * Opens a path, then checks the file type on the open descriptor, so the file checked is the file
 * read. A failed open leaves fd_ at -1 and the state at kCannotOpen. A descriptor refused as not
 * regular stays open until the destructor, while Read returns -1.
 */
#include "files/filereader.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace filtrac::system {

namespace fs = std::filesystem;

#ifdef _WIN32

InputFile::InputFile(const fs::path& path) {
  fd_ = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  if (fd_ < 0) return;
  struct _stat64 st;
  state_ = _fstat64(fd_, &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG ? State::kOpen
                                                                         : State::kNotRegular;
}

InputFile::~InputFile() {
  if (fd_ >= 0) _close(fd_);
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
  if (state_ != State::kOpen) return -1;
  // Capped at 2^30 because _read returns an int; larger requests come back short.
  return _read(fd_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

#else

InputFile::InputFile(const fs::path& path) {
  // Not blocking, so that opening a FIFO does not wait for its writer.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return;
  struct stat st;
  state_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? State::kOpen : State::kNotRegular;
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
  if (state_ != State::kOpen) return -1;
  while (true) {
    const ssize_t n = read(fd_, buffer, size);
    // A signal arriving before any byte was read gives EINTR, so the read is retried.
    if (n >= 0 || errno != EINTR) return n;
  }
}

#endif

}  // namespace filtrac::system
