// A window program's command line: -h/--help and --version answer before any window opens (so
// they work without a display); Qt takes its own options (-platform, -style, ...); what Qt
// leaves is the program's files, up to the number it takes, and anything else is a usage error.
// Plain C++.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace filtrac {

// What a window program's command line takes, as its help presents it.
struct ProgramUsage {
  std::string name;  // the program, as --version and the messages begin
  std::string help;  // the text of --help, also printed after a usage error
  std::size_t max_files = 0;
};

// The editor's: no file.
ProgramUsage EditorUsage();

// The help's last line, naming the installed user manual.
std::string ManualLine();

// For the arguments before Qt has seen them (without the program name): the exit status once
// -h, --help or --version has been answered on `out`, or nothing to go on.
std::optional<int> AnswerInfoOptions(const ProgramUsage& usage,
                                     const std::vector<std::string>& args, std::ostream& out);

// What Qt has left of the arguments (without the program name): the files, in order ("--"
// ends the options), or status 2 after a message and the usage on `err`.
struct ProgramArguments {
  std::vector<std::string> files;
  std::optional<int> status;
};
ProgramArguments ReadArguments(const ProgramUsage& usage, const std::vector<std::string>& args,
                               std::ostream& err);

}  // namespace filtrac
