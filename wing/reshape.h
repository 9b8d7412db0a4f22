// Changing a profile before it is placed: its thickness scaled, its trailing edge thickened.
//
// Both work along the chord as placing takes it (place.h): an airfoil's x is already a chord
// fraction, a plain shape's leading edge is at 0 and its x extent is 1; heights are chord
// fractions too.
// The upper surface runs from the first point to the leading edge, the lower one on to the last.
#pragma once

#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

// The profile with its greatest thickness (measured across the chord) made `thickness`, a
// chord fraction, the mean line kept: at each point, the height half-way to the other surface
// stays and the half thickness is scaled. NACA 0012 made 0.18 thick is a NACA 0018; NACA 2412
// made 0.06 thick keeps its mean line and lies within 0.001 of the chord of a NACA 2406 (whose
// thickness is laid along the mean line's normal, not across the chord).
Profile ScaleThickness(const Profile& profile, double thickness);

// The profile with a trailing edge at least `thickness` thick (a chord fraction): what it
// lacks is added half above and half below, growing from nothing at mid-chord as the square of
// the way to the tail, so the front half is unchanged and the rear blends in smoothly. A
// closed trailing edge (a single point) is split in two. A thicker edge is kept as it is.
Profile ThickenTrailingEdge(const Profile& profile, double thickness);

// The profile as the face's keys change it: made `thickness` per cent thick when that is
// above 0, then its trailing edge thickened to `trailing_edge` millimetres of the face's chord.
Profile ReshapeForFace(const Profile& profile, const FaceSettings& face);

}  // namespace filtrac::wing
