#include "wing/kerf.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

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

std::pair<double, double> ModelHalfKerfs(const std::vector<KerfPoint>& model, double root,
                                         double tip, double faster_speed) {
  // A model whose speeds already rise, as a project's do, is read as it is: sorting it would
  // give it back unchanged, at the cost of a copy at each move.
  const bool rising =
      std::adjacent_find(model.begin(), model.end(), [](const KerfPoint& a, const KerfPoint& b) {
        return !(a.speed < b.speed);
      }) == model.end();
  const std::vector<KerfPoint> copy = rising ? std::vector<KerfPoint>{} : BySpeed(model);
  const std::vector<KerfPoint>& sorted = rising ? model : copy;
  const double longer = std::max(root, tip);
  const auto at = [&](double own) {
    return SortedModelKerf(sorted, longer > 0 ? faster_speed * own / longer : faster_speed) / 2;
  };
  return {at(root), at(tip)};
}

namespace {

// The turn of a loop at each point, in radians, positive to the left (a convex corner of an
// anticlockwise loop); 0 where a segment beside it has no length.
std::vector<double> Turns(const Polyline& p) {
  const std::size_t n = p.size();
  std::vector<double> turns(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 in = p[i] - p[(i + n - 1) % n], out = p[(i + 1) % n] - p[i];
    if (!(in == Point2{}) && !(out == Point2{}))
      turns[i] = std::atan2(Cross(in, out), Dot(in, out));
  }
  return turns;
}

// The lengths of a face's segments once set out by their half kerfs, for round after round
// of new half kerfs: longer by the mitre at each convex end, h tan(turn / 2) (no more than the
// mitre limit lets it reach), shorter at a concave one. The turns never change, so each
// segment's length and its ends' mitre terms are worked out once.
class OffsetLengths {
 public:
  OffsetLengths(const Polyline& p, double mitre_limit) : length_(p.size()), ends_(p.size()) {
    const std::size_t n = p.size();
    const std::vector<double> turns = Turns(p);
    const double reach = std::sqrt(std::max(mitre_limit * mitre_limit - 1, 0.0));
    std::vector<double> mitre(n);
    for (std::size_t i = 0; i < n; ++i) mitre[i] = std::min(std::tan(turns[i] / 2), reach);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      length_[i] = Distance(p[i], p[j]);
      ends_[i] = mitre[i] + mitre[j];
    }
  }

  // Segment i's length with a half kerf `half`.
  double At(std::size_t i, double half) const {
    return length_[i] > 0 ? std::max(0.0, length_[i] + half * ends_[i]) : 0;
  }

 private:
  std::vector<double> length_;  // of each segment on the face
  std::vector<double> ends_;    // the mitre terms of both its ends, for a half kerf of 1
};

}  // namespace

