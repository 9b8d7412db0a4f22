/*
 * Each service is written twice, for Windows and for POSIX, and the build picks one set.
 */
#include "editor/system.h"

#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>
#endif

namespace filtrac::system {

#ifdef _WIN32

char LocaleDecimalSeparator() {
  char buffer[8] = {};
  // The returned length counts the closing NUL, so 2 means exactly one character; failure returns
  // 0.
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) == 2
             ? buffer[0]
             : 0;
}

bool SyncFile(std::FILE* file) {
  return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

void SetBinaryStdout() {
  _setmode(_fileno(stdout), _O_BINARY);
}

#else

char LocaleDecimalSeparator() {
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return 0;
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  // The character is copied out before freelocale, which ends the life of the radix string.
  const char separator = (radix != nullptr && std::strlen(radix) == 1) ? radix[0] : 0;
  freelocale(locale);
  return separator;
}

bool SyncFile(std::FILE* file) {
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

void SetBinaryStdout() {}

#endif

}  // namespace filtrac::system
