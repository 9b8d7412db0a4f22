/*
 * Turns a wing described by stations along its span into the settings of one panel, cut between a
 * root and a tip face. PanelProblems checks the stations and the panel's bounds, which the other
 * steps take as sound. PanelProject then reads both ends of the panel through PlanformAt and
 * writes them into a copy of the project. BlendProfiles makes the section between two stations
 * from the share PlanformAt gives, and NextPanel moves the bounds along the span.
 */
#include "wing/planform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "wing/numbers.h"

namespace filtrac::wing {

namespace {

double Mix(double a, double b, double t) {
  return a + (b - a) * t;
}

// A surface's point at arc-length fraction `t` of `line`.
Point2 AtFraction(const Polyline& line, const std::vector<double>& length, double t) {
  const double at = t * length.back();
  // The first point strictly beyond the wanted length, so repeated points are stepped over; at t =
  // 1 there is none and the line's end is returned. With lengths 0, 2, 6 and t = 0.5, the target 3
  // gives k = 2, a quarter of the way along the second segment.
  const auto k = std::upper_bound(length.begin(), length.end(), at) - length.begin();
  if (k >= static_cast<long>(line.size())) return line.back();
  if (k == 0) return line.front();
  const double span = length[k] - length[k - 1];
  return span > 0 ? Lerp(line[k - 1], line[k], (at - length[k - 1]) / span) : line[k];
}

std::vector<double> Lengths(const Polyline& line) {
  // Entry i is the length up to point i, so the last entry is the whole line's.
  std::vector<double> length{0};
  for (std::size_t i = 1; i < line.size(); ++i)
    length.push_back(length.back() + Distance(line[i - 1], line[i]));
  return length;
}

// The upper surface from the trailing edge to the leading edge, and the lower one from the
// leading edge back to the trailing edge (through the first point when the edge is closed,
// its closing segment running along the chord rather than across it).
std::pair<Polyline, Polyline> Surfaces(const Profile& p) {
  const Polyline& q = p.points;
  Polyline upper(q.begin(), q.begin() + p.leading_edge + 1);
  Polyline lower(q.begin() + p.leading_edge, q.end());
  const Point2 step = q.front() - q.back();
  // An open edge from (1, -0.001) to (1, 0.001) steps across the chord and adds nothing; neither
  // does a loop that already repeats its first point, its step being zero.
  if (std::abs(step.x) > std::abs(step.y)) lower.push_back(q.front());
  return {upper, lower};
}

std::string SpanText(double mm) {
  return ShortText(mm) + " mm";
}

}  // namespace

PlanformPoint PlanformAt(const std::vector<Station>& stations, double span,
                         const FaceSettings& base) {
  PlanformPoint point;
  // Needs at least one station, in increasing span. With stations at 0, 300 and 700, a span of 500
  // stops at k = 1 and blends halfway; a span outside the plan takes the nearest end station.
  std::size_t k = 0;
  while (k + 2 < stations.size() && span > stations[k + 1].span) ++k;
  point.below = k;
  point.above = std::min(k + 1, stations.size() - 1);
  const double low = stations[point.below].span, high = stations[point.above].span;
  point.blend = high > low ? std::clamp((span - low) / (high - low), 0.0, 1.0) : 0;
  // A span right on a station takes that station alone, with its own profile rather than the one
  // before it: 300 above first gives k = 0 and a blend of 1.
  if (point.blend == 1) point.below = point.above, point.blend = 0;
  const Station& a = stations[point.below];
  const Station& b = stations[point.above];
  const double t = point.blend;
  point.face = base;
  // One key cannot name a blend, so it keeps the lower station's profile; `above` and `blend`
  // carry the rest.
  point.face.profile = stations[point.below].profile;
  point.face.chord = Mix(a.chord, b.chord, t);
  point.face.x = Mix(a.x, b.x, t);
  point.face.y = Mix(a.y, b.y, t);
  point.face.incidence = Mix(a.incidence, b.incidence, t);
  return point;
}

// Checks in stages, each returning before the next would build on bad values: the order of the
// stations, then the panel's bounds within them, then its width.
std::vector<Failure> PanelProblems(const Project& p) {
  std::vector<Failure> failures;
  const auto& s = p.stations;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!(s[i].span > s[i - 1].span))
      failures.push_back(ItemFailure("wing.station", i, "span",
                                     "[[wing.station]] span (station " + std::to_string(i + 1) +
                                         ") doit dépasser celle de la station " +
                                         std::to_string(i) + " (" + SpanText(s[i - 1].span) +
                                         ", lu : " + SpanText(s[i].span) + ")"));
  // A project without stations has no plan to check and passes.
  if (!failures.empty() || s.empty()) return failures;
  const double first = s.front().span, last = s.back().span;
  const std::string plan =
      "hors du plan, dont les stations vont de " + SpanText(first) + " à " + SpanText(last);
  const WingSettings& w = p.wing;
  if (w.from < first || w.from > last)
    failures.push_back(KeyFailure(
        "wing", "from", "[wing] from : le panneau commence à " + SpanText(w.from) + ", " + plan));
  if (w.to < first || w.to > last)
    failures.push_back(
        KeyFailure("wing", "to", "[wing] to : le panneau finit à " + SpanText(w.to) + ", " + plan));
  if (!failures.empty()) return failures;
  const double width = w.to - w.from;
  // Written as a negation so that a nan bound, which passes the comparisons above, fails here.
  if (!(width > 0)) {
    failures.push_back(KeyFailure("wing", "to",
                                  "[wing] to doit dépasser [wing] from (" + SpanText(w.from) +
                                      ", lu : " + SpanText(w.to) + ")"));
  } else if (width > p.block.width) {
    failures.push_back(KeyFailure(
        "wing", "to",
        "[wing] to : le panneau de " + SpanText(width) +
            " d'envergure ([wing] from à to) est plus large que le bloc ([block] width = " +
            SpanText(p.block.width) + ")"));
  } else if (width > p.machine.tower_distance) {
    failures.push_back(KeyFailure("wing", "to",
                                  "[wing] to : le panneau de " + SpanText(width) +
                                      " d'envergure ([wing] from à to) est plus large que la "
                                      "machine ([machine] tower_distance = " +
                                      SpanText(p.machine.tower_distance) + ")"));
  }
  return failures;
}

