// Timing: while cutting the faster face moves at the cut speed; with the wire off (the G0
// moves) the faster tower moves at the rapid speed.
#pragma once

#include <vector>

#include "wing/engine.h"

namespace filtrac::wing {

// The time of a move whose faces travel `left` and `right` mm: the longer over `speed`.
// 10 mm and 6 mm at 2 mm/s take 5 s.
double MoveTime(double left, double right, double speed);

// Sets every move's time, the first starting at home (0, 0) on both faces and towers: a
// cutting move by its faces at `speed`, a move with the wire off by its towers at
// `rapid_speed`.
void TimeMoves(std::vector<Move>& moves, double speed, double rapid_speed);

}  // namespace filtrac::wing
