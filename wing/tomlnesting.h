// How deep a TOML text nests, found before the TOML library builds it: its parser and its
// tables nest on the stack, so a name of 50,000 parts ("[a.a.a...]" or "a.a.a... = 1") would
// overflow the stack.
//
// A value's depth is the number of parts of its table's name and of its own dotted key, plus
// one for each array or inline table around it: in "[cut]\nkerf_model = [[4, 1]]" the numbers
// are at depth 4. Once the text has `[[...]]` headers, a part of a name may be an array of
// tables, whose tables are a level deeper: a name counts a level more for each part, up to the
// number of such headers so far (`[[a.b]]` after `[[a]]` counts 4).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace filtrac::wing {

// Deeper than any project; the TOML library itself allows 256 nested arrays and inline tables.
inline constexpr int kMaxTomlDepth = 100;

struct TextPosition {
  std::size_t line;    // from 1
  std::size_t column;  // from 1, in characters
};

// Where the text first goes deeper than `limit`: the start of the name, key or value that
// does; nothing when it stays within it. Text that is not TOML is read as far as it can be and
// left for the TOML parser to refuse.
std::optional<TextPosition> TooDeepAt(std::string_view text, int limit = kMaxTomlDepth);

}  // namespace filtrac::wing
