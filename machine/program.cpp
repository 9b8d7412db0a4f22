/*
 * Reads G-code text into a Program, then answers where a job stopped and how to resume it.
 * ReadProgram first cuts and checks every line and settles the four axes, then replays the blocks
 * to follow modes, positions and times, and last times the rapids, which need the fastest feed of
 * the whole program. ResumeLines rebuilds the modal state from what the replay recorded, and
 * LocateStop compares a position with the recorded start and end of each line. Index i into the
 * lines is file line i + 1.
 */
#include "machine/program.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "errors/error.h"

namespace filtrac::machine {

namespace {

std::string LineText(int number) {
  return "ligne " + std::to_string(number) + " : ";
}

// The block GRBL would read: the text without its comments, "(...)" and "; ...", trimmed; a
// "%" line (a tape mark GRBL does not read) is empty.
std::string Block(std::string_view text) {
  // The depth is raised before a character is kept and lowered after, so both parentheses go with
  // the comment: "(a(b)c)X1" leaves "X1". An unclosed "(" drops the rest of the line. A stray ")"
  // is kept, and Words then refuses it.
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '\r') continue;
    // Inside parentheses a semicolon is part of the comment and does not end the line.
    if (depth == 0 && c == ';') break;
    if (c == '(') ++depth;
    if (depth == 0) out += c;
    if (c == ')' && depth > 0) --depth;
  }
  const auto first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  out = out.substr(first, out.find_last_not_of(" \t") - first + 1);
  return out == "%" ? "" : out;
}

// `text` is a view into the block given to Words, so a Word must not outlive that block.
struct Word {
  char letter;
  double value;
  std::string_view text;  // the number as written
};

// Splits a block into letter and number pairs, spaces optional: "g1X-2.5" gives G 1 and X -2.5.
// Letters come out in upper case, which the comparisons in ReadProgram rely on.
std::vector<Word> Words(std::string_view block, int number) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < block.size()) {
    const char c = block[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kWordLetters.find(letter) == std::string_view::npos &&
        kAxisOrder.find(letter) == std::string_view::npos)
      throw Error(LineText(number) + "« " + std::string(1, c) +
                  " » n'est pas une lettre que GRBL lit");
    ++i;
    while (i < block.size() && block[i] == ' ') ++i;
    size_t end = i;
    while (end < block.size() && (std::isdigit(static_cast<unsigned char>(block[end])) ||
                                  block[end] == '.' || block[end] == '-' || block[end] == '+'))
      ++end;
    const std::string_view text = block.substr(i, end - i);
    double value = 0;
    // from_chars does not accept a leading plus sign, so it is skipped.
    const char* from = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(from, text.data() + text.size(), value);
    // The whole run must be used up: "1-2" parses as 1 but stops early, and is refused.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
      throw Error(LineText(number) + "nombre attendu après « " + std::string(1, letter) + " »");
    words.push_back({letter, value, text});
    i = end;
  }
  return words;
}

// The four tower letters of a move naming four axes, in the order written; empty for another.
std::string AxesOfMove(const std::vector<Word>& words) {
  // A repeated letter is taken once, and letters after the fourth are ignored.
  std::string axes;
  for (const Word& w : words)
    if (kAxisOrder.find(w.letter) != std::string_view::npos &&
        axes.find(w.letter) == std::string::npos)
      axes += w.letter;
  return axes.size() >= 4 ? axes.substr(0, 4) : "";
}

std::string Fixed3(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  // A tiny negative value such as -0.0001 rounds to "-0.000"; the sign is dropped.
  return text == "-0.000" ? "0.000" : text;
}

}  // namespace

