// The number rules: storing, arithmetic faults, integer rounding, the six-decimal text and
// the field parser.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numberformats.h"
#include "numbers/digits.h"
#include "numbers/errors.h"
#include "numbers/numbertext.h"
#include "numbers/real.h"

namespace filtrac {
namespace {

using testing::kComma;
using testing::kPoint;

// Runs f and returns the message of the E it throws. An exception of another type passes through
// and fails the test, and a call that throws nothing gives "(no error)", which matches none of the
// expected texts, so one comparison checks both the kind of error and its wording.
template <typename E, typename F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const E& e) {
    return e.message();
  }
  return "(no error)";
}

// Exact, since only the exponent changes. The sums built on it need more than a double's 53 bits:
// 1 + 2^-40 + 2^-60 takes 61, so these cases rely on a long double with a wider significand.
long double Pow2(int n) {
  return std::ldexp(1.0L, n);
}

// With 40 significant bits, neighbours in [1, 2) lie 2^-39 apart and in [2, 4) 2^-38 apart, and a
// tie is half of that. 2 - 2^-41 is a quarter step below 2, so it rounds up and the exponent has
// to grow with it.
TEST(StoredReal, RoundsTo40BitsTiesAwayFromZero) {
  struct Case {
    long double in, stored;
  } cases[] = {
      {1 + Pow2(-39), 1 + Pow2(-39)},        // representable
      {1 + Pow2(-40), 1 + Pow2(-39)},        // tie: away from zero
      {-(1 + Pow2(-40)), -(1 + Pow2(-39))},  // tie, negative
      {1 + Pow2(-41), 1},                    // below the tie
      {1 + Pow2(-40) + Pow2(-60), 1 + Pow2(-39)},
      {3 + Pow2(-39), 3 + Pow2(-38)},  // tie at the next binade's spacing
      {2 - Pow2(-41), 2},              // carry into the exponent
      {Pow2(-128), Pow2(-128)},        // smallest stored magnitude
      {Pow2(-128) * 0.9999L, 0},       // below it: zero
      {-Pow2(-129), 0},
      {Pow2(127) - Pow2(87), Pow2(127) - Pow2(87)},  // largest stored value
      {Pow2(127) - Pow2(86) - Pow2(70), Pow2(127) - Pow2(87)},
      {0.1L, 0.1000000000000227373675443232059478759765625L},
  };
  for (const auto& c : cases) {
    // Converting the Ext to Real is the step that rounds. The comparison is exact, but -0 equals
    // 0, so the sign of a value that vanished is not checked. The cast to double only serves the
    // failure text.
    EXPECT_EQ(Real(Ext(c.in)).value(), c.stored) << static_cast<double>(c.in);
  }
}

TEST(StoredReal, StoringTooLargeAMagnitudeOverflows) {
  // 2^127 - 2^86 lies halfway above the largest value and rounds away, to 2^127.
  for (long double v : {Pow2(127), Pow2(127) - Pow2(86), -Pow2(127), 1e38L * 2}) {
    // Ext itself holds these values, so the error has to come from the narrowing to Real.
    EXPECT_EQ(MessageOf<OverflowError>([&] { (void)Real(Ext(v)); }), "Débordement flottant")
        << static_cast<double>(v);
  }
}

TEST(StoredReal, ArithmeticFaultsRaiseTheirErrors) {
  // In range by itself, so that only the product, 1e9800, is too large for the extended format.
  const Ext huge = 1e4900L;
  EXPECT_EQ(MessageOf<OverflowError>([&] { huge* huge; }), "Débordement flottant");
  EXPECT_EQ(MessageOf<ZeroDivideError>([&] { Ext(1) / Ext(0); }), "Division flottante par zéro");
  // A zero divisor alone does not decide the error: 0/0 is an invalid operation, and only a
  // nonzero dividend gives the division error.
  EXPECT_EQ(MessageOf<InvalidOperationError>([&] { Ext(0) / Ext(0); }),
            "Opération flottante incorrecte");
  EXPECT_EQ(MessageOf<InvalidOperationError>([&] { Sqrt(Ext(-1)); }),
            "Opération flottante incorrecte");
  // Underflow passes silently.
  EXPECT_EQ((Ext(1e-4940L) * Ext(1e-100L)).value(), 0);
}

