#include "numbers/numberformat.h"

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace filtrac {

namespace {

// The decimal separator of the user's default locale, or 0 when it cannot be read or is
// not a single character. The process locale is left alone.
#ifdef _WIN32
char LocaleDecimalSeparator() {
  char buffer[8] = {};
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) == 2
             ? buffer[0]
             : 0;
}
#else
char LocaleDecimalSeparator() {
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return 0;
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  const char separator = (radix != nullptr && std::strlen(radix) == 1) ? radix[0] : 0;
  freelocale(locale);
  return separator;
}
#endif

}  // namespace

NumberFormat SystemNumberFormat() {
  const char separator = LocaleDecimalSeparator();
  return NumberFormat{separator != 0 ? separator : '.'};
}

}  // namespace filtrac
