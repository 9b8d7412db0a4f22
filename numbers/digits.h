// Decimal digits of a stored real, apart from any text layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "numbers/real.h"

namespace filtrac {

// A decimal value 0.d1d2...dn x 10^exponent (d1 != 0), or zero when `digits` is empty.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The exact value of |v| rounded to 18 significant digits, to nearest with ties to even,
// trailing zeros dropped. 0.1 (stored as 0.1000000000000227373675...) gives
// "100000000000022737", exponent 0. A tie keeps the even digit: 1 + 2^-18 =
// 1.000003814697265625 gives "100000381469726562", 1 + 3 x 2^-18 gives "100001144409179688".
DecimalDigits EighteenDigits(Real v);

// The digits that the six-decimal text keeps: from the 18 digits, K = min(E + 6, 9)
// significant digits rounded half away from zero on the digit string (the first dropped digit
// decides). 12.3456785 (18 digits 123456785000000000, E = 2) keeps "12345679", E = 2; a carry
// out of the first digit leaves "1" one place higher (999.9999996 keeps "1", E = 4). K = 0
// keeps "1" one place higher when d1 >= 5 (-0.0000006 keeps "1", E = -5), else nothing.
// Below 1e-7 (E + 6 < 0) nothing is kept. No digits kept means the text shows zero.
DecimalDigits KeptDigits(Real v);

// The same kept digits as one integer: |v| shows as units / 10^decimals, with decimals =
// min(6, 9 - E). 12.3456785 gives 12345679 and 6; 12345.678912 gives 123456789 and 4;
// 999.9999996 gives 1000000000 and 6 (the carry); -0.0000004 gives 0 and 6, negative.
// Only for |v| below 1e9, where this integer fits 64 bits; nothing from 1e9 on.
struct KeptUnits {
  bool negative = false;
  std::uint64_t units = 0;
  int decimals = 0;
};
std::optional<KeptUnits> KeptDigitsAsUnits(Real v);

}  // namespace filtrac
