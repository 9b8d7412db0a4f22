// The editor's command line: -h/--help and --version answer before any window opens (so they
// work without a display); Qt takes its own options (-platform, -style, ...); anything else is
// a usage error. Plain C++.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace filtrac {

// The help text of `Filtrac --help`, also printed after a usage error.
std::string EditorUsage();

// For the arguments before Qt has seen them (without the program name): the exit status once
// -h, --help or --version has been answered on `out`, or nothing to go on.
std::optional<int> AnswerEditorInfoOptions(const std::vector<std::string>& args, std::ostream& out);

// For the arguments Qt has left (without the program name): status 2 after a message and the
// usage on `err` when there are any, or nothing to go on.
std::optional<int> RefuseEditorArguments(const std::vector<std::string>& args, std::ostream& err);

}  // namespace filtrac
