#include "wing/kerf.h"

#include <algorithm>
#include <cmath>

#include "wing/stop.h"

namespace filtrac::wing {

namespace {

std::vector<KerfPoint> BySpeed(std::vector<KerfPoint> model) {
  std::sort(model.begin(), model.end(),
            [](const KerfPoint& a, const KerfPoint& b) { return a.speed < b.speed; });
  return model;
}

// `ModelKerf` on a model already sorted by speed.
double SortedModelKerf(const std::vector<KerfPoint>& sorted, double speed) {
  if (speed <= sorted.front().speed) return sorted.front().kerf;
  if (speed >= sorted.back().speed) return sorted.back().kerf;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (speed <= sorted[i].speed) {
      const KerfPoint& a = sorted[i - 1];
      const KerfPoint& b = sorted[i];
      return a.kerf + (b.kerf - a.kerf) * (speed - a.speed) / (b.speed - a.speed);
    }
  }
  return sorted.back().kerf;
}

}  // namespace

double ModelKerf(const std::vector<KerfPoint>& model, double speed) {
  return SortedModelKerf(BySpeed(model), speed);
}

std::vector<double> HalfKerfs(const PairedPath& path, const CutSettings& cut, bool root_face) {
  const std::size_t n = path.root.size();
  if (cut.kerf_model.empty()) {
    const double fixed =
        root_face ? cut.kerf_root.value_or(cut.kerf) : cut.kerf_tip.value_or(cut.kerf);
    return std::vector<double>(n, fixed / 2);
  }
  // Sorted once here rather than at each segment.
  const std::vector<KerfPoint> model = BySpeed(cut.kerf_model);
  std::vector<double> half(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const double root = Distance(path.root[i], path.root[j]);
    const double tip = Distance(path.tip[i], path.tip[j]);
    const double longer = std::max(root, tip);
    const double own = root_face ? root : tip;
    const double speed = longer > 0 ? cut.speed * own / longer : cut.speed;
    half[i] = SortedModelKerf(model, speed) / 2;
  }
  return half;
}

namespace {

// The offset points of one face's corners: one point, or two for a bevel.
std::vector<Polyline> OffsetCorners(const Polyline& p, const std::vector<double>& half,
                                    double mitre_limit, double mitre_slack) {
  const int n = static_cast<int>(p.size());
  const auto direction = [&](int i) {
    const Point2 d = p[(i + 1) % n] - p[i];
    const double length = Length(d);
    return length > 0 ? (1 / length) * d : Point2{};
  };
  const auto moving = [&](int i) { return !(p[(i + 1) % n] == p[i]); };
  std::vector<Polyline> corners(n);
  for (int i = 0; i < n; ++i) {
    // The nearest segments before and after the corner that have a length.
    int before = (i + n - 1) % n;
    while (!moving(before) && before != i) before = (before + n - 1) % n;
    int after = i;
    while (!moving(after) && after != (i + n - 1) % n) after = (after + 1) % n;
    if (!moving(before) || !moving(after)) {
      corners[i] = {p[i]};
      continue;
    }
    const Point2 u = direction(before);
    const Point2 v = direction(after);
    const Point2 nu{u.y, -u.x};  // outwards, on the right of an anticlockwise loop
    const Point2 nv{v.y, -v.x};
    const Point2 a = p[i] + half[before] * nu;
    const Point2 b = p[i] + half[after] * nv;
    const double turn = Cross(u, v);
    if (std::abs(turn) < 1e-9 && Dot(u, v) > 0) {
      corners[i] = a == b ? Polyline{a} : Polyline{a, b};
      continue;
    }
    // Where the two offset lines meet: a + s u = b + t v.
    const double s = std::abs(turn) < 1e-12 ? 0 : Cross(b - a, v) / turn;
    const Point2 meet = a + s * u;
    const double limit = mitre_limit * std::max(half[before], half[after]);
    if (limit == 0) {  // no kerf: the corner itself
      corners[i] = {p[i]};
      continue;
    }
    // A mitre a little past the limit still beats a bevel's two close points.
    if (turn < 0 || (std::abs(turn) >= 1e-12 && Distance(meet, p[i]) <= limit + mitre_slack)) {
      corners[i] = {meet};
      continue;
    }
    // A bevel square to the corner's bisector, as far out as the mitre may go, so that the
    // wire never comes nearer the corner than its half kerf.
    Point2 out = nu + nv;
    out = Length(out) > 0 ? (1 / Length(out)) * out : nu;
    const double along_u = Dot(u, out);
    const double along_v = Dot(v, out);
    if (along_u <= 1e-12 || along_v >= -1e-12) {
      corners[i] = {a, b};
      continue;
    }
    corners[i] = {a + ((limit - Dot(a - p[i], out)) / along_u) * u,
                  b + ((limit - Dot(b - p[i], out)) / along_v) * v};
  }
  return corners;
}

}  // namespace

Polyline RemoveLoops(Polyline loop, const std::stop_token& stop) {
  const int n = static_cast<int>(loop.size());
  for (int round = 0; round < n; ++round) {
    ThrowIfStopped(stop);
    const auto crossings = SelfCrossings(loop, true, stop);
    bool changed = false;
    for (const auto& [i, j] : crossings) {
      const auto crossing = SegmentCrossing(loop[i], loop[(i + 1) % n], loop[j], loop[(j + 1) % n]);
      if (!crossing) continue;
      const Point2 x = Lerp(loop[i], loop[(i + 1) % n], crossing->s);
      // The two loops the crossing makes: points i + 1 .. j, and the rest.
      Polyline inner{x}, outer{x};
      for (int k = i + 1; k <= j; ++k) inner.push_back(loop[k]);
      for (int k = j + 1; k < n + i + 1; ++k) outer.push_back(loop[k % n]);
      const bool cut_inner = std::abs(SignedArea(inner)) <= std::abs(SignedArea(outer));
      for (int k = 0; k < n; ++k) {
        const bool in_inner = k >= i + 1 && k <= j;
        if (in_inner == cut_inner && !(loop[k] == x)) {
          loop[k] = x;
          changed = true;
        }
      }
      if (changed) break;
    }
    if (!changed) break;
  }
  return loop;
}

PairedPath OffsetPaired(const PairedPath& path, const std::vector<double>& root_half_kerfs,
                        const std::vector<double>& tip_half_kerfs, double mitre_limit,
                        double mitre_slack, const std::stop_token& stop) {
  const std::vector<Polyline> root =
      OffsetCorners(path.root, root_half_kerfs, mitre_limit, mitre_slack);
  const std::vector<Polyline> tip =
      OffsetCorners(path.tip, tip_half_kerfs, mitre_limit, mitre_slack);
  PairedPath offset;
  for (std::size_t i = 0; i < root.size(); ++i) {
    const std::size_t count = std::max(root[i].size(), tip[i].size());
    for (std::size_t k = 0; k < count; ++k) {
      offset.root.push_back(root[i][std::min(k, root[i].size() - 1)]);
      offset.tip.push_back(tip[i][std::min(k, tip[i].size() - 1)]);
    }
  }
  offset.root = RemoveLoops(std::move(offset.root), stop);
  offset.tip = RemoveLoops(std::move(offset.tip), stop);
  return offset;
}

}  // namespace filtrac::wing
