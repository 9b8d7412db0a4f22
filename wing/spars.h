// Spar slots (`[[spar]]`): each spar's slot cut into the core's outline on both faces, after
// the sheeting and edge stock are taken (allowances.h), so that the wire runs down into the slot
// and back out as part of the profile's route. The kerf pass then puts the wire's path half a
// kerf outside the outline, so the slot's walls come out where they are designed.
//
// A slot stands on the chord line as placing puts it (place.h): its centre `position` along
// the chord from the leading edge, its walls `width` apart, square to the chord line or
// vertical on the face; its floor `depth` inside the core's surface at the centre, along the
// chord (square) or level (vertical), or for a V-shaped slot the walls meeting there. Every
// point the slot adds is a section start (`Profile::corners`), so that root and tip go into
// and out of each slot together.
#pragma once

#include <vector>

#include "wing/allowances.h"
#include "wing/failure.h"
#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

// Where the spar's slot centre stands on a face: millimetres from the leading edge along the
// chord line. The tip's is `tip_position` when given, else the root's at the same chord
// fraction (`proportional`) or the same millimetres.
double SparCentre(const Spar& spar, const Project& project, bool root);

// The profile with one slot cut into its upper (`top`) or lower surface: the surface between
// the slot's walls replaced by the walls and the floor. Fails (nothing) when a wall misses the
// surface (the slot beyond the chord, over the leading edge or an edge stock's cut), and with
// `too_deep` set when the floor reaches the other surface or does not reach below the
// surface's ends. Walls square to a chord from (0, 0) to (10, 0) through a square (10, 1),
// (0, 1), (0, -1), (10, -1), a 2 mm wide and 1 mm deep slot at 5 mm on top give (10, 1),
// (6, 1), (6, 0), (4, 0), (4, 1), (0, 1), ...
struct SlotCut {
  std::optional<Profile> profile;
  bool too_deep = false;
};
SlotCut CutSlot(const Profile& placed, const ChordLine& chord, const Spar& spar, double centre);

// Every spar's slot, as the project asks for the root (`root`) or the tip face. A slot that
// misses the profile, is deeper than it, overlaps another on the same side, is no wider than
// the face's kerf, or whose order along the chord is not the same on both faces adds a failure
// naming its spar's key and leaves the profile as it came.
Profile CutSparSlots(const Profile& placed, const Project& project, bool root,
                     std::vector<Failure>& failures);

}  // namespace filtrac::wing
