// A wing in panels: a planform of stations (`[[wing.station]]`, from the root out) and the
// panel a project cuts between two of its span positions (`[wing] from` and `to`).
//
// Between two neighbouring stations the chord, the leading edge's x and y and the incidence
// go linearly with the span, and the profile is blended point by point: both stations'
// profiles sampled at the same arc-length fractions of each surface, then mixed. The panel's
// root is the planform at `from`, its tip at `to`; the root stands on the block's left face
// and the tip `to - from` from it (the left half, `half = "left"`, is the mirror image). With
// no stations the faces are [root] and [tip].
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "wing/failure.h"
#include "wing/profile.h"
#include "wing/project.h"

namespace filtrac::wing {

// The planform at a span position: the face (its pivot, thickness and trailing edge from
// `base`), and the stations it lies between, `blend` of the way from `below` to `above`
// (0 at a station itself).
struct PlanformPoint {
  FaceSettings face;
  std::size_t below = 0;
  std::size_t above = 0;
  double blend = 0;
};
// `stations` must be in order of span and `span` within them.
PlanformPoint PlanformAt(const std::vector<Station>& stations, double span,
                         const FaceSettings& base);

// Why the project's panel cannot be cut from its planform: stations out of order, a panel
// outside the planform, empty, or wider than the block or the machine. Each names its key.
std::vector<Failure> PanelProblems(const Project& project);

// The project with its faces from the planform, its block as wide as the panel and its
// mirror turned for a left half; `project` must have stations and no `PanelProblems`.
Project PanelProject(const Project& project);

// The profile `blend` of the way from `a` to `b`: each surface (the upper from the trailing
// edge to the leading edge, the lower back) sampled at `samples` arc-length fractions, closer
// at both ends, and mixed point by point. Blend 0 gives `a` itself, 1 gives `b`.
Profile BlendProfiles(const Profile& a, const Profile& b, double blend, int samples = 160);

// The panel next to the project's (`forward`: outwards, else inwards): as wide as it, from its
// tip on (or up to its root), cut short at the planform's end; none when there is none. The
// tip's panel, cut short, is as wide as the panels that fill the span inboard of it: from 800
// to 1100 of a planform from 0 the panel inwards is 400 to 800.
std::optional<WingSettings> NextPanel(const Project& project, bool forward);

}  // namespace filtrac::wing
