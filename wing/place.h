// Placing a profile on its face.
#pragma once

#include "wing/geometry.h"
#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

// The profile's loop in face millimetres. An airfoil's coordinates are chord fractions with
// the leading edge at (0, 0): they are multiplied by `chord`. A plain shape has units of its
// own: its leading edge (`Profile::leading_edge`) goes to (0, 0) and its x extent becomes
// `chord`. Then the loop turns by `incidence` degrees about (pivot * chord, 0), a positive
// angle raising the leading edge, and moves by (x, y). With chord 100, pivot 0.25, incidence 0
// and (x, y) = (10, 5), an airfoil's point (1, 0.1) lands at (110, 15); with incidence 90 its
// leading edge lands at (35, 30).
Polyline PlaceProfile(const Profile& profile, const FaceSettings& face);

// The millimetres of the face a unit of the profile's file becomes: `chord` for an airfoil,
// `chord` over its x extent for a plain shape.
double PlacedScale(const Profile& profile, const FaceSettings& face);

}  // namespace filtrac::wing
