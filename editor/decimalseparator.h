// The decimal separator of every number the editor shows, reads or writes.
#pragma once

namespace filtrac {

// The separator in force: the system locale's, read at the first use or by the last
// `ReadDecimalSeparator`, or the one last set.
char DecimalSeparator();

// Reads the system locale's separator again (at start-up and when the system announces a
// change). A locale that cannot be read, or whose separator is not one character, gives '.'.
void ReadDecimalSeparator();

// Sets the separator, for tests and for callers that know it better.
void SetDecimalSeparator(char separator);

}  // namespace filtrac
