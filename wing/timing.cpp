#include "wing/timing.h"

#include <algorithm>

namespace filtrac::wing {

double MoveTime(double left, double right, double speed) {
  return std::max(left, right) / speed;
}

void TimeMoves(std::vector<Move>& moves, double speed) {
  Point2 left{0, 0};
  Point2 right{0, 0};
  for (Move& move : moves) {
    move.time = MoveTime(Distance(left, move.left_face), Distance(right, move.right_face), speed);
    left = move.left_face;
    right = move.right_face;
  }
}

}  // namespace filtrac::wing
