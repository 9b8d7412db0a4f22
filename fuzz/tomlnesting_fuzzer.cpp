// How deep a TOML text nests, against what the TOML library builds of it.
//
// Checked: whenever the library reads the text, its deepest node lies no deeper than the depth
// TooDeepAt finds: the text is deeper than any limit below that node's depth. So no text the
// library would nest deeper than the limit passes the check that guards it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <toml++/toml.h>

#include "wing/tomlnesting.h"

namespace {

// How many tables and arrays lie above the deepest node inside `node`, `node` included.
int Height(const toml::node& node) {
  int below = -1;
  if (const toml::table* table = node.as_table()) {
    for (const auto& [key, value] : *table) below = std::max(below, Height(value));
  } else if (const toml::array* array = node.as_array()) {
    for (const toml::node& value : *array) below = std::max(below, Height(value));
  } else {
    return 0;
  }
  return below + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Within the library's own limit of nested values, so the tree can be walked.
  if (filtrac::wing::TooDeepAt(text, 200)) return 0;
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error&) {
    return 0;
  }
  const int height = Height(root);
  if (height >= 1 && !filtrac::wing::TooDeepAt(text, height - 1)) std::abort();
  return 0;
}
