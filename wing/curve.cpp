#include "wing/curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "wing/stop.h"
#include "wing/synchronise.h"

namespace filtrac::wing {

bool IsSmooth(const std::optional<bool>& smooth, const Profile& profile) {
  return smooth.value_or(profile.kind == ProfileKind::kAirfoil);
}

namespace {

// The turn of the loop at point i, in radians.
double Turn(const Polyline& p, int i) {
  const int n = static_cast<int>(p.size());
  const Point2 in = p[i] - p[(i + n - 1) % n];
  const Point2 out = p[(i + 1) % n] - p[i];
  return std::abs(std::atan2(Cross(in, out), Dot(in, out)));
}

// A cubic spline through points at increasing parameters, its second derivatives natural (0)
// at both ends: Thomas's algorithm on the tridiagonal system, in linear time.
std::vector<Point2> SecondDerivatives(const Polyline& q, const std::vector<double>& t) {
  const std::size_t m = q.size();
  std::vector<Point2> second(m);
  if (m < 3) return second;
  std::vector<double> diagonal(m), upper(m);
  std::vector<Point2> right(m);
  for (std::size_t k = 1; k + 1 < m; ++k) {
    const double before = t[k] - t[k - 1], after = t[k + 1] - t[k];
    diagonal[k] = (before + after) / 3;
    upper[k] = after / 6;
    right[k] = (1 / after) * (q[k + 1] - q[k]) - (1 / before) * (q[k] - q[k - 1]);
  }
  // Forward sweep over the inner points (the ends' second derivatives are 0).
  for (std::size_t k = 2; k + 1 < m; ++k) {
    const double lower = (t[k] - t[k - 1]) / 6;
    const double w = lower / diagonal[k - 1];
    diagonal[k] -= w * upper[k - 1];
    right[k] = right[k] - w * right[k - 1];
  }
  for (std::size_t k = m - 2; k >= 1; --k) {
    const Point2 next = k + 2 < m ? second[k + 1] : Point2{};
    second[k] = (1 / diagonal[k]) * (right[k] - upper[k] * next);
  }
  return second;
}

// Samples the spline through `q` between q[k] and q[k + 1] for k from `first` to `last` - 1:
// for each such k, q[k] (its place in `out` appended to `starts`) then the points inside the
// span, appended to `out`. `t` holds the points' parameters, increasing. Checks `stop` every
// so many spans.
void SampleSpline(const Polyline& q, const std::vector<double>& t, std::size_t first,
                  std::size_t last, double error, Polyline& out, std::vector<std::size_t>& starts,
                  const std::stop_token& stop) {
  const std::vector<Point2> second = SecondDerivatives(q, t);
  for (std::size_t k = first; k < last; ++k) {
    if (k % 4096 == 0) ThrowIfStopped(stop);
    const std::size_t start = out.size();
    starts.push_back(start);
    out.push_back(q[k]);
    const double h = t[k + 1] - t[k];
    // The second derivative is linear on the span, so greatest at an end; a chord over a
    // parameter step d strays at most d² / 8 of it from the curve.
    const double bend = std::max(Length(second[k]), Length(second[k + 1]));
    constexpr double kMostPieces = 1000;
    const double wanted = std::ceil(h * std::sqrt(bend / (8 * error)));
    const int count =
        static_cast<int>(std::clamp(std::isfinite(wanted) ? wanted : 1, 1.0, kMostPieces));
    const double span = Distance(q[k], q[k + 1]);
    for (int j = 1; j < count; ++j) {
      const double b = static_cast<double>(j) / count, a = 1 - b;
      const double ca = (a * a * a - a) * h * h / 6, cb = (b * b * b - b) * h * h / 6;
      const Point2 on = a * q[k] + b * q[k + 1] + ca * second[k] + cb * second[k + 1];
      // A curve bulging out half its chord between two points is no reading of them (points
      // out of order, a corner taken for a curve): that span stays straight.
      if (!(SegmentDistance(on, q[k], q[k + 1]) <= span / 2)) {
        out.resize(start + 1);
        break;
      }
      out.push_back(on);
    }
  }
}

// The spline's parameter steps from each point to the next round the loop. A round nose is
// near a parabola across the chord, x growing as the square of y, so an airfoil's points are
// spaced by the square root of their distance along the chord from the nose's tip (negative
// on the upper surface): both coordinates are then smooth functions of it, with no steep rise
// at the nose for the spline to miss. The tip, the curve's point nearest the front along the
// chord, lies between the file's points of a cambered section: it is found on a first spline
// through the points about the leading edge, spaced by their chord lengths. A plain shape's
// steps are the chord lengths; no step is shorter than a tenth of its chord length (points out
// of order along the chord).
std::vector<double> ParameterSteps(const Profile& profile) {
  const Polyline& p = profile.points;
  const std::size_t n = p.size();
  std::vector<double> steps(n);
  for (std::size_t k = 0; k < n; ++k) steps[k] = Distance(p[k], p[(k + 1) % n]);
  if (profile.kind != ProfileKind::kAirfoil) return steps;
  const Point2 trailing = 0.5 * (p[0] + p[n - 1]);
  const int last = static_cast<int>(n) - 1;
  // The foremost point along a direction: the nose's point nearest its tip.
  const auto foremost = [&](Point2 direction) {
    int front = profile.leading_edge;
    for (int k = 1; k < last; ++k)
      if (Dot(p[k] - p[front], direction) < 0) front = k;
    return front;
  };
  Point2 along = trailing - p[profile.leading_edge];
  const double chord = Length(along);
  if (!(chord > 0)) return steps;
  along = (1 / chord) * along;
  // The nose's axis: from its foremost point towards the middle of that point's neighbours,
  // along the mean line.
  int front = foremost(along);
  if (front > 0 && front < last) {
    const Point2 middle = 0.5 * (p[front - 1] + p[front + 1]) - p[front];
    if (Dot(middle, along) > 0) along = (1 / Length(middle)) * middle;
    front = foremost(along);
  }
  // The nose's tip (`tip` along the axis from the foremost point, after point `last_upper`):
  // the vertex of the parabola across the axis through that point and its neighbours.
  const Point2 origin = p[front];
  double tip = 0;
  int last_upper = front;
  if (front > 0 && front < last) {
    // Distance along the axis (d) against height across it (w), both from the foremost point.
    const auto d = [&](int k) { return Dot(p[k] - origin, along); };
    const auto w = [&](int k) { return Cross(along, p[k] - origin); };
    const double w0 = w(front - 1), w2 = w(front + 1);
    if (w0 > 0 && w2 < 0) {
      // d = a w^2 + b w through (w0, d0), (0, 0), (w2, d2).
      const double a = (d(front - 1) / w0 - d(front + 1) / w2) / (w0 - w2);
      const double b = d(front - 1) / w0 - a * w0;
      const double vertex = -b / (2 * a);
      if (a > 0 && vertex < w0 && vertex > w2) {
        tip = -b * b / (4 * a);
        if (vertex > 0) last_upper = front - 1;
      }
    }
  }
  std::vector<double> u(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double root = std::sqrt(std::max(0.0, Dot(p[k] - origin, along) - tip));
    u[k] = static_cast<int>(k) <= last_upper ? -root : root;
  }
  for (std::size_t k = 0; k + 1 < n; ++k)
    steps[k] = std::max(std::abs(u[k + 1] - u[k]), 0.1 * steps[k] / chord) * chord;
  return steps;
}

}  // namespace

std::vector<int> CurveCorners(const Profile& profile) {
  const Polyline& p = profile.points;
  const int n = static_cast<int>(p.size());
  const double sharp = kCornerDegrees * std::numbers::pi / 180;
  std::vector<bool> corner(n, false);
  for (int c : profile.corners) corner[c] = true;
  if (profile.kind == ProfileKind::kAirfoil) {
    corner[0] = true;
    for (int i : {1, n - 1}) corner[i] = corner[i] || Turn(p, i) > sharp;
  } else {
    for (int i = 0; i < n; ++i) corner[i] = corner[i] || Turn(p, i) > sharp;
  }
  std::vector<int> corners;
  for (int i = 0; i < n; ++i)
    if (corner[i]) corners.push_back(i);
  return corners;
}

namespace {

// The points the spline runs through, and which of them are corners.
struct Knots {
  Profile profile;
  std::vector<int> corners;
};

// Point i moved onto the parabola that fits points `before` to `after` (cyclic) best, across
// the chord from `before` to `after`: the rounding's steps average out.
Point2 FittedPoint(const Polyline& p, int before, int i, int after, double radius) {
  const int n = static_cast<int>(p.size());
  Point2 along = p[after] - p[before];
  const double length = Length(along);
  if (!(length > 0)) return p[i];
  along = (1 / length) * along;
  // Sums for the least squares of w = a + b u + c u^2 (u along, w across, from point i).
  double s[5] = {}, t[3] = {};
  int count = 0;
  for (int k = before;; k = (k + 1) % n) {
    const double u = Dot(p[k] - p[i], along), w = Cross(along, p[k] - p[i]);
    double power = 1;
    for (int e = 0; e < 5; ++e, power *= u) {
      s[e] += power;
      if (e < 3) t[e] += power * w;
    }
    ++count;
    if (k == after) break;
  }
  if (count < 5) return p[i];
  // Cramer's rule on the 3 x 3 normal equations; only a (w at u = 0) is wanted.
  const double det = s[0] * (s[2] * s[4] - s[3] * s[3]) - s[1] * (s[1] * s[4] - s[3] * s[2]) +
                     s[2] * (s[1] * s[3] - s[2] * s[2]);
  if (!(std::abs(det) > 0)) return p[i];
  const double a = (t[0] * (s[2] * s[4] - s[3] * s[3]) - s[1] * (t[1] * s[4] - s[3] * t[2]) +
                    s[2] * (t[1] * s[3] - s[2] * t[2])) /
                   det;
  return p[i] + std::clamp(a, -radius, radius) * Point2{-along.y, along.x};
}

// The points of a rounded file the curve runs through: each point lies within `radius` of the
// curve the file samples, so where the file's points are far denser than its curve's bends
// they say no more about it than some of them do. Along each run from a corner or the leading
// edge to the next, the points kept are those the chords of synchronising keep within twice
// `radius` (`KeptPoints`; a chord's ends are rounded too), each then fitted to the points up to
// its neighbours (`FittedPoint`), moved no farther than `radius`: a spline through them stays
// within the rounding of every point dropped, not bending to follow the rounding's steps.
// Corners stay as they are. All the points with no rounding.
Knots KnotsOf(const Profile& profile, const std::vector<int>& corners, double radius,
              const std::stop_token& stop) {
  const Polyline& p = profile.points;
  const int n = static_cast<int>(p.size());
  if (!(radius > 0)) return {profile, corners};
  std::vector<int> ends = corners;  // and the loop's first point, where its sections start
  ends.push_back(profile.leading_edge);
  ends.push_back(0);
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  std::vector<bool> kept(n, false);
  for (std::size_t e = 0; e < ends.size(); ++e) {
    ThrowIfStopped(stop);
    const int from = ends[e];
    const int to = e + 1 < ends.size() ? ends[e + 1] : ends[0] + n;
    Polyline run;
    for (int i = from; i <= to; ++i) run.push_back(p[i % n]);
    std::vector<std::size_t> knots = KeptPoints(run, run, 2 * radius, stop);
    // The chords end where the run does, however short the last: a span far shorter than the
    // one before it would make the spline swing wide on that one.
    if (const std::size_t k = knots.size();
        k >= 3 && 3 * Distance(run[knots[k - 1]], run.back()) <
                      Distance(run[knots[k - 2]], run[knots[k - 1]]))
      knots.pop_back();
    for (const std::size_t k : knots) kept[(from + k) % n] = true;
  }
  std::vector<int> ids;
  for (int i = 0; i < n; ++i)
    if (kept[i]) ids.push_back(i);
  std::vector<bool> corner(n, false);  // the leading edge is no corner: it is fitted too
  for (const int c : corners) corner[c] = true;
  Knots knots{profile, {}};
  knots.profile.points.clear();
  std::vector<int> moved(n, -1);
  const int m = static_cast<int>(ids.size());
  for (int j = 0; j < m; ++j) {
    const int i = ids[j];
    moved[i] = static_cast<int>(knots.profile.points.size());
    const int before = ids[(j + m - 1) % m], after = ids[(j + 1) % m];
    knots.profile.points.push_back(corner[i] ? p[i] : FittedPoint(p, before, i, after, radius));
  }
  knots.profile.leading_edge = moved[profile.leading_edge];
  for (int& c : knots.profile.corners) c = moved[c];
  for (const int c : corners) knots.corners.push_back(moved[c]);
  return knots;
}

}  // namespace

Profile SmoothProfile(const Profile& profile, double error, const std::stop_token& stop) {
  // Half the rounding step either way: the corner of the box about each point.
  const Knots knots =
      KnotsOf(profile, CurveCorners(profile), profile.rounding * std::numbers::sqrt2 / 2, stop);
  ThrowIfStopped(stop);
  const Polyline& p = knots.profile.points;
  const std::size_t n = p.size();
  const std::vector<int>& corners = knots.corners;
  const std::vector<double> steps = ParameterSteps(knots.profile);
  ThrowIfStopped(stop);
  const auto at = [&](std::size_t i) { return p[i % n]; };
  // The curve from point `start` round to it, and where each point of the profile is on it.
  Polyline curve;
  curve.reserve(2 * n);
  std::vector<std::size_t> index(n);
  std::vector<std::size_t> starts;
  // Samples spans first .. last of q, whose point `first` is the profile's point `from`.
  const auto sample = [&](const Polyline& q, const std::vector<double>& t, std::size_t first,
                          std::size_t last, std::size_t from) {
    starts.clear();
    SampleSpline(q, t, first, last, error, curve, starts, stop);
    for (std::size_t k = 0; k < starts.size(); ++k) index[(from + k) % n] = starts[k];
  };
  if (corners.empty()) {
    // All round: the loop with some of its points before and after, whose ends' effect on the
    // spline dies away within a few points.
    const std::size_t pad = std::min<std::size_t>(n, 16);
    Polyline q;
    std::vector<double> t;
    for (std::size_t i = 0; i < n + 2 * pad + 1; ++i) {
      t.push_back(t.empty() ? 0 : t.back() + steps[(i + n - pad - 1) % n]);
      q.push_back(at(i + n - pad));
    }
    sample(q, t, pad, pad + n, 0);
  } else {
    for (std::size_t c = 0; c < corners.size(); ++c) {
      ThrowIfStopped(stop);
      const std::size_t from = corners[c];
      std::size_t to = c + 1 < corners.size() ? corners[c + 1] : corners[0] + n;
      Polyline q;
      std::vector<double> t;
      for (std::size_t i = from; i <= to; ++i) {
        t.push_back(i == from ? 0 : t.back() + steps[(i - 1) % n]);
        q.push_back(at(i));
      }
      sample(q, t, 0, to - from, from);
    }
  }
  // The profile's loop starts at its own first point.
  Profile smooth = knots.profile;
  const std::size_t shift = index[0];
  smooth.points.assign(curve.begin() + shift, curve.end());
  smooth.points.insert(smooth.points.end(), curve.begin(), curve.begin() + shift);
  const auto moved = [&](std::size_t i) {
    return static_cast<int>((index[i] + curve.size() - shift) % curve.size());
  };
  smooth.leading_edge = moved(knots.profile.leading_edge);
  for (int& c : smooth.corners) c = moved(c);
  return smooth;
}

}  // namespace filtrac::wing
