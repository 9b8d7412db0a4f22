// `filtrac-wing PROJECT.toml [--format cut|gcode|svg] [-o OUTPUT]`: a wing project in, its
// G-code (by default), ".cut" text or SVG picture out.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace filtrac::wing {

// Runs the command on its arguments (without the program name), writing standard output and
// error to `out` and `err`. Returns the exit status: 0 done; 1 a project, profile or job that
// cannot be cut, or an output that cannot be written (nothing is written then); 2 a usage
// error. "--help" and "--version" print to `out` and return 0. ".cut" numbers are written
// with `decimal_separator`, or the one "--decimal-point" gives.
int RunWingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   char decimal_separator = '.');

}  // namespace filtrac::wing
