// The profile as a curve: an airfoil file samples a smooth curve, often coarsely (a few dozen
// points), and the straight lines between its points cut inside that curve at the nose by more
// than the tolerance. Reading it as the smooth curve through its points lets synchronising, the
// resampling and the kerf follow the curve the file stands for.
#pragma once

#include <optional>
#include <stop_token>
#include <vector>

#include "wing/profile.h"

namespace filtrac::wing {

// How far the sampled curve may stray from the smooth one, as a share of the tolerance.
inline constexpr double kCurveShare = 0.1;

// Whether a face's profile is read as a smooth curve: `smooth` when given, else as its file
// type has it (airfoil files yes, plain lists and ".cut" files no).
bool IsSmooth(const std::optional<bool>& smooth, const Profile& profile);

// The points of the profile's corners, where its curve may turn sharply: for an airfoil its
// trailing edge (the first point) and the point on either side of it that turns by more than
// `kCornerDegrees` (the ends of an open trailing edge); for a plain shape every turn sharper
// than that; and the corners its cuts made (`Profile::corners`). In order.
std::vector<int> CurveCorners(const Profile& profile);

// The profile read as a smooth curve: through each run of its points from one corner
// (`CurveCorners`) to the next, a natural cubic spline parametrised by the chord lengths
// between the points (all round the loop when it has no corner), sampled so finely that no
// segment strays farther than `error` from that curve. Every point of a file written in full is
// kept, its
// leading edge and corners at their new indexes; a run of two points stays a straight line.
// A rounded file (`Profile::rounding`, in the profile's units) whose points are denser than
// its rounding lets them say anything is read through fewer of them, each moved onto the
// parabola that best fits its neighbours: the curve then runs within the rounding of the
// true one rather than along the rounding's steps (0.025 mm on a 250 mm chord at four
// decimals), and its corners alone stay where the file has them. Checks `stop` (stop.h) every
// so many points.
Profile SmoothProfile(const Profile& profile, double error, const std::stop_token& stop = {});

}  // namespace filtrac::wing
