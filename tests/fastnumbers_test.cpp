// The fast number paths against the first, exact code (referencenumbers.h) over large
// deterministic random corpora rich in ties and boundaries: the same digits, texts, values
// and errors, case by case. FILTRAC_SWEEP sets the corpus size (default 200000 each).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "editor/editorstate.h"
#include "numberformats.h"
#include "numbers/digits.h"
#include "numbers/errors.h"
#include "numbers/numbertext.h"
#include "numbers/real.h"
#include "referencenumbers.h"

namespace filtrac {
namespace {

int SweepSize() {
  const char* size = std::getenv("FILTRAC_SWEEP");
  return size ? std::atoi(size) : 200000;
}

using testing::kComma;
using testing::kPoint;

class FastNumbers : public ::testing::Test {
 protected:
  std::mt19937_64 random_{20261220};

  std::uint64_t Bits(int n) { return n == 0 ? 0 : random_() >> (64 - n); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // A stored value of one of the kinds where digits go wrong: anything in range, typical
  // coordinates, exact ties at the kept digit and at the 18th digit, and the stored values
  // next to powers of ten and the 1e-7, 5e-7 and 1e9 limits.
  Real StoredValue() {
    const bool negative = random_() & 1;
    long double x = 0;
    switch (Between(0, 6)) {
      case 0:  // any stored value
        x = std::ldexp(static_cast<long double>(Bits(40) | (1ULL << 39)), Between(-128, 126) - 40);
        break;
      case 1:  // a coordinate or time of the usual sizes
        x = std::ldexp(static_cast<long double>(Bits(40) | (1ULL << 39)), Between(-30, 14) - 40);
        break;
      case 2: {  // a tie at the s-th decimal: an odd multiple of 2^-(s+1)
        const int s = Between(0, 7);
        x = std::ldexp(static_cast<long double>(2 * Bits(Between(1, 38 - s)) + 1), -(s + 1));
        break;
      }
      case 3: {  // exactly 19 significant digits ending in 5: a tie at the 18th
        const int j = Between(1, 39);
        x = std::ldexp(static_cast<long double>(2 * Bits(39 - j) + 1), -j);
        break;
      }
      case 4: {  // a neighbour of a power of ten
        const long double p = std::pow(10.0L, Between(-9, 11));
        x = Real(Ext(p)).value() + std::ldexp(p, -39) * Between(-3, 3);
        break;
      }
      case 5: {  // a neighbour of 5 units at the places 1e-7 .. 1e-6 and of 1e9 - 0.5
        const long double limits[] = {1e-7L, 5e-7L, 1e-6L, 999999999.5L, 999999.9999995L};
        const long double p = limits[Between(0, 4)];
        x = Real(Ext(p)).value() + std::ldexp(p, -39) * Between(-3, 3);
        break;
      }
      default: {  // a typed value: up to nine digits and up to nine decimals
        const long double digits = static_cast<long double>(random_() % 1000000000);
        x = digits / std::pow(10.0L, Between(0, 9));
        break;
      }
    }
    return Real(Ext(negative ? -x : x));
  }
};

TEST_F(FastNumbers, DigitsAndTextMatchTheBigIntegerReference) {
  const int n = SweepSize();
  for (int i = 0; i < n; ++i) {
    const Real v = StoredValue();
    const DecimalDigits fast18 = EighteenDigits(v), slow18 = reference::EighteenDigits(v);
    const DecimalDigits fast = KeptDigits(v), slow = reference::KeptDigits(v);
    // No digits means zero, whatever the exponent.
    const bool same = fast18.digits == slow18.digits && fast18.exponent == slow18.exponent &&
                      fast18.negative == slow18.negative && fast.digits == slow.digits &&
                      (fast.digits.empty() || fast.exponent == slow.exponent) &&
                      fast.negative == slow.negative;
    ASSERT_TRUE(same) << std::hexfloat << static_cast<double>(v.value());
    ASSERT_EQ(RealToText(kPoint, v), reference::RealToText(v, '.'))
        << std::hexfloat << static_cast<double>(v.value());
  }
  for (int i = 0; i < n / 10; ++i) {
    const Real v = StoredValue();
    ASSERT_EQ(RealToText(kComma, v), reference::RealToText(v, ','));
  }
}

// A field text of the forms the parser accepts, with now and then a fault in it: digits
// around a separator (leading and trailing zeros, up to 30 digits), an exponent around the
// fast path's limits, signs and spaces.
std::string FieldText(std::mt19937_64& random, char separator) {
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::string text(between(0, 2) == 0 ? between(0, 2) : 0, ' ');
  if (between(0, 2) == 0) text += between(0, 1) ? '-' : '+';
  const int whole = between(0, 3) == 0 ? 0 : between(1, 22);
  const int fraction = between(0, 2) == 0 ? 0 : between(1, 22);
  const bool zeros = between(0, 3) == 0;
  for (int i = 0; i < whole; ++i)
    text += zeros && i < 3 ? '0' : static_cast<char>('0' + between(0, 9));
  if (fraction > 0 || between(0, 3) == 0) text += separator;
  for (int i = 0; i < fraction; ++i) {
    text += zeros && i > fraction - 4 ? '0' : static_cast<char>('0' + between(0, 9));
  }
  if (between(0, 1) == 0) {
    text += between(0, 1) ? 'e' : 'E';
    if (between(0, 1)) text += between(0, 1) ? '-' : '+';
    if (between(0, 5) > 0)
      text += std::to_string(between(0, 1) ? between(0, 60) : between(0, 5000));
  }
  if (between(0, 3) == 0) text.append(between(1, 2), ' ');
  if (between(0, 19) == 0) {  // a fault somewhere
    const char faults[] = {'x', ',', '.', '\t', ' ', '-', 'e', '0'};
    text.insert(text.begin() + between(0, static_cast<int>(text.size())), faults[between(0, 7)]);
  }
  return text;
}

TEST_F(FastNumbers, ParsingMatchesTheLibraryReference) {
  const int n = SweepSize() / 2;
  for (const NumberFormat format : {kPoint, kComma}) {
    const char separator = format.decimalSeparator;
    for (int i = 0; i < n; ++i) {
      const std::string text = FieldText(random_, separator);
      const reference::Parsed slow = reference::ParseField(text, separator);
      try {
        const Real fast = ParseField(format, text);
        ASSERT_EQ(slow.error, "") << "'" << text << "'";
        ASSERT_EQ(fast.value(), slow.value) << "'" << text << "'";
      } catch (const Error& e) {
        ASSERT_EQ(e.message(), slow.error) << "'" << text << "'";
      }
    }
  }
}

TEST_F(FastNumbers, IntegerRoundingMatchesTheLibrary) {
  const int n = SweepSize();
  for (int i = 0; i < n; ++i) {
    long double x = 0;
    switch (Between(0, 3)) {
      case 0:  // halves and their neighbours
        x = Between(-70000, 70000) * 0.5L + std::ldexp(1.0L, -Between(20, 63)) * Between(-1, 1);
        break;
      case 1:  // the 32-bit limits
        x = (Between(0, 1) ? 2147483647.5L : -2147483648.5L) + Between(-4, 4) * 0.25L;
        break;
      case 2:  // any 64-bit significand up to 2^34
        x = std::ldexp(static_cast<long double>(random_() | (1ULL << 63)), Between(-70, 34) - 63);
        break;
      default:
        x = std::ldexp(static_cast<long double>(random_()), -Between(0, 80)) - 1e6L;
        break;
    }
    if (random_() & 1) x = -x;
    int slow = 0;
    bool slow_fails = false;
    try {
      slow = reference::Round(x);
    } catch (const InvalidOperationError&) {
      slow_fails = true;
    }
    if (slow_fails) {
      ASSERT_THROW(Round(Ext(x)), InvalidOperationError) << static_cast<double>(x);
    } else {
      ASSERT_EQ(Round(Ext(x)), slow) << std::hexfloat << x;
    }
  }
  for (const long double special :
       {std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_THROW(Round(Ext(special)), InvalidOperationError);
  }
}

TEST_F(FastNumbers, StoringMatchesTheLibrary) {
  const int n = SweepSize();
  for (int i = 0; i < n; ++i) {
    // A significand with ties (low 24 bits exactly half) and carries (all ones) mixed in.
    std::uint64_t significand = random_() | (1ULL << 63);
    const int kind = Between(0, 3);
    if (kind == 1) significand = (significand & ~((1ULL << 24) - 1)) | (1ULL << 23);
    if (kind == 2) significand |= (1ULL << Between(20, 63)) - 1;
    long double x = std::ldexp(static_cast<long double>(significand), Between(-132, 130) - 63);
    if (kind == 3) x = std::ldexp(1.0L, Between(-16400, -16300));  // subnormal extended values
    if (random_() & 1) x = -x;
    std::string slow_error, fast_error;
    long double slow = 0, fast = 0;
    try {
      slow = reference::RoundToStored(x);
    } catch (const Error& e) {
      slow_error = e.message();
    }
    try {
      fast = RoundToStored(x);
    } catch (const Error& e) {
      fast_error = e.message();
    }
    ASSERT_EQ(fast_error, slow_error) << std::hexfloat << x;
    ASSERT_EQ(fast, slow) << std::hexfloat << x;
    ASSERT_EQ(std::signbit(fast), std::signbit(slow)) << std::hexfloat << x;
  }
  EXPECT_THROW(RoundToStored(std::numeric_limits<long double>::quiet_NaN()), InvalidOperationError);
  EXPECT_THROW(RoundToStored(-std::numeric_limits<long double>::infinity()), OverflowError);
}

TEST_F(FastNumbers, PixelConversionMatchesTheCheckedOperations) {
  // Stored values of every size for the point, the origins and the zoom: the plain
  // arithmetic of ToPixel gives the pixel, or the error, that checked operations give.
  const int n = SweepSize();
  auto any = [&] {
    const int exponent = Between(0, 9) == 0 ? Between(-128, 126) : Between(-10, 12);
    const long double x =
        std::ldexp(static_cast<long double>(Bits(40) | (1ULL << 39)), exponent - 40);
    return Real(Ext(random_() & 1 ? -x : x));
  };
  EditorState s;
  for (int i = 0; i < n; ++i) {
    s.OriginX = any();
    s.OriginY = any();
    s.Zoom = Ext(std::fabs(any().value()));
    const Real x = any(), y = any();
    const int height = Between(0, 2000);
    std::string slow_error, fast_error;
    PixelPoint slow, fast;
    try {
      slow = {Round((x + s.OriginX) * s.Zoom), Round(Ext(height) - (y - s.OriginY) * s.Zoom)};
    } catch (const Error& e) {
      slow_error = e.message();
    }
    try {
      fast = s.ToPixel(x, y, height);
    } catch (const Error& e) {
      fast_error = e.message();
    }
    ASSERT_EQ(fast_error, slow_error);
    ASSERT_EQ(fast.x, slow.x);
    ASSERT_EQ(fast.y, slow.y);
  }
}

}  // namespace
}  // namespace filtrac
