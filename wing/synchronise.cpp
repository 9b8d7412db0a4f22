#include "wing/synchronise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "errors/error.h"
#include "wing/stop.h"

namespace filtrac::wing {

std::vector<int> SectionStarts(const Profile& profile) {
  const Polyline& p = profile.points;
  const int n = static_cast<int>(p.size());
  std::vector<int> starts{0};
  for (int i = 1; i < n; ++i) {
    bool split =
        i == profile.leading_edge ||
        std::find(profile.corners.begin(), profile.corners.end(), i) != profile.corners.end();
    if (profile.kind == ProfileKind::kShape) {
      const Point2 in = p[i] - p[i - 1];
      const Point2 out = p[(i + 1) % n] - p[i];
      const double turn = std::abs(std::atan2(Cross(in, out), Dot(in, out)));
      split = split || turn > kCornerDegrees * std::numbers::pi / 180;
    }
    if (split) starts.push_back(i);
  }
  return starts;
}

namespace {

// One section of a loop, from one start to the next (the last back to the trailing edge),
// with the arc-length fraction of each of its points.
struct Section {
  Polyline points;
  std::vector<double> fraction;
};

Section SectionOf(const Polyline& loop, int from, int to) {
  Section s;
  const int n = static_cast<int>(loop.size());
  for (int i = from;; i = (i + 1) % n) {
    s.points.push_back(loop[i]);
    if (i == to % n && s.points.size() > 1) break;
  }
  double length = 0;
  s.fraction.push_back(0);
  for (std::size_t i = 1; i < s.points.size(); ++i) {
    length += Distance(s.points[i - 1], s.points[i]);
    s.fraction.push_back(length);
  }
  for (double& f : s.fraction) f = length > 0 ? f / length : 0;
  return s;
}

// The points of a section at rising arc-length fractions, each sought from where the last
// one was found, so that a section's cuts cost one walk along it.
class SectionWalk {
 public:
  explicit SectionWalk(const Section& s) : s_(s) {}

  Point2 At(double u) {
    // The first point past u, as std::upper_bound finds it.
    while (next_ < s_.fraction.size() && !(u < s_.fraction[next_])) ++next_;
    if (next_ == s_.fraction.size()) return s_.points.back();
    const std::size_t i = next_;  // at least 1: the first fraction is 0
    const double span = s_.fraction[i] - s_.fraction[i - 1];
    return Lerp(s_.points[i - 1], s_.points[i], span > 0 ? (u - s_.fraction[i - 1]) / span : 0);
  }

 private:
  const Section& s_;
  std::size_t next_ = 0;
};

// Whether the chord from a to b keeps every point between within `tolerance` on one face.
bool Fits(const Polyline& p, std::size_t a, std::size_t b, double tolerance) {
  for (std::size_t k = a + 1; k < b; ++k)
    if (SegmentDistance(p[k], p[a], p[b]) > tolerance) return false;
  return true;
}

// The directions from `low` anticlockwise to `high`, less than a half turn apart, kept by
// their edge vectors: narrowing it and testing a direction take cross products alone.
class Cone {
 public:
  Cone(Point2 low, Point2 high) : low_(low), high_(high) {}
  static Cone None() {
    Cone cone({}, {});
    cone.any_ = false;
    return cone;
  }

  // Whether w is within, given a direction `inside` less than a quarter turn from every
  // direction within (which tells w from -w when the edges meet).
  bool Holds(Point2 w, Point2 inside) const {
    return any_ && Cross(low_, w) >= 0 && Cross(w, high_) >= 0 && Dot(inside, w) > 0;
  }

  // Keeps the directions also within the cone from `low` to `high`.
  void Narrow(Point2 low, Point2 high) {
    Cut(low);
    Cut(-1 * high);
  }

