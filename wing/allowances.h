// Room the core leaves for the wing's other parts, taken off the placed profile before the
// kerf: hardwood strips at the leading and trailing edges (edge stock, `[cut]
// leading_edge_stock` and `trailing_edge_stock`) and balsa sheets on both sides (`[cut]
// sheeting_top` and `sheeting_bottom`).
//
// Both work across the face's chord line as placing puts it (place.h), in millimetres: the
// profile is neither moved nor scaled, so the sheeted and edged wing has the designed profile,
// chord, leading edge and trailing edge.
#pragma once

#include <vector>

#include "wing/failure.h"
#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

// The chord line of a face as placing puts it: its leading edge and trailing edge on the face.
struct ChordLine {
  Point2 leading;
  Point2 trailing;
};
ChordLine PlacedChord(const FaceSettings& face);

// The profile set in by the sheets' thickness: each side's surface moved along its normal,
// into the profile, by its sheet (`top` over the upper surface, from the trailing edge to the
// leading edge, `bottom` under the lower one); an open trailing edge's face is not sheeted.
// Where the set-in surfaces cross (at the nose when a sheet is thicker than its radius, at
// the tail where the section is thinner than both sheets) the loop they make is cut off, so the
// core ends where the sheets will meet. The square (10, 10), (0, 10), (0, 0), (10, 0), its
// leading edge (0, 0) and its open trailing edge on the right, with 1 mm sheets becomes
// (10, 9), (1, 9), (1, 1), (10, 1).
Profile SetIn(const Profile& placed, const ChordLine& chord, double top, double bottom);

// The profile cut square to the chord `leading` millimetres behind the leading edge and
// `trailing` before the trailing edge (0 for no cut): each cut is a straight edge across the
// profile, the room of its hardwood strip. The trailing cut's upper corner becomes the first
// point, the leading cut's upper corner the leading edge, and the other corners are kept as
// `Profile::corners`, so that root and tip reach them together.
Profile CutEdgeStock(const Profile& placed, const ChordLine& chord, double leading,
                     double trailing);

// Both, as the project asks for the root (`root`) or the tip face: sheeting first, then the
// edge stock, the tip's stock scaled by the chords when `stock_proportional`. Sheets as thick
// as the section or more, or stock that leaves nothing, add a failure naming the key and leave
// the profile as it came.
Profile TakeAllowances(const Profile& placed, const Project& project, bool root,
                       std::vector<Failure>& failures);

}  // namespace filtrac::wing