FaceHalfKerfs HalfKerfsOfBoth(const PairedPath& path, const CutSettings& cut,
                              const std::vector<double>& faster_speeds) {
  const std::size_t n = path.root.size();
  if (cut.kerf_model.empty()) {
    return {std::vector<double>(n, cut.kerf_root.value_or(cut.kerf) / 2),
            std::vector<double>(n, cut.kerf_tip.value_or(cut.kerf) / 2)};
  }
  // Sorted once here rather than at each segment.
  const std::vector<KerfPoint> model = BySpeed(cut.kerf_model);
  // Segment i's half kerfs on both faces, at the speeds its moves have when they are `root`
  // and `tip` long.
  std::vector<double> root_half(n), tip_half(n);
  const auto read = [&](std::size_t i, double root, double tip) {
    std::tie(root_half[i], tip_half[i]) =
        ModelHalfKerfs(model, root, tip, faster_speeds.empty() ? cut.speed : faster_speeds[i]);
  };
  // The wire runs round the offset loops, not the profiles: at a tight nose the outer face's
  // move grows more than the other's, and so does its speed. The kerfs and the offset lengths
  // they give are read again in turn until they settle (each round changes them by a share of
  // the half kerf over the segment's length). Both faces settle together; each face's kerfs
  // are those of the first round that changes its own by less than 1e-9, so that each is
  // what reading for that face alone gives.
  const OffsetLengths root_lengths(path.root, cut.mitre_limit);
  const OffsetLengths tip_lengths(path.tip, cut.mitre_limit);
  for (std::size_t i = 0; i < n; ++i) read(i, root_lengths.At(i, 0), tip_lengths.At(i, 0));
  // A segment's kerfs are read from its own lengths alone, so one that a round leaves as they
  // were stays so: each round reads again only the segments still moving.
  std::vector<std::size_t> moving(n);
  for (std::size_t i = 0; i < n; ++i) moving[i] = i;
  std::optional<std::vector<double>> root_settled, tip_settled;
  for (int round = 0; round < 20 && !(root_settled && tip_settled); ++round) {
    double root_change = 0, tip_change = 0;
    std::size_t still = 0;
    for (const std::size_t i : moving) {
      const double root_before = root_half[i], tip_before = tip_half[i];
      read(i, root_lengths.At(i, root_before), tip_lengths.At(i, tip_before));
      root_change = std::max(root_change, std::abs(root_half[i] - root_before));
      tip_change = std::max(tip_change, std::abs(tip_half[i] - tip_before));
      if (!(root_half[i] == root_before && tip_half[i] == tip_before)) moving[still++] = i;
    }
    moving.resize(still);
    if (!root_settled && root_change < 1e-9) root_settled = root_half;
    if (!tip_settled && tip_change < 1e-9) tip_settled = tip_half;
  }
  return {root_settled.value_or(root_half), tip_settled.value_or(tip_half)};
}

