// A G-code program as the sender streams it: each file line's block (what is sent), where the
// towers stand before and after it, its time by the program's own feeds, and whether the wire is
// hot while it runs. Line numbers are the file's, from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace filtrac::machine {

// The four tower coordinates in the program's axis order: left X, left Y, right X, right Y (mm).
using Towers = std::array<double, 4>;

// GRBL's line buffer holds 80 bytes with the newline.
constexpr int kMaxLineBytes = 80;
// The letters of the words GRBL reads that are not axes.
constexpr std::string_view kWordLetters = "FGIJKLMNPRST";
// Every axis letter the GRBL forks know, in the order their status reports give them.
constexpr std::string_view kAxisOrder = "XYZABCUVW";

// Kept compact (a program may hold a million lines): the block is a range of Program::text.
struct ProgramLine {
  int number = 0;               // the file's line, from 1
  std::uint32_t block_at = 0;   // where its block starts in Program::text
  std::uint8_t block_size = 0;  // its length (under kMaxLineBytes)
  bool placed = false;          // start is known: an absolute move of the four axes came before
  bool hot = false;             // the wire is on (M3 or M4 in effect) when the line begins
  Towers start{};      // where the towers stand when the line begins (work coordinates, mm)
  Towers end{};        // and where it leaves them
  double seconds = 0;  // its time by the program's feeds and dwells
};

// The modal state in effect when a line begins, to restore it before resuming there.
struct Modes {
  std::string units = "G21";      // G20 or G21
  std::string distance = "G90";   // G90 or G91
  std::string feed_mode = "G94";  // G93 or G94
  std::string feed;               // the last F value's text, empty before any
  std::string heat;               // "M3 S1000", "M3" or "M4 ...": the wire's command; empty off
  bool operator==(const Modes&) const = default;
};

struct Program {
  std::string axes;                // the four tower letters, left X, left Y, right X, right Y
  std::vector<ProgramLine> lines;  // one per file line
  std::string text;                // the blocks of every line, one after the other
  // The modes where they change: (line index, modes from that line on), by index, the first
  // at index 0. Most lines change none, so they are kept once per change, not once per line.
  std::vector<std::pair<int, Modes>> mode_changes;
  double preheat = 0;                // the dwell after the first M3, in seconds
  std::vector<double> done_seconds;  // the program time once line i is done
  double total_seconds() const { return done_seconds.empty() ? 0 : done_seconds.back(); }
  // The line's block: sent as is with a newline; comments and "%" removed; empty: not sent.
  std::string_view Block(const ProgramLine& line) const {
    return std::string_view(text).substr(line.block_at, line.block_size);
  }
  // The modes when line index `index` begins.
  const Modes& ModesAt(int index) const;
  // The bytes the program holds, its buffers' capacity included.
  std::size_t MemoryBytes() const;
};

// Reads a program. `axes` names the four tower letters; empty, they are the letters of the first
// move that names four axes, in the order written. Throws Error (French, naming the line)
// for a line too long to send, a letter GRBL does not read, a word without its number, or no
// four tower letters.
Program ReadProgram(std::string_view text, std::string axes = "");

// The first axis letter of the program that `controller_axes` lacks, or 0 when none.
char UnknownAxis(const Program& program, std::string_view controller_axes);

// The lines sent before line `number` (from 1) to resume there as if the program had run up to
// it: units, distance mode, feed mode and F, then the heat and the preheat dwell when the wire
// is on there, "M5" when it is off. "G21 G90 G94 F600.000", "M3 S1000", "G4 P5".
std::vector<std::string> ResumeLines(const Program& program, int number);

// Where a job stopped: the index of the line the towers stand on, searched back from line index
// `last_sent` over at most `depth` lines. `at_start` says whether they stand at its start
// (within 0.5 mm on each axis); otherwise they stand on its way. -1 when none matches.
struct StopPlace {
  int index = -1;
  bool at_start = false;
};
StopPlace LocateStop(const Program& program, int last_sent, const Towers& at, int depth = 64);

// Whether `at` is within 0.5 mm on each axis of `target`.
bool Near(const Towers& at, const Towers& target);

}  // namespace filtrac::machine