 private:
  // Keeps the directions w with Cross(edge, w) >= 0, the half-plane anticlockwise from
  // `edge`. Its boundary crosses a cone of less than a half turn at most once: along `edge`
  // where the cone turns into the half-plane, along -edge where it turns out of it.
  void Cut(Point2 edge) {
    const bool low_in = Cross(edge, low_) >= 0, high_in = Cross(edge, high_) >= 0;
    if (!low_in && !high_in) any_ = false;
    if (!low_in) low_ = edge;
    if (!high_in) high_ = -1 * edge;
  }

  Point2 low_, high_;
  bool any_ = true;
};

// `Fits` for the chords from one point a to b = a + 2, a + 3, ... in turn, each answered
// without going back over the points between in all but rare cases: a chord passes within the
// tolerance of a point p farther than it from a only in the directions of a cone about p, so
// the directions that pass all of them are one cone, narrowed as each point is added. It
// is kept twice, for the tolerance less and more a margin far above the rounding of
// `SegmentDistance`: a chord outside the second does not fit; one inside the first fits if the
// points farther from a than its end, which it checks themselves, do; `Fits` decides the rest
// (a direction within the margin), and the points within the margin of the tolerance from a
// are checked themselves. One cone serves every start a in turn (`Restart`), keeping its
// storage.
class ChordCone {
 public:
  ChordCone(const Polyline& p, double tolerance) : p_(p), tolerance_(tolerance) {}

  // The chords from a, no point added yet.
  void Restart(std::size_t a) {
    a_ = a;
    close_.clear();
    by_distance_.clear();
    cone_ = false;
  }

  // Point k (the next after those added, from a + 1) now lies between a and the chords' ends.
  void Add(std::size_t k) {
    const Point2 v = p_[k] - p_[a_];
    const double d = Length(v);
    const double near = tolerance_ - kMargin, far = tolerance_ + kMargin;
    if (d <= near) return;  // every chord from a passes within it
    if (d <= far) {
      close_.push_back(k);
      return;
    }
    // The directions within r of k: v turned either way by asin(r / d), each edge d times
    // as long as a unit vector.
    const Point2 across{-v.y, v.x};
    const auto edges = [&](double r) {
      const double along = std::sqrt(std::max(Dot(v, v) - r * r, 0.0));  // d > r, but rounded
      return std::pair{along * v - r * across, along * v + r * across};
    };
    const auto [outer_low, outer_high] = edges(far);
    const auto [inner_low, inner_high] = near > 0 ? edges(near) : std::pair{Point2{}, Point2{}};
    if (!cone_) {
      cone_ = true;
      inside_ = v;  // every later cone lies within this first one, less than a quarter turn
      outer_ = Cone(outer_low, outer_high);
      inner_ = near > 0 ? Cone(inner_low, inner_high) : Cone::None();  // none surely within
    } else {
      outer_.Narrow(outer_low, outer_high);
      if (near > 0) inner_.Narrow(inner_low, inner_high);
    }
    by_distance_.push_back({d, k});
    std::push_heap(by_distance_.begin(), by_distance_.end());
  }

  // Fits(p, a, b, tolerance), b being the point after the last one added.
  bool Fits(std::size_t b) {
    for (std::size_t k : close_)
      if (SegmentDistance(p_[k], p_[a_], p_[b]) > tolerance_) return false;
    if (!cone_) return true;
    const Point2 w = p_[b] - p_[a_];
    if (!outer_.Holds(w, inside_)) return false;
    if (!inner_.Holds(w, inside_)) return filtrac::wing::Fits(p_, a_, b, tolerance_);
    // Within the cone, the chord passes near enough every point no farther than its end; the
    // farther ones are those at the top of the heap (no child is farther than its parent).
    const double length = Length(w);
    std::vector<std::size_t>& stack = stack_;
    stack.assign(1, 0);
    while (!stack.empty()) {
      const std::size_t node = stack.back();
      stack.pop_back();
      if (node >= by_distance_.size() || !(by_distance_[node].first > length)) continue;
      if (SegmentDistance(p_[by_distance_[node].second], p_[a_], p_[b]) > tolerance_) return false;
      stack.push_back(2 * node + 1);
      stack.push_back(2 * node + 2);
    }
    return true;
  }

