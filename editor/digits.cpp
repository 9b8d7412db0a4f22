#include "editor/digits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace filtrac {

namespace {

// A non-negative big integer in base 2^32, least significant limb first: just enough to
// write the exact decimal expansion of a stored real (at most 40 bits times 5^167).
class BigInt {
 public:
  explicit BigInt(std::uint64_t v) {
    limbs_.push_back(static_cast<std::uint32_t>(v));
    limbs_.push_back(static_cast<std::uint32_t>(v >> 32));
    Trim();
  }

  void MultiplyBy(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t p = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void ShiftLeft(int bits) {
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
        n[i] = static_cast<std::uint32_t>(cur / 1000000000U);
        rem = cur % 1000000000U;
      }
      while (!n.empty() && n.back() == 0) n.pop_back();
      for (int i = 0; i < 9; ++i) {
        reversed.push_back(static_cast<char>('0' + rem % 10));
        rem /= 10;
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
    for (int i = 0; i < scale; ++i) n.MultiplyBy(5);
  }
  out.digits = n.ToDecimal();
  out.exponent = static_cast<int>(out.digits.size()) - scale;

  bool up = false;
  if (out.digits.size() > 18) {
    const char first_dropped = out.digits[18];
    const bool beyond = out.digits.find_first_not_of('0', 19) != std::string::npos;
    const bool odd = (out.digits[17] - '0') % 2 == 1;
    up = first_dropped > '5' || (first_dropped == '5' && (beyond || odd));
  }
  Shorten(out, 18, up);
  return out;
}

DecimalDigits KeptDigits(Real v) {
  DecimalDigits d = EighteenDigits(v);
  if (d.digits.empty()) return d;
  const int k = std::min(d.exponent + 6, 9);
  if (k < 0) return DecimalDigits{};  // below 1e-7: zero, without sign
  const auto keep = static_cast<std::size_t>(k);
  Shorten(d, keep, d.digits.size() > keep && d.digits[keep] >= '5');
  return d;
}

}  // namespace filtrac
