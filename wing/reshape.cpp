#include "wing/reshape.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace filtrac::wing {

namespace {

// A profile in its chord frame, and the way back.
struct ChordFrame {
  Point2 origin, axis;  // the leading edge, and the chord along x
  bool closed = false;  // the trailing edge is the first point alone

  explicit ChordFrame(const Profile& p) {
    // The chord as placing takes it: an airfoil's from (0, 0) to (1, 0), a plain shape's from
    // its leading edge across its x extent.
    const auto [min_x, max_x] = std::minmax_element(p.points.begin(), p.points.end(),
                                                    [](Point2 a, Point2 b) { return a.x < b.x; });
    const bool airfoil = p.kind == ProfileKind::kAirfoil;
    origin = airfoil ? Point2{0, 0} : p.points[p.leading_edge];
    axis = {airfoil ? 1 : max_x->x - min_x->x, 0};
    // An open edge closes across the chord, a closed one along its lower surface.
    const Point2 step = p.points.front() - p.points.back();
    closed = std::abs(step.x) > std::abs(step.y);
  }
  Point2 To(Point2 p) const {
    const double squared = Dot(axis, axis);
    return {Dot(p - origin, axis) / squared, Cross(axis, p - origin) / squared};
  }
  Point2 From(Point2 q) const { return origin + q.x * axis + q.y * Point2{-axis.y, axis.x}; }
};

// One surface's height along the chord, linear between its points, held at its ends.
class Surface {
 public:
  explicit Surface(std::vector<Point2> points) : points_(std::move(points)) {
    std::sort(points_.begin(), points_.end(), [](Point2 a, Point2 b) { return a.x < b.x; });
  }
  double At(double u) const {
    if (u <= points_.front().x) return points_.front().y;
    if (u >= points_.back().x) return points_.back().y;
    const auto after = std::upper_bound(points_.begin(), points_.end(), u,
                                        [](double value, Point2 p) { return value < p.x; });
    const Point2 a = *(after - 1), b = *after;
    return b.x == a.x ? b.y : a.y + (b.y - a.y) * (u - a.x) / (b.x - a.x);
  }

 private:
  std::vector<Point2> points_;
};

// The profile's points in its chord frame, and both surfaces; a closed edge ends both.
struct Framed {
  ChordFrame frame;
  std::vector<Point2> points;
  Surface upper, lower;
};

Framed Frame(const Profile& p) {
  const ChordFrame frame(p);
  std::vector<Point2> points;
  for (const Point2& q : p.points) points.push_back(frame.To(q));
  std::vector<Point2> upper(points.begin(), points.begin() + p.leading_edge + 1);
  std::vector<Point2> lower(points.begin() + p.leading_edge, points.end());
  if (frame.closed) lower.push_back(points.front());
  return {frame, points, Surface(upper), Surface(lower)};
}

Profile Unframe(const Profile& p, const Framed& framed) {
  Profile result = p;
  result.points.clear();
  for (const Point2& q : framed.points) result.points.push_back(framed.frame.From(q));
  return result;
}

}  // namespace

Profile ScaleThickness(const Profile& profile, double thickness) {
  Framed f = Frame(profile);
  const int n = static_cast<int>(f.points.size());
  const auto upper = [&](int i) { return i <= profile.leading_edge; };
  const auto other = [&](int i) {
    return upper(i) ? f.lower.At(f.points[i].x) : f.upper.At(f.points[i].x);
  };
  double greatest = 0;
  for (int i = 0; i < n; ++i) greatest = std::max(greatest, std::abs(f.points[i].y - other(i)));
  if (!(greatest > 0)) return profile;
  const double scale = thickness / greatest;
  std::vector<Point2> scaled = f.points;
  for (int i = 0; i < n; ++i) {
    const double mean = (f.points[i].y + other(i)) / 2;
    scaled[i].y = mean + scale * (f.points[i].y - mean);
  }
  f.points = scaled;
  return Unframe(profile, f);
}

Profile ThickenTrailingEdge(const Profile& profile, double thickness) {
  Framed f = Frame(profile);
  const double lacking = thickness - (f.upper.At(1) - f.lower.At(1));
  if (!(lacking > 0)) return profile;
  if (f.frame.closed) f.points.push_back(f.points.front());
  for (int i = 0; i < static_cast<int>(f.points.size()); ++i) {
    const double s = std::clamp((f.points[i].x - 0.5) / 0.5, 0.0, 1.0);
    f.points[i].y += (i <= profile.leading_edge ? 0.5 : -0.5) * lacking * s * s;
  }
  return Unframe(profile, f);
}

Profile ReshapeForFace(const Profile& profile, const FaceSettings& face) {
  Profile shaped = profile;
  if (face.thickness > 0) shaped = ScaleThickness(shaped, face.thickness / 100);
  if (face.trailing_edge > 0 && face.chord > 0)
    shaped = ThickenTrailingEdge(shaped, face.trailing_edge / face.chord);
  return shaped;
}

}  // namespace filtrac::wing
