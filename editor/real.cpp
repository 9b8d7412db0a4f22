#include "editor/real.h"

#include <cmath>

#include "editor/errors.h"

namespace filtrac {

namespace {

// A finite operand pair gives an infinite result only by overflow, a NaN only by an
// invalid operation.
Ext Checked(long double r) {
  if (std::isnan(r)) throw InvalidOperationError();
  if (std::isinf(r)) throw OverflowError();
  return Ext(r);
}

}  // namespace

Ext operator+(Ext a, Ext b) {
  return Checked(a.value() + b.value());
}
Ext operator-(Ext a, Ext b) {
  return Checked(a.value() - b.value());
}
Ext operator*(Ext a, Ext b) {
  return Checked(a.value() * b.value());
}

Ext operator/(Ext a, Ext b) {
  if (b.value() == 0) {
    if (a.value() == 0) throw InvalidOperationError();
    throw ZeroDivideError();
  }
  return Checked(a.value() / b.value());
}

Ext Sqrt(Ext x) {
  if (x.value() < 0) throw InvalidOperationError();
  return Checked(std::sqrt(x.value()));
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

int Round(Ext x) {
  // nearbyint rounds in the default mode: to nearest, ties to even.
  const long double r = std::nearbyint(x.value());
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
  const long double m = std::frexp(x, &e);  // 0.5 <= |m| < 1
  // Scaling by 2^40 is exact; round() takes halves away from zero.
  const long double r = std::ldexp(std::round(std::ldexp(m, 40)), e - 40);
  if (std::fabs(r) >= kTooLarge) throw OverflowError();
  return r;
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
