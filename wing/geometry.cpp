#include "wing/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "wing/stop.h"

namespace filtrac::wing {

void Box::Add(Point2 p) {
  if (empty) {
    left = right = p.x;
    bottom = top = p.y;
    empty = false;
    return;
  }
  left = std::min(left, p.x);
  right = std::max(right, p.x);
  bottom = std::min(bottom, p.y);
  top = std::max(top, p.y);
}

void Box::Add(const Polyline& line) {
  for (const Point2& p : line) Add(p);
}

double SegmentDistance(Point2 p, Point2 a, Point2 b) {
  const Point2 ab = b - a;
  const double squared = Dot(ab, ab);
  if (squared == 0) return Distance(p, a);
  const double t = std::clamp(Dot(p - a, ab) / squared, 0.0, 1.0);
  return Distance(p, Lerp(a, b, t));
}

double PolylineDistance(Point2 p, const Polyline& line, bool closed) {
  if (line.empty()) return INFINITY;
  double best = Distance(p, line[0]);
  const std::size_t n = line.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i)
    best = std::min(best, SegmentDistance(p, line[i], line[(i + 1) % n]));
  return best;
}

double SignedArea(const Polyline& loop) {
  double twice = 0;
  for (std::size_t i = 0; i < loop.size(); ++i)
    twice += Cross(loop[i], loop[(i + 1) % loop.size()]);
  return twice / 2;
}

std::optional<Crossing> SegmentCrossing(Point2 a, Point2 b, Point2 c, Point2 d) {
  const Point2 r = b - a;
  const Point2 q = d - c;
  const double denominator = Cross(r, q);
  if (denominator == 0) return std::nullopt;
  const double s = Cross(c - a, q) / denominator;
  const double t = Cross(c - a, r) / denominator;
  if (s < 0 || s > 1 || t < 0 || t > 1) return std::nullopt;
  return Crossing{s, t};
}

namespace {

// Boxes over runs of consecutive segments, halved down to a few segments each: a segment is
// tested only against the runs whose box meets its own, so that a polyline of n segments,
// which meets itself in few places, costs about n log n rather than n².
class SegmentBoxes {
 public:
  explicit SegmentBoxes(std::vector<Box> boxes) : leaves_(std::move(boxes)) {
    if (leaves_.empty()) return;
    nodes_.push_back({{}, 0, static_cast<int>(leaves_.size())});
    Fill(0);
  }

  // Calls `visit(j)` for each segment j > i whose box meets `box`, in increasing order (from
  // -1: every segment).
  template <typename Visit>
  void ForEachAfter(int i, const Box& box, Visit&& visit) const {
    if (nodes_.empty()) return;
    std::vector<int>& stack = stack_;
    stack.assign(1, 0);
    while (!stack.empty()) {
      const Node& node = nodes_[stack.back()];
      stack.pop_back();
      if (node.end <= i + 1 || !Meet(node.box, box)) continue;
      if (node.left < 0) {
        for (int j = std::max(node.begin, i + 1); j < node.end; ++j)
          if (Meet(leaves_[j], box)) visit(j);
        continue;
      }
      stack.push_back(node.left + 1);  // the right half after the left one
      stack.push_back(node.left);
    }
  }

 private:
  static constexpr int kLeaf = 8;
  struct Node {
    Box box;
    int begin, end;  // segments [begin, end)
    int left = -1;   // children at left and left + 1; none for a leaf
  };

  static bool Meet(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
  }

  // Builds the nodes below one already added, whose range is set.
  void Fill(int index) {
    const int begin = nodes_[index].begin, end = nodes_[index].end;
    Box box;
    if (end - begin <= kLeaf) {
      for (int j = begin; j < end; ++j) Grow(box, leaves_[j]);
    } else {
      const int middle = begin + (end - begin) / 2;
      const int left = static_cast<int>(nodes_.size());
      nodes_.push_back({{}, begin, middle});
      nodes_.push_back({{}, middle, end});
      nodes_[index].left = left;
      Fill(left);
      Fill(left + 1);
      Grow(box, nodes_[left].box);
      Grow(box, nodes_[left + 1].box);
    }
    nodes_[index].box = box;
  }

