// Number text: the one formatter of every number shown or written, and the one parser of
// every number typed. Both take the number format whose separator they use.
#pragma once

#include <string>

#include "numbers/numberformat.h"
#include "numbers/real.h"

namespace filtrac {

// Fixed notation with six decimals from the digits that `KeptDigits` keeps:
//   2.5 -> "2.500000", 12345.678912 -> "12345.678900" (nine significant digits at most),
//   -0.0000004 -> "-0.000000" (the sign stays when the digits vanish),
//   -0.00000004 -> "0.000000" (below 1e-7: zero without sign).
// From 1e9 on, the exponent form: first digit, separator and the other kept digits without
// trailing zeros, "E" and the power of ten: 999999999.5 -> "1E9", 1234567890.123 ->
// "1.23456789E9", -2.5e12 -> "-2.5E12".
std::string RealToText(const NumberFormat& format, Real v);

// A point number as plain decimal digits, "-" before a negative one: 3 -> "3".
std::string IntegerText(int n);

// Reads a field text, over the whole text: optional leading spaces, an optional sign,
// digits with an optional separator and digits (at least a digit or the separator: ","
// alone reads 0 with a ',' format), an optional exponent "E"/"e" with optional sign and
// digits ("1E" reads 1), optional trailing spaces. " 12.5 " reads 12.5; "1,5" with a '.'
// format, "E5", "-", "" and "1 000" raise `ConversionError` quoting the text. A value beyond
// extended precision raises `ConversionError`; one below it reads 0. The value is then
// stored, so "1e39" raises `OverflowError`. A text of up to `kMaxFieldLength` bytes is read
// by these rules whatever its length (300 leading zeros included); a longer one is rejected
// before any scanning, quoted by its start.
Real ParseField(const NumberFormat& format, const std::string& text);

constexpr std::size_t kMaxFieldLength = 4095;

}  // namespace filtrac
