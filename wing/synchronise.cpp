#include "wing/synchronise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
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

}  // namespace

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
    Polyline rs, ts;
    for (double u : cuts) {
      rs.push_back(At(r, u));
      ts.push_back(At(t, u));
    }
    // Keep the section's first point, then each time the farthest one both faces reach
    // within the tolerance. The section's last point is the next one's first.
    std::size_t a = 0;
    while (a + 1 < rs.size()) {
      ThrowIfStopped(stop);
      paired.root.push_back(rs[a]);
      paired.tip.push_back(ts[a]);
      std::size_t b = a + 1;
      while (b + 1 < rs.size() && Fits(rs, a, b + 1, tolerance) && Fits(ts, a, b + 1, tolerance))
        ++b;
      a = b;
    }
  }
  return paired;
}

}  // namespace filtrac::wing
