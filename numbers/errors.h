// The editor's errors. Each carries the exact French message the user sees; the
// application's error box adds the final full stop.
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
