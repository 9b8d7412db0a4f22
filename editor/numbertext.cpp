/*
 * Writes stored reals as field text and reads field text back, both with the separator of the
 * NumberFormat passed in. Writing lays out the digits from KeptDigits in fixed or exponent
 * notation. Reading scans left to right, rebuilds a plain mantissa and exponent, and leaves the
 * conversion to from_chars; text that does not fit throws ConversionError.
 */
#include "editor/numbertext.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "editor/digits.h"
#include "editor/errors.h"

namespace filtrac {

std::string RealToText(const NumberFormat& format, Real v) {
  const DecimalDigits d = KeptDigits(v);
  const char separator = format.decimalSeparator;
  std::string text = d.negative ? "-" : "";
  if (d.digits.empty()) return text + '0' + separator + "000000";

  const int e = d.exponent;
  // The value is 0.digits x 10^e, so above nine integer digits the text switches to one leading
  // digit and exponent e - 1: digits 15 with e = 12 give 1.5E11.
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
  // Pads or cuts to six decimals without rounding: digits 5 with exponent -1 become 05, then
  // 050000, and the text is 0.050000.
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

}  // namespace

Real ParseField(const NumberFormat& format, const std::string& text) {
  if (text.size() > kMaxFieldLength) throw ConversionError(text);
  const char separator = format.decimalSeparator;
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < n && IsDigit(text[i])) ++i;
    return text.substr(start, i - start);
  };

  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string whole = digits();
  bool has_separator = false;
  std::string fraction;
  if (i < n && text[i] == separator) {
    has_separator = true;
    ++i;
    fraction = digits();
  }
  // A lone separator passes and reads as 0, while empty text, blanks or a bare exponent such as E5
  // throw.
  if (whole.empty() && !has_separator) throw ConversionError(text);

  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    // Saturate: far beyond any extended-precision exponent either way.
    for (const char c : digits()) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
    if (exponent_negative) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) throw ConversionError(text);

  std::string mantissa = whole + fraction;
  // For all zeros the search gives npos, so min erases everything and the result is 0 whatever the
  // exponent.
  mantissa.erase(0, std::min(mantissa.find_first_not_of('0'), mantissa.size()));
  if (mantissa.empty()) return Real();

  // The value is 0.mantissa x 10^magnitude; from_chars reads it correctly rounded.
  const long scale = exponent - static_cast<long>(fraction.size());
  const long magnitude = static_cast<long>(mantissa.size()) + scale;
  // Dropping the separator keeps the text readable for from_chars, which knows only '.': 12.5
  // becomes 125e-1, with magnitude 2.
  const std::string normal = mantissa + 'e' + std::to_string(scale);
  long double value = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large and too small arrive as the same error; a positive magnitude means overflow,
    // otherwise the value counts as 0.
    if (magnitude > 0) throw ConversionError(text);
    value = 0;
  } else if (result.ec != std::errc() || !std::isfinite(value)) {
    throw ConversionError(text);
  }
  return Real(Ext(negative ? -value : value));
}

}  // namespace filtrac
