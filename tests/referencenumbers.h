// The first, slow and plainly exact number code, kept as the reference that the fast paths
// of the number core are checked against: big-integer digits, string-built parsing through
// the library's conversion, and rounding through the C library's functions.
#pragma once

#include <string>

#include "numbers/digits.h"

namespace filtrac::reference {

DecimalDigits EighteenDigits(Real v);
DecimalDigits KeptDigits(Real v);
std::string RealToText(Real v, char separator);
// The value read, or the error's message.
struct Parsed {
  long double value = 0;
  std::string error;
};
Parsed ParseField(const std::string& text, char separator);
int Round(long double x);  // throws like filtrac::Round
long double RoundToStored(long double x);

}  // namespace filtrac::reference