  static void Grow(Box& box, const Box& other) {
    box.Add({other.left, other.bottom});
    box.Add({other.right, other.top});
  }

  std::vector<Box> leaves_;
  std::vector<Node> nodes_;
  mutable std::vector<int> stack_;  // nodes still to visit, kept between calls
};

}  // namespace

namespace {

// SelfCrossings, of all segments or only of pairs with a segment in `among` (by index in
// `line`), sorted.
std::vector<std::pair<int, int>> Crossings(const Polyline& line, bool closed,
                                           const std::vector<bool>* among,
                                           const std::stop_token& stop) {
  // Repeated points (a face that waits while the other moves) make no segment: drop them,
  // remembering each kept segment's index in `line`.
  Polyline points;
  std::vector<int> first_index;
  for (int i = 0; i < static_cast<int>(line.size()); ++i) {
    if (!points.empty() && line[i] == points.back()) continue;
    points.push_back(line[i]);
    first_index.push_back(i);
  }
  int end = static_cast<int>(line.size());  // the closing segment ends at the first point's copy
  while (closed && points.size() > 1 && points.back() == points.front()) {
    end = first_index.back();
    points.pop_back();
    first_index.pop_back();
  }
  // A kept segment ends where the next kept point starts; its index is that of its last copy.
  const int n = static_cast<int>(points.size());
  std::vector<int> segment_index(n);
  for (int k = 0; k < n; ++k) segment_index[k] = (k + 1 < n ? first_index[k + 1] : end) - 1;

  std::vector<std::pair<int, int>> found;
  const int segments = closed ? n : n - 1;
  if (n < 2) return found;
  // Each box a little larger than its segment, so that rounding in the crossing's parameters
  // finds every crossing a test of all pairs would.
  double scale = 0;
  for (const Point2& p : points) scale = std::max({scale, std::abs(p.x), std::abs(p.y)});
  const double margin = 1e-9 * scale;
  std::vector<Box> boxes(segments);
  for (int i = 0; i < segments; ++i) {
    boxes[i].Add(points[i] - Point2{margin, margin});
    boxes[i].Add(points[i] + Point2{margin, margin});
    boxes[i].Add(points[(i + 1) % n] - Point2{margin, margin});
    boxes[i].Add(points[(i + 1) % n] + Point2{margin, margin});
  }
  const SegmentBoxes index(boxes);
  const auto test = [&](int i, int j) {
    const auto crossing =
        SegmentCrossing(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]);
    if (!crossing) return;
    // Neighbours always meet at their shared vertex; that is no crossing.
    const bool next = j == i + 1 && crossing->s == 1 && crossing->t == 0;
    const bool wrap = closed && i == 0 && j == segments - 1 && crossing->s == 0 && crossing->t == 1;
    if (!next && !wrap) found.emplace_back(segment_index[i], segment_index[j]);
  };
  for (int i = 0; i < segments; ++i) {
    ThrowIfStopped(stop);
    if (among == nullptr) {
      index.ForEachAfter(i, boxes[i], [&](int j) { test(i, j); });
    } else if ((*among)[segment_index[i]]) {
      // Each pair once: from its first segment in `among`.
      index.ForEachAfter(-1, boxes[i], [&](int j) {
        if (j != i && (j > i || !(*among)[segment_index[j]])) test(std::min(i, j), std::max(i, j));
      });
    }
  }
  if (among != nullptr) std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<std::pair<int, int>> SelfCrossings(const Polyline& line, bool closed,
                                               const std::stop_token& stop) {
  return Crossings(line, closed, nullptr, stop);
}

std::vector<std::pair<int, int>> SelfCrossings(const Polyline& line, bool closed,
                                               const std::vector<bool>& among,
                                               const std::stop_token& stop) {
  return Crossings(line, closed, &among, stop);
}

}  // namespace filtrac::wing