namespace {

// Where a bevel goes at a convex corner: the corner, the offset lines it joins (through `a`
// along `u`, through `b` along `v`), where those meet, and the corner's bisector `out`.
struct BevelLines {
  Point2 corner, a, u, b, v, meet, out;
};

// The bevel square to the bisector `distance` out from the corner, from line a to line b.
Polyline BevelAt(const BevelLines& l, double distance) {
  return {l.a + ((distance - Dot(l.a - l.corner, l.out)) / Dot(l.u, l.out)) * l.u,
          l.b + ((distance - Dot(l.b - l.corner, l.out)) / Dot(l.v, l.out)) * l.v};
}

// The bevel `half` kerf sets out, `mitre_limit` times it from the corner, but no nearer than
// either line's point straight out from the corner (the wire would come nearer the profile than
// that line's half kerf) and no farther than where they meet (one point twice).
Polyline BevelFor(const BevelLines& l, double half, double mitre_limit) {
  const double nearest = std::max(Dot(l.a - l.corner, l.out), Dot(l.b - l.corner, l.out));
  const double farthest = Dot(l.meet - l.corner, l.out);
  return BevelAt(l, std::min(std::max(mitre_limit * half, nearest), farthest));
}

// The nearest segments before and after each corner that have a length (-1 when none has):
// the two whose half kerfs its offset point is read from.
struct CornerSegments {
  std::vector<int> before, after;
  std::vector<Point2> direction;  // of each segment, of length 1 (0 where it has none)
};

CornerSegments SegmentsBeside(const Polyline& p) {
  const int n = static_cast<int>(p.size());
  const auto moving = [&](int i) { return !(p[(i + 1) % n] == p[i]); };
  // The nearest segment that has a length at or after each one, and at or before it, going
  // round the loop.
  std::vector<int> next(n, -1), previous(n, -1);
  for (int k = 2 * n - 1, found = -1; k >= 0; --k) {
    if (moving(k % n)) found = k % n;
    if (k < n) next[k] = found;
  }
  for (int k = 0, found = -1; k < 2 * n; ++k) {
    if (moving(k % n)) found = k % n;
    if (k >= n) previous[k - n] = found;
  }
  CornerSegments beside{std::vector<int>(n), std::move(next), std::vector<Point2>(n)};
  for (int i = 0; i < n; ++i) {
    beside.before[i] = previous[(i + n - 1) % n];
    const Point2 d = p[(i + 1) % n] - p[i];
    const double length = Length(d);
    beside.direction[i] = length > 0 ? (1 / length) * d : Point2{};
  }
  return beside;
}

// The offset points of one face's corners (one point, or two for a bevel), and the lines of
// each corner's bevel where it has one.
struct FaceCorners {
  std::vector<Polyline> points;
  std::vector<std::optional<BevelLines>> bevels;
};

// Corner i's offset points into `point`, which keeps its storage from a round before.
void OffsetCorner(const Polyline& p, const std::vector<double>& half, const CornerSegments& beside,
                  int i, double mitre_limit, double mitre_slack, Polyline& point,
                  std::optional<BevelLines>& bevel_lines) {
  bevel_lines.reset();
  const int before = beside.before[i];
  const int after = beside.after[i];
  if (before < 0 || after < 0) {
    point = {p[i]};
    return;
  }
  const Point2 u = beside.direction[before];
  const Point2 v = beside.direction[after];
  const Point2 nu{u.y, -u.x};  // outwards, on the right of an anticlockwise loop
  const Point2 nv{v.y, -v.x};
  const Point2 a = p[i] + half[before] * nu;
  const Point2 b = p[i] + half[after] * nv;
  const double turn = Cross(u, v);
  // Two points within the slack between unequal half kerfs (a kerf model's) are one: a step
  // or a bevel that short would be a move of a few milliseconds, its kerf read at a speed no
  // wire keeps; either segment beside it comes no more than half the slack off its line.
  const auto two = [&](Point2 first, Point2 second) {
    if (half[before] != half[after] && Distance(first, second) <= mitre_slack)
      return Polyline{Lerp(first, second, 0.5)};
    return first == second ? Polyline{first} : Polyline{first, second};
  };
  if (std::abs(turn) < 1e-9 && Dot(u, v) > 0) {
    point = two(a, b);
    return;
  }
  // Where the two offset lines meet: a + s u = b + t v.
  const double s = std::abs(turn) < 1e-12 ? 0 : Cross(b - a, v) / turn;
  const Point2 meet = a + s * u;
  const double limit = mitre_limit * std::max(half[before], half[after]);
  if (limit == 0) {  // no kerf: the corner itself
    point = {p[i]};
    return;
  }
  // Between unequal half kerfs on a gentle corner the lines meet far along them (their
  // difference over the turn's sine), and a segment's length, and so its speed and kerf,
  // would swing with its neighbours' kerfs: the mitre of their mean instead, each segment
  // within half their difference of its own line there.
  if (half[before] != half[after] && Dot(nu, nv) > 0) {
    const Point2 mean = p[i] + ((half[before] + half[after]) / 2 / (1 + Dot(nu, nv))) * (nu + nv);
    if (Distance(mean, p[i]) <= limit + mitre_slack) {
      point = {mean};
      return;
    }
  }
  // A mitre a little past the limit still beats a bevel's two close points.
  const bool within = std::abs(turn) >= 1e-12 && Distance(meet, p[i]) <= limit + mitre_slack;
  if (within || (turn < 0 && std::abs(turn) < 1e-12)) {
    point = {meet};
    return;
  }
  // A concave corner whose offset lines meet far off (nearly straight between two half
  // kerfs, or turning back on short segments): both ends, the loop they make cut off below.
  if (turn < 0) {
    point = two(a, b);
    return;
  }
  // A bevel square to the corner's bisector, as far out as the mitre may go, so that the
  // wire never comes nearer the corner than its half kerf.
  Point2 out = nu + nv;
  out = Length(out) > 0 ? (1 / Length(out)) * out : nu;
  const double along_u = Dot(u, out);
  const double along_v = Dot(v, out);
  if (along_u <= 1e-12 || along_v >= -1e-12) {
    point = two(a, b);
    return;
  }
  const BevelLines lines{p[i], a, u, b, v, meet, out};
  const Polyline bevel = BevelAt(lines, limit);
  // A true bevel's ends lie within 1.5 limits of the corner. Farther, the offset lines hardly
  // turn and meet far off only because their half kerfs differ: step from one to the other.
  if (std::max(Distance(bevel[0], p[i]), Distance(bevel[1], p[i])) > 2 * limit) {
    point = two(a, b);
    return;
  }
  point = two(bevel[0], bevel[1]);
  if (point.size() == 2) bevel_lines = lines;
}

// Into `set_out`, whose points keep their storage from a round before.
void OffsetCorners(const Polyline& p, const std::vector<double>& half, const CornerSegments& beside,
                   double mitre_limit, double mitre_slack, FaceCorners& set_out) {
  const int n = static_cast<int>(p.size());
  set_out.points.resize(n);
  set_out.bevels.resize(n);
  for (int i = 0; i < n; ++i)
    OffsetCorner(p, half, beside, i, mitre_limit, mitre_slack, set_out.points[i],
                 set_out.bevels[i]);
}

// Sets the bevel of both faces at corner i, if either has one, out by the half kerf of its own
// move, the paired move from each face's first point at the corner to its last (a face without a
// bevel there waits, or steps between its offset lines): the kerfs that move's ends give, and
// the ends those kerfs give, read again in turn until they settle.
void SetOutBevel(FaceCorners& root, FaceCorners& tip, int i, double mitre_limit,
                 const MoveHalfKerfs& move_half_kerfs) {
  const BevelLines* root_bevel = root.bevels[i] ? &*root.bevels[i] : nullptr;
  const BevelLines* tip_bevel = tip.bevels[i] ? &*tip.bevels[i] : nullptr;
  if (!root_bevel && !tip_bevel) return;
  Polyline& root_points = root.points[i];
  Polyline& tip_points = tip.points[i];
  for (int round = 0; round < 50; ++round) {
    const auto [root_half, tip_half] = move_half_kerfs(root_points.front(), root_points.back(),
                                                       tip_points.front(), tip_points.back());
    const Polyline root_was = root_points, tip_was = tip_points;
    if (root_bevel) root_points = BevelFor(*root_bevel, root_half, mitre_limit);
    if (tip_bevel) tip_points = BevelFor(*tip_bevel, tip_half, mitre_limit);
    double change = 0;
    for (std::size_t k = 0; k < 2; ++k) {
      if (root_bevel) change = std::max(change, Distance(root_points[k], root_was[k]));
      if (tip_bevel) change = std::max(change, Distance(tip_points[k], tip_was[k]));
    }
    if (change < 1e-9) break;
  }
}

// Whether two numbers are the same to the bit (0 and -0 are not).
bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool Same(Point2 a, Point2 b) {
  return Same(a.x, b.x) && Same(a.y, b.y);
}

}  // namespace

