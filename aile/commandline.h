// The wing designer's command line: `filtrac-aile [PROJECT.toml]`. -h/--help and --version
// answer before any window opens (so they work without a display); Qt takes its own options
// (-platform, -style, ...); one project file may follow, anything else is a usage error.
// Plain C++.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace filtrac::aile {

// The help text of `filtrac-aile --help`, also printed after a usage error.
std::string AileUsage();

// For the arguments before Qt has seen them (without the program name): the exit status once
// -h, --help or --version has been answered on `out`, or nothing to go on.
std::optional<int> AnswerAileInfoOptions(const std::vector<std::string>& args, std::ostream& out);

// For the arguments Qt has left (without the program name): the project file to open ("" for
// none) in `project`, or status 2 after a message and the usage on `err`.
std::optional<int> ReadAileArguments(const std::vector<std::string>& args, std::string& project,
                                     std::ostream& err);

}  // namespace filtrac::aile
