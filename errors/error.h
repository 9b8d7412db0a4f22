// The one error type of every library: what the program was given cannot be used or what it
// was asked cannot be done (a typed number, a line, a profile or project file, a file to
// write). It carries the exact French message the user sees, already placed where it has a
// place ("ligne 3: ...", "naca2412.dat:7: ...", "aile.toml:4:9: ..."); the editor's error box
// adds the final full stop. Usage errors are no exceptions: each program's command line returns
// them, and the program exits with status 2.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace filtrac {

class Error : public std::exception {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}

  // The whole message; a text quoted in it may hold NUL bytes, which what() would cut.
  const std::string& message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace filtrac
