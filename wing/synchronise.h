// Synchronising the root and the tip: the same number of points, paired so that both faces
// reach every section end together, and no more points than the tolerance needs.
#pragma once

#include <stop_token>
#include <vector>

#include "wing/geometry.h"
#include "wing/profile.h"

namespace filtrac::wing {

// Root and tip points, paired by index (the wire runs from root[i] to tip[i]).
struct PairedPath {
  Polyline root;
  Polyline tip;
};

// Where a profile's loop splits into sections: the trailing edge (0), the leading edge and,
// for a plain shape, every corner (a turn sharper than `kCornerDegrees`), and the corners the
// profile's cuts made (`Profile::corners`), in order.
constexpr double kCornerDegrees = 30;
std::vector<int> SectionStarts(const Profile& profile);

// The points of one section, paired on both faces (root[k] with tip[k]), that synchronising
// keeps: the first, then each time the farthest point whose chord passes within `tolerance` of
// every point between on both faces; the last point, which starts the next section, is not
// among them. Each chord is tested without going back over the points between, but for one
// that passes a point within a hair of the tolerance. With (0, 0), (1, 0.01), (2, 0), (3, 1)
// on both faces and a tolerance of 0.05, points 0 and 2 are kept. Checks `stop` (stop.h) at
// each point kept and every few thousand points tried.
std::vector<std::size_t> KeptPoints(const Polyline& root, const Polyline& tip, double tolerance,
                                    const std::stop_token& stop = {});

// Pairs two placed loops section by section: within each, both are cut at the arc-length
// fractions of either one's points (so neither loses a point of its own), then points are
// dropped wherever both faces can do without them: no segment strays farther than
// `tolerance` from its own face's loop. The result is two closed loops of equal size,
// starting at the trailing edge. Sections are given by `SectionStarts`; both loops must have
// as many, else `Error` names both counts. A root section (10, 0), (5, 0.01), (0, 0) and a
// tip section (10, 0), (7.5, 0), (0, 0) are both cut at 0, 1/4, 1/2 and 1 of their lengths;
// with a tolerance of 0.001 the points at 1/4 go, leaving root (10, 0), (5, 0.01), (0, 0)
// paired with tip (10, 0), (5, 0), (0, 0); with 0.05 only the ends stay. Checks `stop`
// (stop.h) at each section and each point kept (`KeptPoints`).
PairedPath Synchronise(const Polyline& root, const std::vector<int>& root_sections,
                       const Polyline& tip, const std::vector<int>& tip_sections, double tolerance,
                       const std::stop_token& stop = {});

}  // namespace filtrac::wing
