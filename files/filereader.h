// Reading files that have an end: the one place where opening a file to read differs between
// operating systems.
#pragma once

#include <cstddef>
#include <filesystem>

namespace filtrac::system {

// A file opened for reading only when it is a regular file, symbolic links followed. A
// device, a FIFO, a socket or a folder is refused at once, without waiting for a FIFO's
// writer: /dev/zero or /dev/urandom would never end, a FIFO could block for ever.
class InputFile {
 public:
  enum class State { kOpen, kCannotOpen, kNotRegular };
  explicit InputFile(const std::filesystem::path& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  State state() const { return state_; }
  // Reads up to `size` bytes into `buffer`: how many, 0 at the end, -1 on a read error.
  std::ptrdiff_t Read(char* buffer, std::size_t size);

 private:
  State state_ = State::kCannotOpen;
  int fd_ = -1;
};

}  // namespace filtrac::system
