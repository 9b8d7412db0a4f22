/*
 * Turns stored reals into decimal text and typed text into stored reals. Output goes through three
 * stages: the exact decimal expansion is cut to eighteen significant digits, then to those that
 * are displayed, and last laid out as fixed or exponent text. Digits travel between the stages as
 * 0.DDD * 10^exponent without trailing zeros, and an empty digit string means zero. Input is
 * checked by hand, converted by from_chars and rounded to 40 bits, with errors handed back as
 * messages rather than thrown.
 */
#include "referencenumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "numbers/errors.h"
#include "numbers/numbertext.h"

namespace filtrac::reference {

namespace {

// A non-negative big integer in base 2^32, least significant limb first: just enough to
// write the exact decimal expansion of a stored real (at most 40 bits times 5^167).
class BigInt {
 public:
  explicit BigInt(std::uint64_t v) {
    limbs_.push_back(static_cast<std::uint32_t>(v));
    limbs_.push_back(static_cast<std::uint32_t>(v >> 32));
    // Zero becomes an empty limb list; ToDecimal relies on there being no zero limbs at the top.
    Trim();
  }

  void MultiplyBy(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is still below 2^64.
      const std::uint64_t p = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void ShiftLeft(int bits) {
    // Steps of at most 31 bits, since shifting a 32-bit 1 by 32 is undefined; 40 becomes 31 + 9.
    for (; bits >= 31; bits -= 31) MultiplyBy(1U << 31);
    if (bits > 0) MultiplyBy(1U << bits);
  }

  // Decimal digits, most significant first, no leading zeros ("0" for zero).
  std::string ToDecimal() const {
    std::vector<std::uint32_t> n = limbs_;
    std::string reversed;
    while (!n.empty()) {
      std::uint64_t rem = 0;
      for (std::size_t i = n.size(); i-- > 0;) {
        const std::uint64_t cur = (rem << 32) | n[i];
        // The quotient fits a limb because rem is below 10^9 on entry.
        n[i] = static_cast<std::uint32_t>(cur / 1000000000U);
        rem = cur % 1000000000U;
      }
      while (!n.empty() && n.back() == 0) n.pop_back();
      for (int i = 0; i < 9; ++i) {
        reversed.push_back(static_cast<char>('0' + rem % 10));
        rem /= 10;
        // Only the topmost group may stop early; lower groups need all nine digits. 5000000012
        // gives 000000012 first, then just 5.
        if (n.empty() && rem == 0) break;
      }
    }
    if (reversed.empty()) return "0";
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// Adds one in the last place. True means the carry ran out of the front, leaving only zeros: "199"
// becomes "200", "999" becomes "000" and true.
bool Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

void Shorten(DecimalDigits& d, std::size_t count, bool up) {
  d.digits.resize(std::min(count, d.digits.size()));
  // With nothing kept, rounding up still yields a digit: 0.7 * 10^-6 cut to no digits becomes 0.1
  // * 10^-5.
  if (up && (d.digits.empty() || Increment(d.digits))) {
    d.digits = "1";
    ++d.exponent;
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

DecimalDigits EighteenDigits(Real v) {
  DecimalDigits out;
  const long double x = v.value();
  if (x == 0) return out;
  out.negative = x < 0;

  // |x| = mantissa * 2^power with an integer mantissa of at most 40 bits.
  int e = 0;
  const long double m = std::frexp(std::fabs(x), &e);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 40));
  const int power = e - 40;

  // Exact decimal: mantissa * 2^power = n * 10^-scale.
  BigInt n(mantissa);
  int scale = 0;
  if (power >= 0) {
    n.ShiftLeft(power);
  } else {
    scale = -power;
    // 2^-scale equals 5^scale * 10^-scale, so multiplying by fives keeps n an integer.
    for (int i = 0; i < scale; ++i) n.MultiplyBy(5);
  }
  out.digits = n.ToDecimal();
  // For 0.5, n is 5 * 10^39 with scale 40: forty digits, exponent 0.
  out.exponent = static_cast<int>(out.digits.size()) - scale;

  bool up = false;
  if (out.digits.size() > 18) {
    const char first_dropped = out.digits[18];
    const bool beyond = out.digits.find_first_not_of('0', 19) != std::string::npos;
    const bool odd = (out.digits[17] - '0') % 2 == 1;
    // An exact tie goes to the even eighteenth digit.
    up = first_dropped > '5' || (first_dropped == '5' && (beyond || odd));
  }
  Shorten(out, 18, up);
  return out;
}

DecimalDigits KeptDigits(Real v) {
  DecimalDigits d = reference::EighteenDigits(v);
  if (d.digits.empty()) return d;
  // Six decimals, but at most nine significant digits: 12.5 has exponent 2 and may keep 8.
  const int k = std::min(d.exponent + 6, 9);
  if (k < 0) return DecimalDigits{};  // below 1e-7: zero, without sign
  const auto keep = static_cast<std::size_t>(k);
  // A second rounding, applied to the eighteen digits already rounded; here a half goes away from
  // zero.
  Shorten(d, keep, d.digits.size() > keep && d.digits[keep] >= '5');
  return d;
}

std::string RealToText(Real v, char separator) {
  const DecimalDigits d = reference::KeptDigits(v);
  std::string text = d.negative ? "-" : "";
  // A negative value that KeptDigits rounded away keeps its sign: -2e-7 gives "-0" and six zeros,
  // -2e-8 no sign.
  if (d.digits.empty()) return text + '0' + separator + "000000";
  const int e = d.exponent;
  if (e > 9) {
    text += d.digits[0];
    if (d.digits.size() > 1) text += separator + d.digits.substr(1);
    return text + 'E' + std::to_string(e - 1);
  }
  const std::size_t used = e > 0 ? static_cast<std::size_t>(e) : 0;
  if (used == 0) {
    text += '0';
  } else {
    text += d.digits.substr(0, used);
    // Puts back stripped zeros: 250 arrives as "25" with exponent 3.
    text.append(used - std::min(used, d.digits.size()), '0');
  }
  text += separator;
  // Zeros between separator and first digit: 0.005 has exponent -2, hence "005000" after padding.
  std::string decimals(e < 0 ? static_cast<std::size_t>(-e) : 0, '0');
  if (d.digits.size() > used) decimals += d.digits.substr(used);
  decimals.resize(6, '0');
  return text + decimals;
}

Parsed ParseField(const std::string& text, char separator) {
  try {
    if (text.size() > kMaxFieldLength) throw ConversionError(text);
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
    // A separator alone is enough and reads as zero; "E5" is refused.
    if (whole.empty() && !has_separator) throw ConversionError(text);
    long exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
      ++i;
      bool exponent_negative = false;
      if (i < n && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
      // The cap keeps long exponents from overflowing; an E without digits counts as exponent 0.
      for (const char c : digits()) exponent = std::min(exponent * 10 + (c - '0'), 1000000L);
      if (exponent_negative) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) throw ConversionError(text);

    std::string mantissa = whole + fraction;
    mantissa.erase(0, std::min(mantissa.find_first_not_of('0'), mantissa.size()));
    // Returns before the conversion, so a zero with a huge exponent is still zero.
    if (mantissa.empty()) return {};
    const long scale = exponent - static_cast<long>(fraction.size());
    // from_chars reports too large and too small alike; the sign of this power of ten tells them
    // apart.
    const long magnitude = static_cast<long>(mantissa.size()) + scale;
    // The separator never reaches from_chars: "12,5" is passed as "125e-1".
    const std::string normal = mantissa + 'e' + std::to_string(scale);
    long double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
      if (magnitude > 0) throw ConversionError(text);
      value = 0;
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
      throw ConversionError(text);
    }
    return {reference::RoundToStored(negative ? -value : value), ""};
  } catch (const Error& e) {
    return {0, e.message()};
  }
}

int Round(long double x) {
  const long double r = std::nearbyint(x);
  // Written as a negation so that NaN fails too. Under the default rounding mode, nearbyint takes
  // 156.5 to 156.
  if (!(r >= -2147483648.0L && r <= 2147483647.0L)) throw InvalidOperationError();
  return static_cast<int>(r);
}

long double RoundToStored(long double x) {
  if (std::isnan(x)) throw InvalidOperationError();
  if (std::isinf(x)) throw OverflowError();
  static const long double kSmallest = std::ldexp(1.0L, -128);
  static const long double kTooLarge = std::ldexp(1.0L, 127);
  if (std::fabs(x) < kSmallest) return 0;
  int e = 0;
  const long double m = std::frexp(x, &e);
  // Rounds to a 40-bit mantissa, a half going away from zero.
  const long double r = std::ldexp(std::round(std::ldexp(m, 40)), e - 40);
  // Tested after rounding, which can carry a value just below 2^127 up to it.
  if (std::fabs(r) >= kTooLarge) throw OverflowError();
  return r;
}

}  // namespace filtrac::reference
