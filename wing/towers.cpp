#include "wing/towers.h"

namespace filtrac::wing {

Point2 WireAt(Point2 left, double left_z, Point2 right, double right_z, double z) {
  return Lerp(left, right, (z - left_z) / (right_z - left_z));
}

void ProjectToTowers(std::vector<Move>& moves, double block_left, double block_width,
                     double tower_distance) {
  const double right_z = block_left + block_width;
  for (Move& move : moves) {
    move.left_tower = WireAt(move.left_face, block_left, move.right_face, right_z, 0);
    move.right_tower = WireAt(move.left_face, block_left, move.right_face, right_z, tower_distance);
  }
}

}  // namespace filtrac::wing
