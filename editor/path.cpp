/*
 * Grows the coordinate storage on demand; Set never writes an index below 1, so the start point
 * keeps reading as 0.
 */
#include "editor/path.h"

#include <cassert>

namespace filtrac {

void Coordinates::Set(int index, Real value) {
  assert(index >= 1);
  if (index < 1) return;
  if (static_cast<std::size_t>(index) >= values_.size()) values_.resize(index + 1);
  values_[index] = value;
}

void Path::Append(Real x, Real y) {
  LastPoint = LastPoint + 1;
  PointX.Set(LastPoint, x);
  PointY.Set(LastPoint, y);
}

}  // namespace filtrac
