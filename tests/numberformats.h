// The two number formats the tests write and read numbers in.
#pragma once

#include "numbers/numberformat.h"

namespace filtrac::testing {

inline constexpr NumberFormat kPoint{'.'};
inline constexpr NumberFormat kComma{','};

}  // namespace filtrac::testing