Program ReadProgram(std::string_view text, std::string axes) {
  Program program;
  // Words gives upper-case letters, so the caller's axes must match them.
  std::transform(axes.begin(), axes.end(), axes.begin(), ::toupper);
  std::string first_move_axes;
  // Sized once: growing by doubling would hold the old and the new buffers at once.
  program.lines.reserve(std::count(text.begin(), text.end(), '\n') + 1);
  // Blocks are never longer than their raw lines, so this holds them all without growing.
  program.text.reserve(text.size());
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // A final newline adds no line: "G21\n" is one line, and so is "G21".
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ProgramLine line;
    line.number = ++number;
    const std::string block = Block(raw);
    // The newline counts, so a block has at most 79 bytes, which also lets its size fit the 8-bit
    // field below.
    if (static_cast<int>(block.size()) + 1 > kMaxLineBytes)
      throw Error(LineText(number) + std::to_string(block.size() + 1) +
                  " octets avec le saut de ligne, plus que les " + std::to_string(kMaxLineBytes) +
                  " qu'une ligne de GRBL reçoit");
    // Reading the words here reports a bad one with its line before any position is worked out.
    const std::vector<Word> words = Words(block, number);
    if (axes.empty() && first_move_axes.empty()) first_move_axes = AxesOfMove(words);
    if (program.text.size() + block.size() > std::numeric_limits<std::uint32_t>::max())
      throw Error(LineText(number) + "le programme dépasse les 4 Gio qu'il peut contenir");
    line.block_at = static_cast<std::uint32_t>(program.text.size());
    line.block_size = static_cast<std::uint8_t>(block.size());
    program.text += block;
    program.lines.push_back(line);
  }
  if (axes.empty()) axes = first_move_axes;
  // A letter's place in `axes` is its index in Towers, so a repeat such as "XYXZ" would leave a
  // tower without a coordinate.
  const bool sound = axes.size() == 4 && std::all_of(axes.begin(), axes.end(), [&](char c) {
                       return kAxisOrder.find(c) != std::string_view::npos &&
                              std::count(axes.begin(), axes.end(), c) == 1;
                     });
  if (!sound)
    throw Error(axes.empty() ? "aucun déplacement ne nomme les quatre axes des tours "
                               "(l'option --axes les donne)"
                             : "axes « " + axes +
                                   " » : il faut quatre lettres distinctes "
                                   "parmi " +
                                   std::string(kAxisOrder));
  program.axes = axes;

  // Second pass: modes, positions and times. G0 moves are timed at the fastest cutting speed.
  Modes modes;
  std::string motion = "G0";
  std::string spindle;  // "M3", "M4" or empty
  std::string speed;
  Towers at{};
  // Set per axis by an absolute coordinate and never cleared, so once a line is placed all later
  // ones are too.
  std::array<bool, 4> known{};
  bool after_m3 = false, preheat_found = false;
  std::vector<double> rapid_lengths(program.lines.size(), 0);
  double fastest = 0;  // mm/s
  for (size_t i = 0; i < program.lines.size(); ++i) {
    ProgramLine& line = program.lines[i];
    // Compared before the line's own words are read, so a change made on line index 4 is recorded
    // at index 5. The first pass always adds the entry at index 0, which ModesAt needs.
    if (program.mode_changes.empty() || !(program.mode_changes.back().second == modes))
      program.mode_changes.emplace_back(static_cast<int>(i), modes);
    line.start = at;
    line.placed = std::all_of(known.begin(), known.end(), [](bool k) { return k; });
    line.hot = !spindle.empty();
    std::optional<double> dwell;
    bool has_axis = false;
    const double unit = modes.units == "G20" ? 25.4 : 1;
    Towers target = at;
    for (const Word& w : Words(program.Block(line), line.number)) {
      if (w.letter == 'G') {
        const double g = w.value;
        if (g == 0 || g == 1 || g == 2 || g == 3) motion = "G" + std::to_string(int(g));
        if (g == 20 || g == 21) modes.units = g == 20 ? "G20" : "G21";
        if (g == 90 || g == 91) modes.distance = g == 90 ? "G90" : "G91";
        if (g == 93 || g == 94) modes.feed_mode = g == 93 ? "G93" : "G94";
        // A P word is taken as the dwell's seconds only once G4 has been seen on the line.
        if (g == 4) dwell = 0;
      } else if (w.letter == 'M') {
        if (w.value == 3 || w.value == 4) spindle = w.value == 3 ? "M3" : "M4";
        if (w.value == 5 || w.value == 2 || w.value == 30) spindle.clear();
      } else if (w.letter == 'F') {
        // Kept as written, so that ResumeLines sends the same digits.
        modes.feed = w.text;
      } else if (w.letter == 'S') {
        speed = w.text;
      } else if (w.letter == 'P' && dwell) {
        dwell = w.value;
      } else if (const size_t axis = axes.find(w.letter); axis != std::string::npos) {
        has_axis = true;
        const double v = w.value * unit;
        target[axis] = modes.distance == "G91" ? at[axis] + v : v;
        if (modes.distance == "G90") known[axis] = true;
      }
    }
    // The speed outlives an M5, so a later M3 without S still records the last one.
    modes.heat = spindle.empty() ? "" : speed.empty() ? spindle : spindle + " S" + speed;
    if (!spindle.empty()) after_m3 = true;
    if (dwell && after_m3 && !preheat_found) {
      program.preheat = *dwell;
      preheat_found = true;
    }
    double length = 0;
    for (int a = 0; a < 4; ++a) length += (target[a] - at[a]) * (target[a] - at[a]);
    length = std::sqrt(length);
    if (dwell) {
      // A dwell's time takes precedence over any move on the line.
      line.seconds = *dwell;
    } else if (has_axis && motion == "G0") {
      rapid_lengths[i] = length;
    } else if (has_axis && !modes.feed.empty()) {
      const double f = std::strtod(modes.feed.c_str(), nullptr);
      // Under G93 the time is 60 / F whatever the length, so F30 is 2 s. Under G94, 100 mm at F600
      // takes 60 * 100 / 600 = 10 s. Zero F is left out to avoid dividing by it.
      if (f > 0) line.seconds = modes.feed_mode == "G93" ? 60 / f : 60 * length / (f * unit);
      if (line.seconds > 0) fastest = std::max(fastest, length / line.seconds);
    }
    if (modes.feed_mode == "G93") modes.feed.clear();  // inverse time: F is given on every move
    line.end = target;
    at = target;
  }
  double done = 0;
  program.done_seconds.reserve(program.lines.size());
  for (size_t i = 0; i < program.lines.size(); ++i) {
    // A 50 mm rapid with a fastest cut of 10 mm/s counts 5 s. With no timed cut, rapids stay at 0
    // s.
    if (rapid_lengths[i] > 0 && fastest > 0) program.lines[i].seconds = rapid_lengths[i] / fastest;
    done += program.lines[i].seconds;
    program.done_seconds.push_back(done);
  }
  program.mode_changes.shrink_to_fit();
  return program;
}

