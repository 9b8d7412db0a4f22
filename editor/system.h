// The few services that differ between operating systems, kept in one place.
#pragma once

#include <cstdio>

namespace filtrac::system {

// The decimal separator of the user's default locale, or 0 when it cannot be read or is
// not a single character. The process locale is left alone.
char LocaleDecimalSeparator();

// Flushes a file to the disk before it replaces another; false on failure.
bool SyncFile(std::FILE* file);

// Makes standard output binary, so CR LF line ends pass unchanged.
void SetBinaryStdout();

}  // namespace filtrac::system
