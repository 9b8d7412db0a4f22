// The editor's errors. Each carries the exact French message the user sees; the
// application's error box adds the final full stop.
#pragma once

#include <stdexcept>
#include <string>

namespace filtrac {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A field text that does not read as a number; the message quotes the text as typed.
class ConversionError : public Error {
 public:
  explicit ConversionError(const std::string& text);
};

class OverflowError : public Error {
 public:
  OverflowError() : Error("Débordement flottant") {}
};

class ZeroDivideError : public Error {
 public:
  ZeroDivideError() : Error("Division flottante par zéro") {}
};

class InvalidOperationError : public Error {
 public:
  InvalidOperationError() : Error("Opération flottante incorrecte") {}
};

// A file that cannot be created or replaced; the message names the path.
class FileCreateError : public Error {
 public:
  explicit FileCreateError(const std::string& path) : Error("Ne peut créer le fichier " + path) {}
};

}  // namespace filtrac
