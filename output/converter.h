// `filtrac-cut`: a list of points in, the editor's ".cut" text out, without the window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "numbers/numberformat.h"

namespace filtrac {

// Runs the converter on its arguments (without the program name), numbers written and read
// in `format` unless --decimal-point names another separator, reading standard input
// from `in` and writing standard output and error to `out` and `err`. Returns the exit
// status: 0 done, 1 a bad input line or a file that cannot be read or written (nothing is
// written then), 2 a usage error.
int RunConverter(const std::vector<std::string>& args, const NumberFormat& format, std::istream& in,
                 std::ostream& out, std::ostream& err);

}  // namespace filtrac
