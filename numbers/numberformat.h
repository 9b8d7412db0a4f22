// How numbers are written and read: the decimal separator of every number the editor
// shows, reads or writes. A value handed to the number text and the parser, never a setting
// of the process.
#pragma once

namespace filtrac {

struct NumberFormat {
  char decimalSeparator = '.';
};

// The format of the user's default locale: its separator, or '.' when the locale cannot be
// read or its separator is not one character. Read at start-up, and again when the system
// announces a locale change.
NumberFormat SystemNumberFormat();

}  // namespace filtrac
