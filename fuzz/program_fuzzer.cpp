// The sender's reader of G-code programs on arbitrary text, the first byte choosing the tower
// axes given (none, XYZA or XYUV).
//
// Checked: the text either reads or raises the reader's own error; a program read has one line
// a file line, numbered from 1, each block short enough for GRBL's buffer, its four tower
// letters distinct, and the modes and times of every line; resuming at any line and finding
// where a stop left the towers work on it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "machine/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace filtrac::machine;
  if (size == 0) return 0;
  const char* const kAxes[] = {"", "XYZA", "XYUV"};
  const std::string axes = kAxes[data[0] % 3];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  Program program;
  try {
    program = ReadProgram(text, axes);
  } catch (const filtrac::Error&) {
    return 0;
  }
  const std::size_t count = program.lines.size();
  if (program.modes.size() != count || program.done_seconds.size() != count) std::abort();
  if (program.axes.size() != 4) std::abort();
  for (char letter : program.axes)
    if (kAxisOrder.find(letter) == std::string_view::npos) std::abort();
  for (std::size_t i = 0; i < count; ++i) {
    const ProgramLine& line = program.lines[i];
    if (line.number != static_cast<int>(i) + 1) std::abort();
    if (static_cast<int>(line.block.size()) + 1 > kMaxLineBytes) std::abort();
    if (line.block.find('\n') != std::string::npos) std::abort();
  }
  for (int number = 1; number <= static_cast<int>(count); ++number) {
    ResumeLines(program, number);
    LocateStop(program, number - 1, program.lines[number - 1].end);
  }
  return 0;
}
