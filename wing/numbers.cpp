#include "wing/numbers.h"

#include <charconv>
#include <cmath>

namespace filtrac::wing {

std::string FixedText(double v, int decimals) {
  if (!std::isfinite(v)) return ShortText(v);
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  std::string s(text, end.ptr);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string ShortText(double v) {
  if (std::isnan(v)) return "nan";
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v);
  return std::string(text, end.ptr);
}

}  // namespace filtrac::wing