void SettleHalfKerfs(const PairedPath& path, FaceHalfKerfs& halves, double mitre_limit,
                     double mitre_slack, const MoveHalfKerfs& move_half_kerfs,
                     const std::stop_token& stop) {
  const int n = static_cast<int>(path.root.size());
  const CornerSegments root_beside = SegmentsBeside(path.root);
  const CornerSegments tip_beside = SegmentsBeside(path.tip);
  // A round's step is cut by half each time the kerfs change no less than the round before: a
  // mitre turning into a bevel and back swings them between two states otherwise.
  double step = 1, last_change = INFINITY;
  FaceCorners root, tip;
  root.points.resize(n);
  root.bevels.resize(n);
  tip.points.resize(n);
  tip.bevels.resize(n);
  FaceHalfKerfs read{std::vector<double>(n), std::vector<double>(n)};
  // A corner is set out from the half kerfs of its segments alone, and a segment read from its
  // corners' points alone: each round sets out again only the corners beside a segment the
  // round before changed, and reads again only the segments whose end at a corner moved.
  std::vector<char> changed(n, 1), first_moved(n, 1), last_moved(n, 1);
  const auto depends = [&](const CornerSegments& beside, int i) {
    const int before = beside.before[i], after = beside.after[i];
    return before >= 0 && after >= 0 && (changed[before] || changed[after]);
  };
  for (int round = 0; round < 100; ++round) {
    ThrowIfStopped(stop);
    for (int i = 0; i < n; ++i) {
      if (round > 0 && !depends(root_beside, i) && !depends(tip_beside, i)) {
        first_moved[i] = last_moved[i] = 0;
        continue;
      }
      Polyline& root_points = root.points[i];
      Polyline& tip_points = tip.points[i];
      const bool fresh = root_points.empty();
      const Point2 root_first = fresh ? Point2{} : root_points.front();
      const Point2 root_last = fresh ? Point2{} : root_points.back();
      const Point2 tip_first = fresh ? Point2{} : tip_points.front();
      const Point2 tip_last = fresh ? Point2{} : tip_points.back();
      OffsetCorner(path.root, halves.root, root_beside, i, mitre_limit, mitre_slack, root_points,
                   root.bevels[i]);
      OffsetCorner(path.tip, halves.tip, tip_beside, i, mitre_limit, mitre_slack, tip_points,
                   tip.bevels[i]);
      SetOutBevel(root, tip, i, mitre_limit, move_half_kerfs);
      first_moved[i] =
          fresh || !Same(root_first, root_points.front()) || !Same(tip_first, tip_points.front());
      last_moved[i] =
          fresh || !Same(root_last, root_points.back()) || !Same(tip_last, tip_points.back());
    }
    double change = 0;
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      if (last_moved[i] || first_moved[j]) {
        std::tie(read.root[i], read.tip[i]) =
            move_half_kerfs(root.points[i].back(), root.points[j].front(), tip.points[i].back(),
                            tip.points[j].front());
      }
      change = std::max(
          {change, std::abs(read.root[i] - halves.root[i]), std::abs(read.tip[i] - halves.tip[i])});
    }
    if (change < 1e-7) return;  // a tenth of a micrometre
    if (change >= last_change) step = std::max(step / 2, 1.0 / 64);
    last_change = change;
    for (int i = 0; i < n; ++i) {
      const double root_was = halves.root[i], tip_was = halves.tip[i];
      halves.root[i] += step * (read.root[i] - halves.root[i]);
      halves.tip[i] += step * (read.tip[i] - halves.tip[i]);
      changed[i] = !Same(root_was, halves.root[i]) || !Same(tip_was, halves.tip[i]);
    }
  }
}