TEST(StoredReal, PowerOfTenOverflowsPast4932) {
  EXPECT_EQ(PowerOfTen(0).value(), 1);
  // 10^27 is 2^27 * 5^27, and 5^27 fits in 63 bits, so a 64-bit significand loses nothing. For
  // 4932 the test asks only for a lower bound, since that power has to be rounded.
  EXPECT_EQ(PowerOfTen(27).value(), 1e27L);  // exact
  EXPECT_GT(PowerOfTen(4932).value(), 9e4931L);
  EXPECT_EQ(MessageOf<OverflowError>([] { PowerOfTen(4933); }), "Débordement flottant");
}

TEST(StoredReal, RoundToIntegerHalvesToEven) {
  struct Case {
    long double in;
    int out;
  } cases[] = {{0.5L, 0},
               {1.5L, 2},
               {2.5L, 2},
               {3.5L, 4},
               {-2.5L, -2},
               {-0.5L, 0},
               {156.5L, 156},
               {2.4999L, 2},
               {2147483647.0L, 2147483647},
               {-2147483648.0L, -2147483647 - 1},
               {2147483647.4L, 2147483647},
               {-2147483648.5L, -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(Round(Ext(c.in)), c.out) << static_cast<double>(c.in);
  // 2147483647.5 is a tie whose even neighbour is 2147483648, one past the largest int, so it
  // fails where 2147483647.4 passes.
  for (long double v : {2147483647.5L, 2147483648.0L, -2147483649.0L, 1e30L}) {
    EXPECT_EQ(MessageOf<InvalidOperationError>([&] { Round(Ext(v)); }),
              "Opération flottante incorrecte")
        << static_cast<double>(v);
  }
}

TEST(StoredReal, SixByteLayoutRoundTrips) {
  // 1.0: exponent byte 129, fraction 0; -2.5: 130, fraction .01, sign set.
  EXPECT_EQ(Real(Ext(1)).Encode(), (std::array<std::uint8_t, 6>{129, 0, 0, 0, 0, 0}));
  // -2.5 is -1.25 * 2^1, so the exponent byte is 129 + 1. The last byte holds the sign in its top
  // bit and the leading fraction bits below it: 1 followed by 0100000 is 0xA0.
  EXPECT_EQ(Real(Ext(-2.5L)).Encode(), (std::array<std::uint8_t, 6>{130, 0, 0, 0, 0, 0xA0}));
  EXPECT_EQ(Real().Encode(), (std::array<std::uint8_t, 6>{}));
  for (long double v : {1.0L, -2.5L, 0.1L, 12.3456785L, -1e38L, 1.7e38L, 3e-39L, 123456.789L,
                        Pow2(-128), Pow2(127) - Pow2(87)}) {
    // The value is rounded to its stored form first, and the round trip is compared with that: 0.1
    // has no exact 40-bit form, so comparing with v would fail.
    const Real r = Ext(v);
    EXPECT_EQ(Real::Decode(r.Encode()).value(), r.value()) << static_cast<double>(v);
  }
  // Any record with exponent byte 0 is zero.
  EXPECT_EQ(Real::Decode({0, 1, 2, 3, 4, 0x85}).value(), 0);
}

// The digits stand behind a decimal point and the exponent scales them: 12.5 is 0.125 * 10^2,
// hence "125" and 2. Trailing zeros are dropped, so the string can be shorter than 18 characters.
TEST(Digits, EighteenDigitsTiesToEven) {
  struct Case {
    long double in;
    const char* digits;
    int exponent;
  } cases[] = {
      {0.1L, "100000000000022737", 0},
      {1 + Pow2(-18), "100000381469726562", 1},      // ...5625: tie, even stays
      {1 + 3 * Pow2(-18), "100001144409179688", 1},  // ...6875: tie, odd goes up
      {12.5L, "125", 2},
      {Pow2(-128), "293873587705571877", -38},
  };
  for (const auto& c : cases) {
    const DecimalDigits d = EighteenDigits(Real(Ext(c.in)));
    EXPECT_EQ(d.digits, c.digits) << c.digits;
    EXPECT_EQ(d.exponent, c.exponent) << c.digits;
  }
}

// Typed text, stored, then written back.
TEST(RealText, TypedValuesRoundTripToTheirText) {
  // Large values show nine significant digits, then zeros: 12345.678912 gives 12345.678900. From
  // 1E9 on the text turns to exponent form, and 999999999.5 gets there by rounding up. A typed
  // "-0" loses its sign, while -0.0000004 keeps it although its shown digits are all zero.
  struct Case {
    const char* typed;
    const char* text;
  } cases[] = {
      {"0", "0.000000"},
      {"2.5", "2.500000"},
      {"-50", "-50.000000"},
      {"12.3456785", "12.345679"},
      {"12.3456775", "12.345677"},  // stored just below the tie
      {"12345.678912", "12345.678900"},
      {"999.9999996", "1000.000000"},
      {"123456789.123", "123456789.000000"},
      {"999999999.5", "1E9"},
      {"1234567890.123", "1.23456789E9"},
      {"-0.0000004", "-0.000000"},
      {"-0.0000006", "-0.000001"},
      {"-0.00000004", "0.000000"},
      {"0.1", "0.100000"},
      {"-2.5e12", "-2.5E12"},
      {"1e38", "1E38"},
      {"-0", "0.000000"},
      {"0.0000005", "0.000000"},  // stored just below 5e-7
      {"0.00000051", "0.000001"},
      {"100000000", "100000000.000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealToText(kPoint, ParseField(kPoint, c.typed)), c.text) << c.typed;
}

TEST(RealText, ComputedValues) {
  EXPECT_EQ(RealToText(kPoint, Sqrt(Ext(2)) / Ext(2)), "0.707107");
  EXPECT_EQ(RealToText(kPoint, Sqrt(Ext(125)) / Ext(2)), "5.590170");
  // 9/128 is 0.0703125, which binary holds exactly, so this is a true tie and not a value stored
  // slightly to one side.
  EXPECT_EQ(RealToText(kPoint, Ext(9) / Ext(128)), "0.070313");  // exact tie, away from zero
  EXPECT_EQ(RealToText(kPoint, Ext(-9) / Ext(128)), "-0.070313");
}

TEST(RealText, ArrowStepsFromTwelve) {
  const char* expected[] = {"12.100000", "12.010000", "12.001000", "12.000100",
                            "12.000010", "12.000001", "12.000000"};
  for (int exponent = 3; exponent <= 9; ++exponent) {
    const Real x = Ext(12);
    // The exponents 3 to 9 give steps from 0.1 down to 0.0000001. The last one still changes the
    // stored number, whose spacing near 12 is 2^-36, but it is too small for six decimals, so the
    // text stays at 12.
    const Real moved = x + Ext(100) / PowerOfTen(exponent);
    EXPECT_EQ(RealToText(kPoint, moved), expected[exponent - 3]) << exponent;
  }
}

TEST(RealText, CommaSeparator) {
  EXPECT_EQ(RealToText(kComma, Ext(5)), "5,000000");
  EXPECT_EQ(RealToText(kComma, ParseField(kComma, "1234567890,123")), "1,23456789E9");
  EXPECT_EQ(RealToText(kComma, ParseField(kComma, "-0,0000004")), "-0,000000");
}

// Only a mantissa is needed: a lone separator counts as 0 and an exponent mark without digits as
// exponent 0. A tiny value becomes 0, and a zero mantissa stays 0 however large its exponent.
TEST(FieldParse, AcceptsTheNumberForms) {
  struct Case {
    char separator;
    const char* text;
    long double value;
  } cases[] = {
      {'.', " 12.5 ", 12.5L}, {'.', "+3", 3},      {'.', ".", 0},
      {'.', "1e2", 100},      {'.', "1E", 1},      {'.', "1E+", 1},
      {'.', "-.5", -0.5L},    {'.', "5.", 5},      {'.', "2.5e-1", 0.25L},
      {'.', "   7", 7},       {'.', "1e-5000", 0}, {'.', "0.0e999999", 0},
      {',', "1,5", 1.5L},     {',', ",", 0},       {',', " -2,25E1 ", -22.5L},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseField(NumberFormat{c.separator}, c.text).value(), Real(Ext(c.value)).value())
        << c.text;
  }
}

// Spaces around the number are skipped, but tabs are not, and blank text is no number although "."
// is. 1e5000 is refused here as bad text, unlike 1e39, which parses and then overflows on storing.
TEST(FieldParse, RejectsEverythingElseQuotingTheText) {
  struct Case {
    char separator;
    const char* text;
  } cases[] = {
      {'.', ""},    {'.', "-"},   {'.', "E5"},    {'.', "1,5"},    {'.', "1 000"}, {'.', "\t1"},
      {'.', "1\t"}, {'.', "--1"}, {'.', "1..2"},  {'.', "1.2.3"},  {'.', "abc"},   {'.', "1e5x"},
      {'.', "   "}, {'.', "+-1"}, {'.', "1e--2"}, {'.', "1e5000"}, {',', "1.5"},   {',', "1,5,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<ConversionError>([&] { ParseField(NumberFormat{c.separator}, c.text); }),
              std::string("'") + c.text + "' n'est pas une valeur flottante correcte");
  }
}

// The stored limit is 2^127, about 1.70141e38, so -1.7015e38 is just past it. 1e-39 is below the
// smallest magnitude 2^-128, about 2.94e-39, and becomes 0 without an error.
TEST(FieldParse, BeyondTheStoredRangeOverflowsOnStore) {
  EXPECT_EQ(MessageOf<OverflowError>([] { ParseField(kPoint, "1e39"); }), "Débordement flottant");
  EXPECT_EQ(MessageOf<OverflowError>([] { ParseField(kPoint, "-1.7015e38"); }),
            "Débordement flottant");
  EXPECT_EQ(ParseField(kPoint, "1e-39").value(), 0);
}

// Whatever a field can hold reads by the rules; a bad text is quoted whole, NUL bytes included.
TEST(FieldParse, LongTextsReadByTheRulesAndBadOnesAreQuotedWhole) {
  // The long fraction has its 5 at the 401st decimal, so 5e-401 * 10^402 is 50: neither the digits
  // nor the exponent may be cut short or judged out of range separately.
  struct Case {
    const char* what;
    std::string text;
    long double value;
  } cases[] = {
      {"300 leading zeros", std::string(300, '0') + "12.5", 12.5L},
      {"1000 spaces each side", std::string(1000, ' ') + "-3" + std::string(1000, ' '), -3},
      {"the longest text", std::string(kMaxFieldLength - 3, '0') + "2e1", 20},
      {"a long fraction", "0." + std::string(400, '0') + "5e402", 50},
  };
  for (const auto& c : cases) {
    // Guards the table itself: a longer text would be turned down for its length, whatever it
    // says.
    ASSERT_LE(c.text.size(), kMaxFieldLength) << c.what;
    EXPECT_EQ(ParseField(kPoint, c.text).value(), Real(Ext(c.value)).value()) << c.what;
  }
  // The literal is split after \0 because "\05" would be read as one octal escape, and the length
  // 3 is given because a plain C string would end at the NUL.
  const std::string bad[] = {std::string(3000, '1') + "x", std::string(256, ' ') + "1,5",
                             std::string("1\0"
                                         "5",
                                         3),
                             std::string(kMaxFieldLength - 1, '0') + "-"};
  for (const std::string& text : bad) {
    EXPECT_EQ(MessageOf<ConversionError>([&] { ParseField(kPoint, text); }),
              "'" + text + "' n'est pas une valeur flottante correcte")
        << text.size() << " bytes";
  }
}

// Past the length limit the message quotes only the first 32 bytes and an ellipsis, so a huge text
// does not end up in an error box.
TEST(FieldParse, HugeTextsAreRejectedByTheirStart) {
  const std::string text = "1" + std::string(100000, '0');
  const std::string message = MessageOf<ConversionError>([&] { ParseField(kPoint, text); });
  EXPECT_EQ(message, "'" + text.substr(0, 32) + "...' n'est pas une valeur flottante correcte");
  // A text of the longest accepted length still reads; one byte more is turned down.
  EXPECT_EQ(ParseField(kPoint, std::string(kMaxFieldLength - 1, '0') + "7").value(), 7);
  // All zeros would read as 0 at an accepted length, so only the length can cause this error.
  const std::string over(kMaxFieldLength + 1, '0');
  EXPECT_EQ(MessageOf<ConversionError>([&] { ParseField(kPoint, over); }),
            "'" + over.substr(0, 32) + "...' n'est pas une valeur flottante correcte");
}

}  // namespace
}  // namespace filtrac
