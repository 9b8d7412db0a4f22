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

// The block as a solid, as far as [block] front, length, bottom and height give it (the same
// section on both faces): the wire loop on each face with its half kerf (`*_half_kerf`, its
// largest) must lie inside it, each side out naming its key ("le fil sur la face gauche,
// saignée comprise, sort du bloc par l'avant : x 38.200 mm, l'avant du bloc à 40.000 mm
// ([block] front)"); the lead-in point, where the wire comes down, must be outside it ([cut]
// lead_in); and no move with the wire off may go through it, each naming the key that places
// the move as `CheckColdMoves` does. None when no key of it is given.
std::vector<Failure> CheckBlock(const std::vector<Move>& moves, const Polyline& left_loop,
                                const Polyline& right_loop, double left_half_kerf,
                                double right_half_kerf, const BlockSettings& block);

}  // namespace filtrac::wing
