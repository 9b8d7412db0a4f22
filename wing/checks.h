// Checks of a timed job against the machine.
#pragma once

#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/failure.h"
#include "wing/project.h"

namespace filtrac::wing {

// The towers that leave their travel (X from 0 to `travel_x`, Y from 0 to `travel_y`) or move
// faster than `max_tower_speed`, each at its point (move k is point k, home point 0) and its
// key, the message naming both: "point 12 (profil) : tour gauche en X à -3.215 mm, hors
// de la course 0 à 1000 mm ([machine] travel_x)". A move with the wire off too fast names
// `rapid_speed`, its speed. At most `kMaxReported` messages, then one
// saying how many more there are (of no key or point).
constexpr int kMaxReported = 10;
std::vector<Failure> CheckMachine(const std::vector<Move>& moves, const MachineSettings& machine);

// The moves with the wire off that would take it through the profile on either face
// (crossing that face's wire loop), at their point and the key that places the move: "point 3
// (descente) : le fil froid traverserait le profil sur la face gauche ([cut] lead_in)". The rise
// and the way home name the profiles' x (the key is the root's), the moves over them the safe
// height, the way down and up the lead-in.
std::vector<Failure> CheckColdMoves(const std::vector<Move>& moves, const Polyline& left_loop,
                                    const Polyline& right_loop);

}  // namespace filtrac::wing
