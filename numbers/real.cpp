#include "numbers/real.h"

#include <cmath>
#include <cstring>

#include "numbers/errors.h"

namespace filtrac {

namespace detail {

void RaiseInvalidOperation() {
  throw InvalidOperationError();
}
void RaiseOverflow() {
  throw OverflowError();
}
void RaiseZeroDivide() {
  throw ZeroDivideError();
}

}  // namespace detail

namespace {

// The extended format's fields: a 64-bit significand with an explicit leading bit, then the
// sign and a 15-bit exponent biased by 16383 (all ones for infinities and NaNs).
struct ExtendedBits {
  std::uint64_t significand;
  bool negative;
  int exponent;  // unbiased: a normal value is significand * 2^(exponent - 63)
  bool special;  // an infinity or a NaN
};

constexpr int kBias = 16383;

ExtendedBits BitsOf(long double x) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + sizeof significand,
              sizeof sign_exponent);
  const int biased = sign_exponent & 0x7FFF;
  return {significand, (sign_exponent >> 15) != 0, biased - kBias, biased == 0x7FFF};
}

long double FromBits(std::uint64_t significand, bool negative, int exponent) {
  long double x = 0;
  const auto sign_exponent =
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent + kBias));
  std::memcpy(&x, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof significand, &sign_exponent,
              sizeof sign_exponent);
  return x;
}

}  // namespace

Ext Sqrt(Ext x) {
  if (x.value() < 0) throw InvalidOperationError();
  return detail::Checked(std::sqrt(x.value()));
}

Ext PowerOfTen(int n) {
  Ext result = 1;
  Ext base = 10;
  while (n > 0) {
    if (n & 1) result = result * base;
    n >>= 1;
    if (n > 0) base = base * base;
  }
  return result;
}

long double RoundToStored(long double x) {
  const ExtendedBits b = BitsOf(x);
  if (b.special) {
    if (b.significand << 1) throw InvalidOperationError();  // a NaN
    throw OverflowError();
  }
  if (b.exponent < -128) return 0;  // below 2^-128, zero and subnormals included
  // Keep the top 40 of the 64 significand bits; adding half of the last kept place rounds
  // halves away from zero. A carry out of the top bit doubles the value: 1.0 at exponent + 1.
  constexpr std::uint64_t kHalf = 1ULL << 23;
  constexpr std::uint64_t kDropped = (1ULL << 24) - 1;
  std::uint64_t significand = b.significand + kHalf;
  int exponent = b.exponent;
  if (significand < b.significand) {
    significand = 1ULL << 63;
    ++exponent;
  }
  significand &= ~kDropped;
  if (exponent >= 127) throw OverflowError();
  return FromBits(significand, b.negative, exponent);
}
std::array<std::uint8_t, 6> Real::Encode() const {
  std::array<std::uint8_t, 6> bytes{};
  if (v_ == 0) return bytes;
  int e = 0;
  const double m = std::frexp(std::fabs(v_), &e);  // value = m * 2^e = 1.f * 2^(e-1)
  bytes[0] = static_cast<std::uint8_t>(e - 1 + 129);
  // 40 significant bits; the hidden leading one is dropped, the sign takes its place.
  std::uint64_t word = static_cast<std::uint64_t>(std::ldexp(m, 40)) & ((1ULL << 39) - 1);
  if (v_ < 0) word |= 1ULL << 39;
  for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<std::uint8_t>(word >> (8 * i));
  return bytes;
}

Real Real::Decode(const std::array<std::uint8_t, 6>& bytes) {
  if (bytes[0] == 0) return Real();
  std::uint64_t word = 0;
  for (int i = 0; i < 5; ++i) word |= static_cast<std::uint64_t>(bytes[1 + i]) << (8 * i);
  const std::uint64_t fraction = word & ((1ULL << 39) - 1);
  const long double magnitude =
      std::ldexp(static_cast<long double>(fraction | (1ULL << 39)), bytes[0] - 129 - 39);
  Real r;
  r.v_ = static_cast<double>((word >> 39) ? -magnitude : magnitude);
  return r;
}

}  // namespace filtrac
