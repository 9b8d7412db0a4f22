// Numbers of the editor: the stored real and the extended precision its arithmetic runs in.
//
// Stored real: 1 sign bit, an exponent byte biased by 129 (0 means the value zero) and 39
// fraction bits behind a hidden leading 1, so 40 significant bits and magnitudes from 2^-128
// to just below 2^127. Every value kept in a variable is a `Real`.
//
// Ext: a value in 80-bit extended precision (64-bit mantissa, ties to even), in which every
// expression is computed. Loading a `Real` into an `Ext` is exact; turning an `Ext` into a
// `Real` is a store and goes through `RoundToStored`, the only code that rounds to 40 bits.
//
// Faults are errors, never special values: an operation whose result is too large for
// extended precision raises `OverflowError`, an invalid one (0/0, a NaN) raises
// `InvalidOperationError`, a division of a non-zero value by zero raises `ZeroDivideError`.
// Underflow and loss of precision pass silently.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the number rules need long double to be the 80-bit extended format");

namespace filtrac {

class Ext {
 public:
  constexpr Ext() = default;
  constexpr Ext(int v) : v_(v) {}
  constexpr Ext(long double v) : v_(v) {}

  constexpr long double value() const { return v_; }

 private:
  long double v_ = 0;
};

namespace detail {

[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseZeroDivide();

// A finite operand pair gives an infinite result only by overflow, a NaN only by an invalid
// operation. Inline, so the common finite case costs one comparison.
inline Ext Checked(long double r) {
  if (!(r <= std::numeric_limits<long double>::max() &&
        r >= -std::numeric_limits<long double>::max())) [[unlikely]] {
    if (r != r) RaiseInvalidOperation();
    RaiseOverflow();
  }
  return Ext(r);
}

}  // namespace detail

// Free functions, so that stored reals (which convert to Ext) take part too.
inline Ext operator+(Ext a, Ext b) {
  return detail::Checked(a.value() + b.value());
}
inline Ext operator-(Ext a, Ext b) {
  return detail::Checked(a.value() - b.value());
}
inline Ext operator*(Ext a, Ext b) {
  return detail::Checked(a.value() * b.value());
}
inline Ext operator/(Ext a, Ext b) {
  if (b.value() == 0) [[unlikely]] {
    if (a.value() == 0) detail::RaiseInvalidOperation();
    detail::RaiseZeroDivide();
  }
  return detail::Checked(a.value() / b.value());
}
constexpr Ext operator-(Ext a) {
  return Ext(-a.value());
}

constexpr bool operator==(Ext a, Ext b) {
  return a.value() == b.value();
}
constexpr bool operator<(Ext a, Ext b) {
  return a.value() < b.value();
}
constexpr bool operator<=(Ext a, Ext b) {
  return a.value() <= b.value();
}
constexpr bool operator>(Ext a, Ext b) {
  return a.value() > b.value();
}
constexpr bool operator>=(Ext a, Ext b) {
  return a.value() >= b.value();
}

// Square root, correctly rounded to extended precision; a negative argument is invalid.
Ext Sqrt(Ext x);

// 10^n for n >= 0 by repeated squaring in extended precision; 10^4933 and beyond overflow.
Ext PowerOfTen(int n);

// Rounds to the nearest 32-bit integer, a half going to the even neighbour:
// Round(0.5) = 0, Round(1.5) = 2, Round(2.5) = 2, Round(-2.5) = -2.
// A result outside [-2^31, 2^31 - 1] raises `InvalidOperationError`. Inline, with no library
// call that saves and restores the floating-point unit's state.
inline int Round(Ext x) {
  const long double v = x.value();
  // Exactly the values that round into the range (a NaN fails both comparisons).
  if (!(v >= -2147483648.5L && v < 2147483647.5L)) [[unlikely]] {
    detail::RaiseInvalidOperation();
  }
  // From 2^63 on, extended values are whole numbers one apart, so adding 3 x 2^62 rounds v
  // to an integer, to nearest with ties to even like every operation; taking it away again
  // is exact. The result converts exactly through a double.
  constexpr long double kShift = 0x1.8p63L;
  const long double r = (v + kShift) - kShift;
  return static_cast<int>(static_cast<double>(r));
}

// Rounds an extended value to the stored format: 40 significant bits, to nearest with ties
// away from zero. With 2^-39 the spacing of stored values in [1, 2), 1 + 2^-40 (a tie) stores
// as 1 + 2^-39, and 1 + 2^-41 stores as 1. A magnitude below 2^-128 stores as 0; one that
// rounds to 2^127 or more raises `OverflowError`. Worked out on the value's bits, so it
// does not depend on the floating-point unit's modes.
long double RoundToStored(long double x);

class Real {
 public:
  constexpr Real() = default;
  // A store: the value is rounded by `RoundToStored`.
  Real(Ext e) : v_(static_cast<double>(RoundToStored(e.value()))) {}

  constexpr operator Ext() const { return Ext(static_cast<long double>(v_)); }
  constexpr long double value() const { return v_; }

  // The six-byte layout: byte 0 the biased exponent, bytes 1 to 5 a little-endian 40-bit
  // word whose top bit is the sign and whose low 39 bits are the fraction. Zero is all
  // zero bytes; any record with exponent byte 0 decodes as zero.
  std::array<std::uint8_t, 6> Encode() const;
  static Real Decode(const std::array<std::uint8_t, 6>& bytes);

 private:
  // Every stored value fits a double exactly (40 bits of mantissa, exponents -128..126).
  double v_ = 0;
};

}  // namespace filtrac
