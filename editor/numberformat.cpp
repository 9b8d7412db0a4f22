/*
 * Takes the system's decimal separator, or '.' when that comes back as zero.
 */
#include "editor/numberformat.h"

#include "editor/system.h"

namespace filtrac {

NumberFormat SystemNumberFormat() {
  const char separator = system::LocaleDecimalSeparator();
  return NumberFormat{separator != 0 ? separator : '.'};
}

}  // namespace filtrac
