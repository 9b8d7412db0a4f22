#include "wing/synchronise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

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

Point2 At(const Section& s, double u) {
  const auto next = std::upper_bound(s.fraction.begin(), s.fraction.end(), u);
  if (next == s.fraction.end()) return s.points.back();
  const std::size_t i = next - s.fraction.begin();
  const double span = s.fraction[i] - s.fraction[i - 1];
  return Lerp(s.points[i - 1], s.points[i], span > 0 ? (u - s.fraction[i - 1]) / span : 0);
}

// Whether the chord from a to b keeps every point between within `tolerance` on one face.
bool Fits(const Polyline& p, std::size_t a, std::size_t b, double tolerance) {
  for (std::size_t k = a + 1; k < b; ++k)
    if (SegmentDistance(p[k], p[a], p[b]) > tolerance) return false;
  return true;
}

// `Fits` for the chords from one point a to b = a + 2, a + 3, ... in turn, each answered
// without going back over the points between in all but rare cases: a chord passes within the
// tolerance of a point p farther than it from a only in the directions of a cone about p, so
// the directions that pass all of them are one interval, narrowed as each point is added. It
// is kept twice, for the tolerance less and more a margin far above the rounding of
// `SegmentDistance`: a chord outside the second does not fit; one inside the first fits if the
// points farther from a than its end, which it checks themselves, do; `Fits` decides the rest
// (a direction within the margin), and the points within the margin of the tolerance from a
// are checked themselves.
class ChordCone {
 public:
  ChordCone(const Polyline& p, std::size_t a, double tolerance)
      : p_(p), a_(a), tolerance_(tolerance) {}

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
    if (!cone_) {
      reference_ = (1 / d) * v;
      cone_ = true;
    }
    const double centre = Angle(v);
    const double wide = std::asin(far / d);
    outer_low_ = std::max(outer_low_, centre - wide);
    outer_high_ = std::min(outer_high_, centre + wide);
    if (near > 0) {
      const double narrow = std::asin(near / d);
      inner_low_ = std::max(inner_low_, centre - narrow);
      inner_high_ = std::min(inner_high_, centre + narrow);
    } else {
      inner_low_ = INFINITY;  // nothing is surely within
    }
    by_distance_.insert({d, k});
  }

  // Fits(p, a, b, tolerance), b being the point after the last one added.
  bool Fits(std::size_t b) const {
    for (std::size_t k : close_)
      if (SegmentDistance(p_[k], p_[a_], p_[b]) > tolerance_) return false;
    if (!cone_) return true;
    const Point2 w = p_[b] - p_[a_];
    const double direction = Angle(w);
    if (!(direction >= outer_low_ && direction <= outer_high_)) return false;
    if (!(direction >= inner_low_ && direction <= inner_high_))
      return filtrac::wing::Fits(p_, a_, b, tolerance_);
    // Within the cone, the chord passes near enough every point no farther than its end.
    const double length = Length(w);
    for (auto k = by_distance_.rbegin(); k != by_distance_.rend() && k->first > length; ++k)
      if (SegmentDistance(p_[k->second], p_[a_], p_[b]) > tolerance_) return false;
    return true;
  }

 private:
  static constexpr double kMargin = 1e-9;  // mm

  // The direction of v from the first far point's, in (-pi, pi].
  double Angle(Point2 v) const { return std::atan2(Cross(reference_, v), Dot(reference_, v)); }

  const Polyline& p_;
  std::size_t a_;
  double tolerance_;
  std::vector<std::size_t> close_;  // points within the margin of the tolerance from a
  bool cone_ = false;               // a point farther than that yet
  Point2 reference_;
  double outer_low_ = -INFINITY, outer_high_ = INFINITY;
  double inner_low_ = -INFINITY, inner_high_ = INFINITY;
  std::set<std::pair<double, std::size_t>> by_distance_;  // the cone's points, by distance from a
};

}  // namespace

std::vector<std::size_t> KeptPoints(const Polyline& root, const Polyline& tip, double tolerance,
                                    const std::stop_token& stop) {
  std::vector<std::size_t> kept;
  std::size_t a = 0;
  while (a + 1 < root.size()) {
    ThrowIfStopped(stop);
    kept.push_back(a);
    std::size_t b = a + 1;
    ChordCone root_cone(root, a, tolerance), tip_cone(tip, a, tolerance);
    while (b + 1 < root.size()) {
      if ((b - a) % 4096 == 0) ThrowIfStopped(stop);
      root_cone.Add(b);
      tip_cone.Add(b);
      if (!root_cone.Fits(b + 1) || !tip_cone.Fits(b + 1)) break;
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
    std::vector<double> cuts = r.fraction;
    cuts.insert(cuts.end(), t.fraction.begin(), t.fraction.end());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(
        std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 1e-12; }),
        cuts.end());
    cuts.back() = 1;
    ThrowIfStopped(stop);
    Polyline rs, ts;
    for (double u : cuts) {
      rs.push_back(At(r, u));
      ts.push_back(At(t, u));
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
