// The wire along a job in time, for the simulation: where it is on both faces and both
// towers at any moment, moving in a straight line at constant speed during each move.
#pragma once

#include <vector>

#include "wing/engine.h"

namespace filtrac::aile {

struct WireAt {
  wing::Point2 left_face;
  wing::Point2 right_face;
  wing::Point2 left_tower;
  wing::Point2 right_tower;
  int move = 0;  // the move under way, from 1; 0 at home before the first
  bool cutting = false;
};

class Timeline {
 public:
  explicit Timeline(const std::vector<wing::Move>& moves);

  double duration() const { return ends_.empty() ? 0 : ends_.back(); }

  // The wire at `t` seconds from the start, held at home before 0 and at the end after the
  // duration. At a move's end it is that move's end point.
  WireAt At(double t) const;

 private:
  std::vector<wing::Move> moves_;
  std::vector<double> ends_;  // each move's end time
};

}  // namespace filtrac::aile
