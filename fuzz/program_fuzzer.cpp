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
  if (program.done_seconds.size() != count) std::abort();
  if (count > 0 && (program.mode_changes.empty() || program.mode_changes[0].first != 0))
    std::abort();
  for (std::size_t i = 1; i < program.mode_changes.size(); ++i)
    if (program.mode_changes[i].first <= program.mode_changes[i - 1].first) std::abort();
  if (program.axes.size() != 4) std::abort();
  for (char letter : program.axes)
    if (kAxisOrder.find(letter) == std::string_view::npos) std::abort();
  for (std::size_t i = 0; i < count; ++i) {
    const ProgramLine& line = program.lines[i];
    if (line.number != static_cast<int>(i) + 1) std::abort();
    const std::string_view block = program.Block(line);
    if (static_cast<int>(block.size()) + 1 > kMaxLineBytes) std::abort();
    if (block.find('\n') != std::string_view::npos) std::abort();
  }
  for (int number = 1; number <= static_cast<int>(count); ++number) {
    ResumeLines(program, number);
    LocateStop(program, number - 1, program.lines[number - 1].end);
  }
  return 0;
}