namespace {

// Sums of a changing list of numbers over any range, in log n a change or a sum.
class RunningSums {
 public:
  explicit RunningSums(const std::vector<double>& values) : tree_(values.size() + 1, 0) {
    for (std::size_t i = 0; i < values.size(); ++i) Add(i, values[i]);
  }
  void Add(std::size_t i, double delta) {
    for (std::size_t k = i + 1; k < tree_.size(); k += k & (~k + 1)) tree_[k] += delta;
  }
  // The sum of the values before `end`.
  double Before(std::size_t end) const {
    double sum = 0;
    for (std::size_t k = end; k > 0; k -= k & (~k + 1)) sum += tree_[k];
    return sum;
  }

 private:
  std::vector<double> tree_;
};

// A closed loop whose runs of points are moved, each run to one point, without touching
// every point of a run: runs are kept by their ends, and the area by a running sum of each
// edge's share, so that a loop of n points with any number of runs cut costs n log n.
class CollapsingLoop {
 public:
  explicit CollapsingLoop(const Polyline& loop)
      : original_(loop),
        n_(static_cast<int>(loop.size())),
        origin_(loop.front()),
        share_(Shares(loop)),
        sums_(share_) {}

  int size() const { return n_; }

  // Where point k (0 to n - 1) is now.
  Point2 At(int k) const {
    const auto run = RunOf(k);
    return run == runs_.end() ? original_[k] : run->second.at;
  }

