// The route: from home to the profile and back, on both faces.
#pragma once

#include <vector>

#include "wing/engine.h"
#include "wing/synchronise.h"

namespace filtrac::wing {

// The moves of the job on the faces (towers and times not yet set), `left`/`right` being the
// wire-centre loops on the block's left and right faces and `left_trailing`/`right_trailing`
// the designed trailing edges. Home is (0, 0); rise to `safe_height`, go over above the
// lead-in point (`lead_in` behind the trailing edge, at its height), come down to it, cut in
// to the loop's first point, round the loop back to it, out to the lead-in point, up, back
// above home and down to it. Moves that would leave both faces where they are are left out.
// With both trailing edges at (120, 30), `lead_in` 10 and `safe_height` 150, the faces go
// (0, 150), (130, 150), (130, 30), the loop from its first point round to it, (130, 30),
// (130, 150), (0, 150), (0, 0).
std::vector<Move> BuildRoute(const Polyline& left, const Polyline& right, Point2 left_trailing,
                             Point2 right_trailing, double lead_in, double safe_height);

}  // namespace filtrac::wing
