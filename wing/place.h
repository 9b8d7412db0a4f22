// Placing a profile on its face.
#pragma once

#include <optional>

#include "wing/failure.h"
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

// Why a face's placed loop cannot be cut, as a failure of the face's `profile` key: a
// coordinate beyond `kFarthestCoordinate` or not a number, so far that the engine's arithmetic
// would overflow (an airfoil file of millimetres, a chord of 1e300). None when all lie within:
// "[tip] profile : aile.dat : le profil placé irait au-delà de 1000000000 mm de l'origine des
// tours ([tip] chord = 1e+300 mm, [tip] x = 100 mm, [tip] y = 35 mm)".
std::optional<Failure> PlacedTooFar(const Polyline& placed, const FaceSettings& face,
                                    const std::string& section);

}  // namespace filtrac::wing
