// The kerf: the wire centre runs outside the kept foam by half the melted width.
#pragma once

#include <functional>
#include <stop_token>
#include <utility>
#include <vector>

#include "wing/project.h"
#include "wing/synchronise.h"

namespace filtrac::wing {

// Half the kerf on each segment of a paired loop (segment i from point i to i + 1, the last
// closing the loop), for each face, both settled together. A constant kerf gives half of it
// everywhere; a kerf model is read at the speed that face's wire moves on the segment when the
// faster face moves at `speed`: along the segment set out by its half kerf (longer by the mitres at
// convex corners, shorter at concave ones), the kerfs and those lengths read again in turn until
// they settle. The model is linear between the calibration speeds and clamped beyond them: with
// pairs (2, 1.6) and (6, 0.8), a face at 3 mm/s gets a kerf of 1.4 and so an offset of 0.7.
// `faster_speeds`, when given, is the faster face's speed on each segment instead of `speed`
// (a move slowed for the towers).
struct FaceHalfKerfs {
  std::vector<double> root;
  std::vector<double> tip;
};
FaceHalfKerfs HalfKerfsOfBoth(const PairedPath& path, const CutSettings& cut,
                              const std::vector<double>& faster_speeds = {});

// The kerf model's kerf at a speed, as described above.
double ModelKerf(const std::vector<KerfPoint>& model, double speed);

// Half the kerf `model` gives each face (root, tip) of a paired move whose faces travel `root`
// and `tip` mm, the faster at `faster_speed`: with the model above, 4 and 2 mm at 6 mm/s give
// (0.4, 0.7).
std::pair<double, double> ModelHalfKerfs(const std::vector<KerfPoint>& model, double root,
                                         double tip, double faster_speed);

// The half kerfs (root, tip) of one paired move of the offset loops, from its ends on each face
// (a face that waits has both at one point).
using MoveHalfKerfs = std::function<std::pair<double, double>(Point2 root_from, Point2 root_to,
                                                              Point2 tip_from, Point2 tip_to)>;

// Offsets both loops of a paired path outwards (loops run anticlockwise) by their own half
// kerfs. Each corner gets the meeting point of its two offset segments; where that point is
// farther than `mitre_limit` half kerfs from the corner, a convex corner is cut square to its
// bisector at that distance (two points, never nearer the corner than the half kerf), and
// the other face waits at its own corner meanwhile. A mitre up to `mitre_slack` (the
// tolerance) past the limit is kept, so that nearly straight corners get no tiny bevels. Loops
// that the offset makes (concave parts tighter than the offset, thin ends) are cut off at their
// crossing: the face waits at the crossing point while the other face goes on, so the points stay
// paired and neither loop crosses itself. With half kerfs of 0.5 and a limit of 2, the square
// (0, 0), (10, 0), (10, 10), (0, 10) becomes (-0.5, -0.5), (10.5, -0.5), (10.5, 10.5),
// (-0.5, 10.5); the triangle (0, 0), (20, 0), (0, 3) gets at its 8.5° corner (20, 0) the bevel
// (20.966, -0.5), (21.029, 0.351), 1 mm out along the bisector. A bevel is a move of its own,
// which the core path has not: given `bevel_half_kerfs` (a kerf model), each is set out by the
// half kerf of its own paired move instead of its wider neighbour's, `mitre_limit` times it out
// along the bisector from one offset line to the other, but no nearer the corner than either
// line's point beside it (so that the wire keeps each move's half kerf from the profile); its
// ends and their kerfs are read again in turn until they settle. With 0.3 for the triangle's
// bevel move, it is (20.564, -0.5), (20.632, 0.411), 0.6 mm out. Checks `stop` (stop.h) in the
// loop removal.
PairedPath OffsetPaired(const PairedPath& path, const std::vector<double>& root_half_kerfs,
                        const std::vector<double>& tip_half_kerfs, double mitre_limit,
                        double mitre_slack, const std::stop_token& stop = {},
                        const MoveHalfKerfs& bevel_half_kerfs = {});

// Sets each segment of a kerf model out by the kerf of its own move as the offset loops have it:
// its length from where its offset line meets its neighbours' (mitres and bevels by their own
// half kerfs), not `HalfKerfsOfBoth`' estimate, which a mitre between unequal half kerfs or a bevel
// set out by its own move's kerf misses. The kerfs and the lengths they give are read again in
// turn, damped where a round swings them back, until they settle; `halves` (from
// `HalfKerfsOfBoth`) are replaced by what they settle to. `move_half_kerfs` reads every move,
// segments and bevels alike. Checks `stop` every round.
void SettleHalfKerfs(const PairedPath& path, FaceHalfKerfs& halves, double mitre_limit,
                     double mitre_slack, const MoveHalfKerfs& move_half_kerfs,
                     const std::stop_token& stop = {});

// One face's loop without its self-crossings, as above: each loop cut off is the smaller
// side of its crossing, and its points all move to the crossing point. Same size as `loop`.
// Checks `stop` at each crossing and inside the search for them.
Polyline RemoveLoops(Polyline loop, const std::stop_token& stop = {});

}  // namespace filtrac::wing
