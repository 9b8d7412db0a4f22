// Errors of the wing engine. Each carries the French message the user sees, already placed
// ("naca2412.dat:7: ...", "aile.toml:4:9: ...").
#pragma once

#include <stdexcept>
#include <string>

namespace filtrac::wing {

class WingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A profile file that cannot be read or has a bad line.
class ProfileError : public WingError {
 public:
  using WingError::WingError;
};

// A project file that cannot be read, does not parse, or holds a bad value.
class ProjectError : public WingError {
 public:
  using WingError::WingError;
};

}  // namespace filtrac::wing
