// Checks of a timed job against the machine.
#pragma once

#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/project.h"

namespace filtrac::wing {

// French messages for the towers that leave their travel (X from 0 to `travel_x`, Y from 0
// to `travel_y`) or move faster than `max_tower_speed`, each naming the point (move k is
// point k, home point 0) and the key: "point 12 (profil) : tour gauche en X à -3.215 mm, hors
// de la course 0 à 1000 mm ([machine] travel_x)". At most `kMaxReported` messages, then one
// saying how many more there are.
constexpr int kMaxReported = 10;
std::vector<std::string> CheckMachine(const std::vector<Move>& moves,
                                      const MachineSettings& machine);

}  // namespace filtrac::wing
