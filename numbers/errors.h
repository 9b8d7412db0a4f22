// The errors of numbers, and of a file that cannot be written: the one error type with the
// messages the editor gives them.
#pragma once

#include <string>

#include "errors/error.h"

namespace filtrac {

// A field text that does not read as a number; the message quotes the text as typed, NUL
// bytes included.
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
