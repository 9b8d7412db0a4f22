#include "wing/timing.h"

#include <algorithm>

namespace filtrac::wing {

double MoveTime(double left, double right, double speed) {
  return std::max(left, right) / speed;
}

void TimeMoves(std::vector<Move>& moves, double speed, double rapid_speed) {
  Move at;  // home
  for (Move& move : moves) {
    move.time = IsCutting(move.stage)
                    ? MoveTime(Distance(at.left_face, move.left_face),
                               Distance(at.right_face, move.right_face), speed)
                    : MoveTime(Distance(at.left_tower, move.left_tower),
                               Distance(at.right_tower, move.right_tower), rapid_speed);
    at = move;
  }
}

}  // namespace filtrac::wing
