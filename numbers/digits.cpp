#include "numbers/digits.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>

namespace filtrac {

namespace {

// Adds one unit at the last place of `digits`; returns true on a carry out of the first
// digit, which leaves the digits all zero.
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

void TrimTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// Keeps the first `count` digits, adding one unit at the last kept place when `up`; a carry
// out of the first digit, or rounding up with no digit kept, leaves "1" one place higher.
// Trailing zeros are dropped.
void Shorten(DecimalDigits& d, std::size_t count, bool up) {
  d.digits.resize(std::min(count, d.digits.size()));
  if (up && (d.digits.empty() || Increment(d.digits))) {
    d.digits = "1";
    ++d.exponent;
  }
  TrimTrailingZeros(d.digits);
}

// kAtLeast[j + 7] is the smallest stored value >= 10^j, for j = -7 .. 9: for a stored x,
// x >= kAtLeast[j + 7] exactly when x >= 10^j. No stored value lies within half a unit of
// the 18th digit below a power of ten (the nearest ones are 10^5 such units away), so
// rounding to 18 digits never carries into the next decade and E is the decade of x itself.
constexpr double kAtLeast[] = {
    0x1.ad7f29abcc000p-24,  // 10^-7
    0x1.0c6f7a0b60000p-20,  // 10^-6
    0x1.4f8b588e38000p-17,  // 10^-5
    0x1.a36e2eb1c6000p-14,  // 10^-4
    0x1.0624dd2f1c000p-10,  // 10^-3
    0x1.47ae147ae2000p-7,   // 10^-2
    0x1.999999999a000p-4,   // 10^-1
    0x1p+0,                 // 10^0 and above: the powers themselves
    0x1.4p+3,
    0x1.9p+6,
    0x1.f4p+9,
    0x1.388p+13,
    0x1.86ap+16,
    0x1.e848p+19,
    0x1.312dp+23,
    0x1.7d784p+26,
    0x1.dcd65p+29,
};

constexpr std::uint64_t kPowerOfFive[] = {1, 5, 25, 125, 625, 3125, 15625};

}  // namespace

DecimalDigits EighteenDigits(Real v) {
  DecimalDigits out;
  const double x = static_cast<double>(v.value());  // exact: a stored real is a double
  if (x == 0) return out;
  out.negative = x < 0;
  // "d.ddddddddddddddddde-XX", correctly rounded from the exact binary value, ties to even.
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, 17);
  assert(end.ec == std::errc());
  out.digits.assign(1, text[0]);
  out.digits.append(text + 2, 17);
  int power = 0;
  const char* e = text + 20;  // after 'e'
  std::from_chars(e + (*e == '+' ? 1 : 0), end.ptr, power);
  out.exponent = power + 1;
  TrimTrailingZeros(out.digits);
  return out;
}

std::optional<KeptUnits> KeptDigitsAsUnits(Real v) {
  const double x = std::fabs(static_cast<double>(v.value()));
  KeptUnits out;
  out.decimals = 6;
  if (x < kAtLeast[0]) return out;  // zero, or below 1e-7: zero without sign
  if (x >= kAtLeast[16]) return std::nullopt;
  out.negative = v.value() < 0;

  // E, the number of integer digits: 10^(E-1) <= x < 10^E, from -6 to 9.
  int power = 1;  // index into kAtLeast of 10^(E-1) + 1
  while (power < 16 && x >= kAtLeast[power]) ++power;
  const int e = power - 7;
  out.decimals = std::min(6, 9 - e);

  // x = m * 2^p with a 40-bit m, read off the double's fields (never subnormal here).
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t m = ((bits & ((1ULL << 52) - 1)) | (1ULL << 52)) >> 13;
  const int p = static_cast<int>(bits >> 52) - 1075 + 13;

  // x * 10^decimals = m * 5^decimals / 2^k exactly, below 2^54 over 2^k with 1 <= k <= 57.
  // The first dropped digit of the 18 decides; the 18-digit rounding could move a value
  // across the half only from within 10^(K-18) / 2 of it, and a fraction with denominator
  // 2^k (2^k < 2 x 10^(18-K) here) is never that close without being the half itself.
  const std::uint64_t scaled = m * kPowerOfFive[out.decimals];
  const int k = -(p + out.decimals);
  assert(k >= 1 && k <= 63);
  out.units = scaled >> k;
  if ((scaled & ((1ULL << k) - 1)) >= (1ULL << (k - 1))) ++out.units;
  return out;
}

DecimalDigits KeptDigits(Real v) {
  if (const auto u = KeptDigitsAsUnits(v)) {
    DecimalDigits d;
    if (u->units == 0) {
      d.negative = u->negative;
      return d;
    }
    d.negative = u->negative;
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, u->units).ptr;
    d.digits.assign(text, end);
    d.exponent = static_cast<int>(d.digits.size()) - u->decimals;
    TrimTrailingZeros(d.digits);
    return d;
  }
  DecimalDigits d = EighteenDigits(v);
  const int k = std::min(d.exponent + 6, 9);
  const auto keep = static_cast<std::size_t>(k);
  Shorten(d, keep, d.digits.size() > keep && d.digits[keep] >= '5');
  return d;
}

}  // namespace filtrac