  // Whether points from .. to (cyclic, `to` up to 2n - 1) are all at one place.
  bool AllAt(int from, int to) const {
    const Point2 first = At(from % n_);
    for (int k = from + 1; k <= to; ++k)
      if (!(At(k % n_) == first)) return false;
    return true;
  }

  // Twice the signed area of the whole loop, and of the loop through x and points from .. to
  // (from <= to < n).
  double TwiceArea() const { return sums_.Before(n_); }
  double TwiceArea(Point2 x, int from, int to) const {
    return Cross(x - origin_, At(from) - origin_) + sums_.Before(to) - sums_.Before(from) +
           Cross(At(to) - origin_, x - origin_);
  }

  // Moves points from .. to (cyclic, `to` up to 2n - 1) to x.
  void MoveTo(int from, int to, Point2 x) {
    std::vector<int> edges;  // edges whose share changes: from point k to k + 1
    if (from >= n_) {
      from -= n_;
      to -= n_;
    }
    if (to >= n_) {
      MoveRange(from, n_ - 1, x, edges);
      MoveRange(0, to - n_, x, edges);
    } else {
      MoveRange(from, to, x, edges);
    }
    for (int k : edges) {
      const double share = EdgeShare(k);
      sums_.Add(k, share - share_[k]);
      share_[k] = share;
    }
  }

  Polyline Points() const {
    Polyline points = original_;
    for (const auto& [first, run] : runs_)
      std::fill(points.begin() + first, points.begin() + run.last + 1, run.at);
    return points;
  }

 private:
  struct Run {
    int last;
    Point2 at;
  };
  using Runs = std::map<int, Run>;  // by first point

  // Each edge's share of twice the area.
  static std::vector<double> Shares(const Polyline& loop) {
    std::vector<double> shares(loop.size());
    for (std::size_t k = 0; k < loop.size(); ++k)
      shares[k] = Cross(loop[k] - loop.front(), loop[(k + 1) % loop.size()] - loop.front());
    return shares;
  }
  double EdgeShare(int k) const { return Cross(At(k) - origin_, At((k + 1) % n_) - origin_); }

  Runs::const_iterator RunOf(int k) const {
    auto run = runs_.upper_bound(k);
    if (run == runs_.begin()) return runs_.end();
    --run;
    return run->second.last >= k ? run : runs_.end();
  }

  // Points from .. to (no wrap) to x, noting the edges that change: those that touch a point
  // not yet in a run or the end of a run, and the two at the range's ends.
  void MoveRange(int from, int to, Point2 x, std::vector<int>& edges) {
    const auto edge = [&](int k) { edges.push_back((k + n_) % n_); };
    edge(from - 1);
    edge(to);
    // A run reaching past the range keeps its outer part where it is.
    if (const auto run = RunOf(from); run != runs_.end() && run->first < from) {
      const Run outer = run->second;
      runs_[run->first].last = from - 1;
      if (outer.last > to) runs_[to + 1] = {outer.last, outer.at};
    }
    if (const auto run = RunOf(to); run != runs_.end() && run->second.last > to) {
      const Run outer = run->second;
      runs_[run->first].last = to;
      runs_[to + 1] = outer;
    }
    int k = from;
    auto run = runs_.lower_bound(from);
    while (k <= to) {
      if (run != runs_.end() && run->first == k) {
        edge(k - 1);
        edge(run->second.last);
        k = run->second.last + 1;
        run = runs_.erase(run);
      } else {
        edge(k - 1);
        edge(k);
        ++k;
      }
    }
    runs_[from] = {to, x};
  }

