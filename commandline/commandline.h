// Every program's command line reads through CLI11 and prints one help, in French. The window
// programs' command line besides: -h/--help and --version answer before any window opens (so
// they work without a display); Qt takes its own options (-platform, -style, ...); what Qt
// leaves is the program's files, up to the number it takes, and anything else is a usage error.
// Plain C++.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace filtrac {

// Gives `app` the help of every Filtrac program: "Utilisation : NAME SYNOPSIS" (CLI11's own
// synopsis when `synopsis` is empty), the description, then "Arguments :" and "Options :" with
// each entry's description from column `width`, then the footer after a blank line.
void UseFrenchHelp(CLI::App& app, const std::string& synopsis, std::size_t width);

// Gives `app` the flags -h/--help and --version, which it reads like any other (CLI11's own
// help flag is removed), so that the first of them given answers; "--help=x" is an error.
void AddInfoFlags(CLI::App& app);

// The first of the help and version flags given in what `app` parsed, or null.
const CLI::Option* FirstInfoFlag(const CLI::App& app);

// The first word before "--" that the programs refuse as an unknown option where CLI11 would
// read it otherwise, or nothing: one that starts like -h but goes on ("-hx", "-hh": short flags
// run together, for CLI11; -h is the only short flag), or a dash and a digit ("-1": a value
// or a file, for CLI11) unless it follows one of `value_options` as its value.
std::optional<std::string> RefusedWord(const std::vector<std::string>& args,
                                       const std::vector<std::string>& value_options = {});

// Whether `word` comes before `other` in `args` (the last `other` given), or `other` is not
// one of them: the usage error names the first problem.
bool ComesBefore(const std::vector<std::string>& args, const std::string& word,
                 const std::string& other);

// What a window program's command line takes, as its help presents it.
struct ProgramUsage {
  std::string name;         // the program, as --version and the messages begin
  std::string synopsis;     // the usage line after the name
  std::string description;  // the lines below the usage line
  std::size_t max_files = 0;
  std::string file_name;  // the files' entry in the help, when it takes some
  std::string file_help;
};

// The editor's: no file.
ProgramUsage EditorUsage();

// The text of --help, also printed after a usage error.
std::string HelpText(const ProgramUsage& usage);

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
