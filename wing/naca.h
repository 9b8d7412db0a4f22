// Built-in airfoils: the NACA four- and five-digit sections, computed from their published
// formulas, so that a project can name one instead of a file.
//
// "naca:2412" is the four-digit section (2 % camber at 40 % of the chord, 12 % thick) with its
// classic open trailing edge, 0.126 % of the chord each side; "naca:2412:closed" closes it (the
// thickness law's last coefficient -0.1036 instead of -0.1015). Five digits name the normal
// five-digit sections: "naca:23012" has a design lift of 0.15 a unit of its first digit (0.3),
// its camber peak at 0.05 a unit of its second (15 % of the chord), a third digit 0 and the
// thickness in the last two; ":closed" closes them the same way.
#pragma once

#include <string_view>

#include "wing/profile.h"

namespace filtrac::wing {

// The words of a built-in profile's text: "naca:" before the digits, ":closed" after them.
inline constexpr std::string_view kBuiltInPrefix = "naca:";
inline constexpr std::string_view kClosedSuffix = ":closed";

// Whether a project's profile names a built-in airfoil (it starts with "naca:") rather than a
// file.
bool IsBuiltInProfile(std::string_view profile);

// The section `profile` names: unit chord, leading edge at (0, 0), the Selig loop of profile.h
// with `samples` + 1 points a surface, x spaced by a cosine rule (denser at the nose and the
// tail), the upper surface's point k before the leading edge paired with the lower surface's
// point k after it at the same x (the x = 0 point `samples`), the leading edge found as a
// file's reader finds it, named "NACA 2412" (or "NACA 2412 fermé"). Any other text raises
// `Error` "naca:2x12 : profil NACA inconnu (...)" saying what is expected.
Profile NacaProfile(std::string_view profile, int samples = 200);

}  // namespace filtrac::wing