  const Polyline& original_;
  const int n_;
  const Point2 origin_;  // areas are taken about the first point, for fewer lost digits
  Runs runs_;
  std::vector<double> share_;
  RunningSums sums_;
};

}  // namespace

namespace {

// Cuts off the loops of `crossings`, those of `loop` in order of (i, j), as RemoveLoops says.
// Cutting a loop off keeps a part of the two segments it cuts and none of those between, so
// every crossing left after a cut is one of the loop as given: they are taken in order, each
// as it would be first among those left once the earlier ones are cut off.
Polyline CutLoops(const Polyline& loop, const std::vector<std::pair<int, int>>& crossings,
                  const std::stop_token& stop) {
  const int n = static_cast<int>(loop.size());
  CollapsingLoop current(loop);
  for (const auto& [i, j] : crossings) {
    ThrowIfStopped(stop);
    const Point2 a = current.At(i), b = current.At((i + 1) % n);
    const Point2 c = current.At(j), d = current.At((j + 1) % n);
    if (a == b || c == d) continue;  // a segment already cut off
    const auto crossing = SegmentCrossing(a, b, c, d);
    if (!crossing) continue;
    // Neighbours since a cut meet at their shared vertex; that is no crossing.
    if (crossing->s == 1 && crossing->t == 0 && current.AllAt(i + 1, j)) continue;
    if (crossing->s == 0 && crossing->t == 1 && current.AllAt(j + 1, n + i)) continue;
    const Point2 x = Lerp(a, b, crossing->s);
    // The two loops the crossing makes: points i + 1 .. j, and the rest.
    const double inner = current.TwiceArea(x, i + 1, j);
    const double outer = current.TwiceArea() - inner;
    if (std::abs(inner) <= std::abs(outer))
      current.MoveTo(i + 1, j, x);
    else
      current.MoveTo(j + 1, n + i, x);
  }
  return current.Points();
}

}  // namespace

Polyline RemoveLoops(Polyline loop, const std::stop_token& stop) {
  const std::size_t n = loop.size();
  std::vector<std::pair<int, int>> crossings = SelfCrossings(loop, true, stop);
  // A cut point is rounded, and may cross a segment beside it by an ulp: a few rounds. Only a
  // segment that a cut moved can cross anything after it, as every other crossing was taken.
  for (std::size_t round = 0; round < n && !crossings.empty(); ++round) {
    const Polyline cut = CutLoops(loop, crossings, stop);
    std::vector<bool> moved(n, false);
    for (std::size_t k = 0; k < n; ++k)
      if (!(cut[k] == loop[k])) moved[k] = moved[(k + n - 1) % n] = true;
    if (cut == loop) break;
    loop = cut;
    crossings = SelfCrossings(loop, true, moved, stop);
  }
  return loop;
}

PairedPath OffsetPaired(const PairedPath& path, const std::vector<double>& root_half_kerfs,
                        const std::vector<double>& tip_half_kerfs, double mitre_limit,
                        double mitre_slack, const std::stop_token& stop,
                        const MoveHalfKerfs& bevel_half_kerfs) {
  FaceCorners root_corners, tip_corners;
  OffsetCorners(path.root, root_half_kerfs, SegmentsBeside(path.root), mitre_limit, mitre_slack,
                root_corners);
  OffsetCorners(path.tip, tip_half_kerfs, SegmentsBeside(path.tip), mitre_limit, mitre_slack,
                tip_corners);
  if (bevel_half_kerfs) {
    for (int i = 0; i < static_cast<int>(path.root.size()); ++i)
      SetOutBevel(root_corners, tip_corners, i, mitre_limit, bevel_half_kerfs);
  }
  const std::vector<Polyline>& root = root_corners.points;
  const std::vector<Polyline>& tip = tip_corners.points;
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
