// Errors of the sender: each carries the French message the user sees, already placed
// ("ligne 12 : ...").
#pragma once

#include <stdexcept>

namespace filtrac::machine {

class MachineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace filtrac::machine
