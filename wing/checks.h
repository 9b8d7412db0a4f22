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

// French messages for the moves with the wire off that would take it through the profile on
// either face (crossing that face's wire loop), naming the point and the key that places the
// move: "point 3 (descente) : le fil froid traverserait le profil sur la face gauche ([cut]
// lead_in)". The rise and the way home name the profiles' x, the moves over them the safe
// height, the way down and up the lead-in.
std::vector<std::string> CheckColdMoves(const std::vector<Move>& moves, const Polyline& left_loop,
                                        const Polyline& right_loop);

}  // namespace filtrac::wing
