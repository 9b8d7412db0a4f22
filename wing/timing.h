// Timing: the faster face moves at the cut speed.
#pragma once

#include <vector>

#include "wing/engine.h"

namespace filtrac::wing {

// The time of a move whose faces travel `left` and `right` mm: the longer over `speed`.
// 10 mm and 6 mm at 2 mm/s take 5 s.
double MoveTime(double left, double right, double speed);

// Sets every move's time, the first starting at home (0, 0) on both faces.
void TimeMoves(std::vector<Move>& moves, double speed);

}  // namespace filtrac::wing