// PanelProblems has to see the project before this: the block's width is replaced by the panel's,
// and comparing the two afterwards would tell nothing.
Project PanelProject(const Project& project) {
  Project panel = project;
  panel.root = PlanformAt(project.stations, project.wing.from, project.root).face;
  panel.tip = PlanformAt(project.stations, project.wing.to, project.tip).face;
  panel.block.width = project.wing.to - project.wing.from;
  // The left half flips the project's own mirror setting, so a left panel already set to mirror
  // comes out unmirrored.
  panel.cut.mirror = project.cut.mirror != (project.wing.half == WingHalf::kLeft);
  return panel;
}

// Pairs the points of the two sections by their fraction of each surface's arc length, so their
// point counts may differ. `samples` must be at least 2. At a blend of 0 or 1 the section comes
// back as it is, with its own points.
Profile BlendProfiles(const Profile& a, const Profile& b, double blend, int samples) {
  if (blend <= 0) return a;
  if (blend >= 1) return b;
  const auto [a_upper, a_lower] = Surfaces(a);
  const auto [b_upper, b_lower] = Surfaces(b);
  const std::vector<double> lengths[4] = {Lengths(a_upper), Lengths(a_lower), Lengths(b_upper),
                                          Lengths(b_lower)};
  Profile result;
  result.name = a.name + " / " + b.name;
  // PlaceProfile scales an airfoil by the chord alone, so both sections must already be in chord
  // fractions with the leading edge at (0, 0).
  result.kind = ProfileKind::kAirfoil;
  result.rounding = std::max(a.rounding, b.rounding);  // a blend of two points off by at most that
  // Closer at both ends: the nose's and the tail's curvature.
  const auto fraction = [&](int i) {
    // Five samples fall at 0, 0.146, 0.5, 0.854 and 1.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * i / (samples - 1));
  };
  for (int i = 0; i < samples; ++i)
    result.points.push_back(Lerp(AtFraction(a_upper, lengths[0], fraction(i)),
                                 AtFraction(b_upper, lengths[2], fraction(i)), blend));
  result.leading_edge = samples - 1;
  // Starts at 1 because the lower surface's first point is the leading edge, already added as the
  // upper surface's last.
  for (int i = 1; i < samples; ++i)
    result.points.push_back(Lerp(AtFraction(a_lower, lengths[1], fraction(i)),
                                 AtFraction(b_lower, lengths[3], fraction(i)), blend));
  // Both edges closed: the last point is the first again.
  if (Distance(result.points.back(), result.points.front()) < 1e-12) result.points.pop_back();
  return result;
}

std::optional<WingSettings> NextPanel(const Project& project, bool forward) {
  if (project.stations.empty()) return std::nullopt;
  const double first = project.stations.front().span, last = project.stations.back().span;
  WingSettings panel = project.wing;
  double width = panel.to - panel.from;
  if (!(width > 0)) return std::nullopt;
  // The tip's panel may be cut short: the panels' own width is then the one that divides the
  // span up to it into whole panels.
  const double inboard = panel.from - first;
  // With stations from 0 to 850 and the panel from 600 to 850, 600 / 250 is 2.4, so two whole
  // panels of 300 fit and the step back gives 300 to 600. The test on `inboard` keeps the floor at
  // 1 or more, hence no division by zero.
  if (!(panel.to < last) && inboard >= width) width = inboard / std::floor(inboard / width);
  if (forward) {
    if (!(panel.to < last)) return std::nullopt;
    panel.from = panel.to;
    // Cut at the last station, so the outermost panel can be narrower than the others.
    panel.to = std::min(panel.to + width, last);
  } else {
    if (!(panel.from > first)) return std::nullopt;
    // The old `from` becomes the new `to` before it is moved, so the two panels share that cut.
    panel.to = panel.from;
    panel.from = std::max(panel.from - width, first);
  }
  return panel;
}

}  // namespace filtrac::wing
