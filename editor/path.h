// The cutting path: the wire's start point 0 at (0, 0), then the points 1 to LastPoint.
#pragma once

#include <cstddef>
#include <vector>

#include "numbers/real.h"

namespace filtrac {

// One coordinate of every point. Index 0 is the start point of the wire and stays 0; the
// storage grows as points beyond the end are written, and reads beyond it give 0.
class Coordinates {
 public:
  Real operator[](int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < values_.size() ? values_[index] : Real();
  }
  // Writes a point of the path; index 0 is never written.
  void Set(int index, Real value);

 private:
  std::vector<Real> values_;
};

struct Path {
  Coordinates PointX, PointY;
  int LastPoint = 1;  // the path is 1..LastPoint; in the editor it never decreases

  // Appends a point after LastPoint.
  void Append(Real x, Real y);
};

}  // namespace filtrac
