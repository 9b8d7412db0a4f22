/*
 * Keeps one separator for the whole program, filled from the locale on first use unless set
 * before.
 */
#include "editor/decimalseparator.h"

#include "editor/system.h"

namespace filtrac {

namespace {

char current = 0;  // 0 until read or set

}  // namespace

char DecimalSeparator() {
  if (current == 0) ReadDecimalSeparator();
  return current;
}

void ReadDecimalSeparator() {
  const char separator = system::LocaleDecimalSeparator();
  current = separator != 0 ? separator : '.';
}

// Setting 0 makes the next DecimalSeparator call read the locale again.
void SetDecimalSeparator(char separator) {
  current = separator;
}

}  // namespace filtrac
