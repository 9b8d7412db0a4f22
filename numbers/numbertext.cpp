#include "numbers/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "numbers/digits.h"
#include "numbers/errors.h"

namespace filtrac {

namespace {

constexpr std::uint64_t kTenTo[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The text of a value below 1e9 from its kept units; nothing when the kept digits carried
// into 1e9, which takes the exponent form.
std::optional<std::string> FixedText(const KeptUnits& u, char separator) {
  const std::uint64_t whole = u.units / kTenTo[u.decimals];
  if (whole >= 1000000000) return std::nullopt;
  char text[24];
  char* p = text;
  if (u.negative) *p++ = '-';
  p = std::to_chars(p, text + sizeof text, whole).ptr;
  *p++ = separator;
  std::uint64_t decimals = (u.units % kTenTo[u.decimals]) * kTenTo[6 - u.decimals];
  for (int i = 5; i >= 0; --i) {
    p[i] = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  return std::string(text, p + 6);
}

}  // namespace

std::string RealToText(const NumberFormat& format, Real v) {
  const char separator = format.decimalSeparator;
  if (const auto units = KeptDigitsAsUnits(v)) {
    if (auto text = FixedText(*units, separator)) return std::move(*text);
  }
  const DecimalDigits d = KeptDigits(v);
  std::string text = d.negative ? "-" : "";
  if (d.digits.empty()) return text + '0' + separator + "000000";

  const int e = d.exponent;
  if (e > 9) {
    text += d.digits[0];
    if (d.digits.size() > 1) text += separator + d.digits.substr(1);
    return text + 'E' + std::to_string(e - 1);
  }

  // Integer part: the first e kept digits, zeros beyond them.
  const std::size_t used = e > 0 ? static_cast<std::size_t>(e) : 0;
  if (used == 0) {
    text += '0';
  } else {
    text += d.digits.substr(0, used);
    text.append(used - std::min(used, d.digits.size()), '0');
  }
  text += separator;
  std::string decimals(e < 0 ? static_cast<std::size_t>(-e) : 0, '0');
  if (d.digits.size() > used) decimals += d.digits.substr(used);
  decimals.resize(6, '0');
  return text + decimals;
}

std::string IntegerText(int n) {
  return std::to_string(n);
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// 10^0 .. 10^27: 5^27 < 2^64, so each is exact in extended precision.
constexpr long double kExactPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                             1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                             1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                             1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The digits of a read number: the significand's digits (leading zeros dropped) and the
// power of ten of its last digit, so that the value is digits x 10^scale.
struct ReadNumber {
  std::string_view digits;
  std::uint64_t significand = 0;  // the digits' value when there are at most 19
  long scale = 0;
};

// digits x 10^scale correctly rounded to extended precision. A significand below 10^19 and
// a power of ten up to 10^27 are both exact, so one multiply or divide rounds correctly;
// anything else goes to the library's exact conversion. Beyond the extended range the text
// is refused; below it the value reads 0.
long double DecimalValue(const ReadNumber& r, const std::string& text) {
  if (r.digits.size() <= 19 && r.scale >= -27 && r.scale <= 27) {
    const auto significand = static_cast<long double>(r.significand);
    return r.scale >= 0 ? significand * kExactPowersOfTen[r.scale]
                        : significand / kExactPowersOfTen[-r.scale];
  }
  char normal[kMaxFieldLength + 32];
  char* end = std::copy(r.digits.begin(), r.digits.end(), normal);
  *end++ = 'e';
  end = std::to_chars(end, normal + sizeof normal, r.scale).ptr;
  long double value = 0;
  const auto result = std::from_chars(normal, end, value);
  const long magnitude = static_cast<long>(r.digits.size()) + r.scale;
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) throw ConversionError(text);
    return 0;
  }
  if (result.ec != std::errc() || !std::isfinite(value)) throw ConversionError(text);
  return value;
}

}  // namespace

Real ParseField(const NumberFormat& format, const std::string& text) {
  if (text.size() > kMaxFieldLength) throw ConversionError(text);
  const char separator = format.decimalSeparator;
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skip_digits = [&] {
    while (i < n && IsDigit(text[i])) ++i;
  };

  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t whole_begin = i;
  skip_digits();
  const std::size_t whole_end = i;
  bool has_separator = false;
  std::size_t fraction_begin = i, fraction_end = i;
  if (i < n && text[i] == separator) {
    has_separator = true;
    fraction_begin = ++i;
    skip_digits();
    fraction_end = i;
  }
  if (whole_begin == whole_end && !has_separator) throw ConversionError(text);

  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    // Saturate: far beyond any extended-precision exponent either way.
    for (; i < n && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000L);
    }
    if (exponent_negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) throw ConversionError(text);

  // The whole and fraction digits side by side, without the separator between them.
  char digits[kMaxFieldLength];
  std::size_t count = 0;
  std::uint64_t significand = 0;
  auto take = [&](std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
      if (count == 0 && text[j] == '0') continue;  // leading zeros
      digits[count++] = text[j];
      significand = significand * 10 + static_cast<std::uint64_t>(text[j] - '0');
    }
  };
  take(whole_begin, whole_end);
  take(fraction_begin, fraction_end);
  if (count == 0) return Real();

  const ReadNumber r{std::string_view(digits, count), significand,
                     exponent - static_cast<long>(fraction_end - fraction_begin)};
  const long double value = DecimalValue(r, text);
  return Real(Ext(negative ? -value : value));
}

}  // namespace filtrac