const Modes& Program::ModesAt(int index) const {
  if (index < 0 || index >= static_cast<int>(lines.size()))
    throw std::out_of_range("Program::ModesAt");
  // Finds the first change after `index` and steps back one: with changes at 0, 5 and 9, index 7
  // gets the modes from 5. The entry at 0 guarantees there is one to step back to.
  const auto after = std::upper_bound(mode_changes.begin(), mode_changes.end(), index,
                                      [](int i, const auto& change) { return i < change.first; });
  return std::prev(after)->second;
}

std::size_t Program::MemoryBytes() const {
  std::size_t bytes =
      sizeof(Program) + axes.capacity() + text.capacity() + lines.capacity() * sizeof(ProgramLine) +
      done_seconds.capacity() * sizeof(double) + mode_changes.capacity() * sizeof(mode_changes[0]);
  for (const auto& [index, m] : mode_changes)
    bytes += m.units.capacity() + m.distance.capacity() + m.feed_mode.capacity() +
             m.feed.capacity() + m.heat.capacity();
  return bytes;
}

// Case matters: program axes are in upper case, so the controller's must be too. "XYZA" against
// "XYZ" gives 'A'.
char UnknownAxis(const Program& program, std::string_view controller_axes) {
  for (char c : program.axes)
    if (controller_axes.find(c) == std::string_view::npos) return c;
  return 0;
}

std::vector<std::string> ResumeLines(const Program& program, int number) {
  // A number below 1 or past the last line makes ModesAt throw. None of the lines built here moves
  // the towers.
  const Modes& m = program.ModesAt(number - 1);
  std::string setup = m.units + " " + m.distance + " " + m.feed_mode;
  if (!m.feed.empty()) setup += " F" + m.feed;
  std::vector<std::string> lines{setup};
  if (m.heat.empty()) {
    lines.push_back("M5");
  } else {
    lines.push_back(m.heat);
    // The dwell follows the heat command so the wire warms before the program goes on.
    if (program.preheat > 0) lines.push_back("G4 P" + Fixed3(program.preheat));
  }
  return lines;
}

bool Near(const Towers& at, const Towers& target) {
  // The negated test makes a NaN coordinate fail, and the 1e-9 absorbs rounding at exactly 0.5 mm.
  for (int a = 0; a < 4; ++a)
    if (!(std::abs(at[a] - target[a]) <= 0.5 + 1e-9)) return false;
  return true;
}

StopPlace LocateStop(const Program& program, int last_sent, const Towers& at, int depth) {
  const int last = std::min(last_sent, static_cast<int>(program.lines.size()) - 1);
  for (int i = last; i >= 0 && i >= last - depth; --i) {
    const ProgramLine& line = program.lines[i];
    // Earlier lines have no known start either, so the search ends.
    if (!line.placed) break;
    // Standing at the end of a line means the next one is where to resume, but only if that next
    // line was sent.
    if (Near(at, line.end) && i + 1 < static_cast<int>(program.lines.size()) && i < last_sent)
      return {i + 1, true};
    // The nearest point of the line's way, then the per-axis test.
    double along = 0, squared = 0;
    for (int a = 0; a < 4; ++a) {
      along += (at[a] - line.start[a]) * (line.end[a] - line.start[a]);
      squared += (line.end[a] - line.start[a]) * (line.end[a] - line.start[a]);
    }
    // Projects the position on the line: from 0 to 10 on one axis, standing at 4 gives t = 0.4.
    // The clamp keeps the point between the ends, and a line without movement uses its start.
    const double t = squared > 0 ? std::clamp(along / squared, 0.0, 1.0) : 0;
    Towers nearest;
    for (int a = 0; a < 4; ++a) nearest[a] = line.start[a] + t * (line.end[a] - line.start[a]);
    if (Near(at, nearest)) return {i, Near(at, line.start)};
  }
  return {};
}

}  // namespace filtrac::machine