 private:
  static constexpr double kMargin = 1e-9;  // mm

  const Polyline& p_;
  double tolerance_;
  std::size_t a_ = 0;
  std::vector<std::size_t> close_;  // points within the margin of the tolerance from a
  bool cone_ = false;               // a point farther than that yet
  Point2 inside_;                   // the first such point's direction
  Cone outer_ = Cone::None(), inner_ = Cone::None();
  // The cone's points by distance from a, a heap with the farthest first.
  std::vector<std::pair<double, std::size_t>> by_distance_;
  std::vector<std::size_t> stack_;  // heap nodes still to visit, kept between calls
};

}  // namespace

std::vector<std::size_t> KeptPoints(const Polyline& root, const Polyline& tip, double tolerance,
                                    const std::stop_token& stop) {
  std::vector<std::size_t> kept;
  // Faces alike (a curve thinned alone, a panel with the same section at both ends): one
  // cone answers for both.
  const bool alike = root == tip;
  ChordCone root_cone(root, tolerance), tip_cone(tip, tolerance);
  std::size_t a = 0;
  while (a + 1 < root.size()) {
    ThrowIfStopped(stop);
    kept.push_back(a);
    std::size_t b = a + 1;
    root_cone.Restart(a);
    if (!alike) tip_cone.Restart(a);
    while (b + 1 < root.size()) {
      if ((b - a) % 4096 == 0) ThrowIfStopped(stop);
      root_cone.Add(b);
      if (!alike) tip_cone.Add(b);
      if (!root_cone.Fits(b + 1) || (!alike && !tip_cone.Fits(b + 1))) break;
      ++b;
    }
    a = b;
  }
  return kept;
}

PairedPath Synchronise(const Polyline& root, const std::vector<int>& root_sections,
                       const Polyline& tip, const std::vector<int>& tip_sections, double tolerance,
                       const std::stop_token& stop) {
  if (root_sections.size() != tip_sections.size())
    throw Error("l'emplanture a " + std::to_string(root_sections.size()) +
                " sections et le saumon " + std::to_string(tip_sections.size()) +
                " (bords de fuite, bords d'attaque et coins) : les profils ne se "
                "correspondent pas");
  PairedPath paired;
  const std::size_t count = root_sections.size();
  for (std::size_t k = 0; k < count; ++k) {
    ThrowIfStopped(stop);
    const int root_end = k + 1 < count ? root_sections[k + 1] : static_cast<int>(root.size());
    const int tip_end = k + 1 < count ? tip_sections[k + 1] : static_cast<int>(tip.size());
    const Section r = SectionOf(root, root_sections[k], root_end);
    const Section t = SectionOf(tip, tip_sections[k], tip_end);
    // Both faces' fractions rise: merged, they are the cuts in order.
    std::vector<double> cuts(r.fraction.size() + t.fraction.size());
    std::merge(r.fraction.begin(), r.fraction.end(), t.fraction.begin(), t.fraction.end(),
               cuts.begin());
    cuts.erase(
        std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 1e-12; }),
        cuts.end());
    cuts.back() = 1;
    ThrowIfStopped(stop);
    Polyline rs, ts;
    rs.reserve(cuts.size());
    ts.reserve(cuts.size());
    SectionWalk root_walk(r), tip_walk(t);
    for (double u : cuts) {
      rs.push_back(root_walk.At(u));
      ts.push_back(tip_walk.At(u));
    }
    ThrowIfStopped(stop);
    for (std::size_t a : KeptPoints(rs, ts, tolerance, stop)) {
      paired.root.push_back(rs[a]);
      paired.tip.push_back(ts[a]);
    }
  }
  return paired;
}

}  // namespace filtrac::wing
