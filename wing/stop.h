// Stopping a run part way: whoever starts a run holds a std::stop_source and passes its token
// down; each pass checks it between its steps (a section, a round of loop removal, a row of
// crossing tests), so that a run asked to stop ends within milliseconds, whatever its size.
// A default token never stops.
#pragma once

#include <stdexcept>
#include <stop_token>

namespace filtrac::wing {

// Raised by a pass whose run was asked to stop. It is not an `Error`: nothing is wrong
// with the project, and the run that catches it (`RunJob`) shows no failure for it.
class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("calcul arrêté") {}
};

// Ends the pass with `Stopped` once its run has been asked to stop.
inline void ThrowIfStopped(const std::stop_token& stop) {
  if (stop.stop_requested()) throw Stopped();
}

}  // namespace filtrac::wing
