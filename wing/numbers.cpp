#include "wing/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "wing/geometry.h"

namespace filtrac::wing {

std::string FixedText(double v, int decimals) {
  std::string s;
  AppendFixedText(s, v, decimals);
  return s;
}

namespace {

// AppendFixedText for up to 3 decimals by whole-number arithmetic, several times faster than
// std::to_chars and with the same text: v times 10^3 needs at most 53 + 10 bits, so a long
// double's 64-bit mantissa holds it exactly, and its rounding to a whole number (ties to even,
// as the exact decimal expansion rounds) is that of the expansion. False for more decimals,
// or a value not finite or beyond 2^62 once scaled.
bool AppendFewDecimals(std::string& out, double v, int decimals) {
  static_assert(std::numeric_limits<long double>::digits >= 64);
  static constexpr unsigned long long kUnit[] = {1, 10, 100, 1000};
  if (decimals < 0 || decimals > 3) return false;
  const long double scaled = std::fabs(static_cast<long double>(v)) * kUnit[decimals];
  if (!(scaled < 0x1p62L)) return false;
  auto whole = static_cast<unsigned long long>(scaled);
  const long double rest = scaled - static_cast<long double>(whole);  // exact
  if (rest > 0.5L || (rest == 0.5L && whole % 2 == 1)) ++whole;
  if (v < 0 && whole > 0) out += '-';  // a value that rounds to zero loses its sign
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, whole / kUnit[decimals]).ptr;
  if (decimals > 0) {
    *end++ = '.';
    unsigned long long fraction = whole % kUnit[decimals];
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
      end[i] = static_cast<char>('0' + fraction % 10);
    end += decimals;
  }
  out.append(text, end);
  return true;
}

}  // namespace

void AppendFixedText(std::string& out, double v, int decimals) {
  if (AppendFewDecimals(out, v, decimals)) return;
  if (!std::isfinite(v)) {
    out += ShortText(v);
    return;
  }
  char text[400];
  const char* begin = text;
  const char* end =
      std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
  // A negative value that rounds to zero loses its sign.
  if (*begin == '-' && std::all_of(begin + 1, end, [](char c) { return c == '0' || c == '.'; }))
    ++begin;
  out.append(begin, end);
}

std::string MessageNumber(double v) {
  if (std::abs(v) <= kFarthestCoordinate) return FixedText(v, 3);
  const std::string bound = FixedText(kFarthestCoordinate, 0);
  return v < 0 ? "moins de -" + bound : "plus de " + bound;
}

std::string ShortText(double v) {
  if (std::isnan(v)) return "nan";
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, v);
  return std::string(text, end.ptr);
}

}  // namespace filtrac::wing
