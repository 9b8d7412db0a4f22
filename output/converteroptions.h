// The command line of `filtrac-cut`:
//     filtrac-cut [--speed MM_PER_S] [--decimal-point SEP] [INPUT [OUTPUT]]
// with -h/--help and --version, read by CLI11. "--" ends the options; "-" alone is a file name
// (a standard stream). Options take their value as the next argument or after "=".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace filtrac {

// The help text, also printed after a usage error.
std::string ConverterHelp();

struct ConverterOptions {
  enum class Action { kConvert, kHelp, kVersion };
  Action action = Action::kConvert;
  std::string speed = "2";           // as typed; read like a field, later
  std::optional<char> decimalPoint;  // '.' or ','; the locale's when absent
  std::vector<std::string> files;    // INPUT and OUTPUT, at most two
};

// Reads the arguments (without the program name) into `options`. Returns the usage error's
// text, in French ("option inconnue --bogus"), or nothing.
std::optional<std::string> ParseConverterOptions(const std::vector<std::string>& args,
                                                 ConverterOptions& options);

}  // namespace filtrac
