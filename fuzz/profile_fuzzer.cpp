// The wing engine's profile reader on arbitrary text.
//
// Checked: the text either reads, as a closed loop of at least three points with its leading
// edge inside it and every coordinate a number within `kFarthestCoordinate`, or raises the
// reader's own error; nothing else.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "errors/error.h"
#include "wing/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  filtrac::wing::Profile profile;
  try {
    profile = filtrac::wing::ParseProfile(text, "fuzz.dat");
  } catch (const filtrac::Error&) {
    return 0;
  }
  const auto& points = profile.points;
  if (points.size() < 3) std::abort();
  if (profile.leading_edge <= 0 || static_cast<std::size_t>(profile.leading_edge) >= points.size())
    std::abort();
  for (const auto& p : points) {
    if (!(std::abs(p.x) <= filtrac::wing::kFarthestCoordinate) ||
        !(std::abs(p.y) <= filtrac::wing::kFarthestCoordinate))
      std::abort();
  }
  return 0;
}
