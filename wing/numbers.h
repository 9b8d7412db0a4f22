// Number texts of the wing outputs and messages: always with ".", whatever the process
// locale (a window program runs under the user's, where printf would write ",").
#pragma once

#include <string>

namespace filtrac::wing {

// Fixed notation with `decimals` decimals, "-0.000" written "0.000": (1.23456, 3) -> "1.235".
std::string FixedText(double v, int decimals);
// The same text added to the end of `out`, for writers of many numbers.
void AppendFixedText(std::string& out, double v, int decimals);

// A length or a speed in a message, FixedText(v, 3) within `kFarthestCoordinate`; beyond it,
// or not a number (arithmetic overflowed on absurd values), never "inf" or "nan" but a bound:
// 1.5 -> "1.500", -1e300 -> "moins de -1000000000", nan -> "plus de 1000000000".
std::string MessageNumber(double v);

// The shortest text that reads back as `v`: 200 -> "200", 0.1 -> "0.1", 1e300 -> "1e+300";
// "inf", "-inf" and "nan" for those.
std::string ShortText(double v);

}  // namespace filtrac::wing
