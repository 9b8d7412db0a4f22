// Plane geometry of the wing engine: points and polylines in millimetres on a block face.
#pragma once

#include <cmath>
#include <optional>
#include <stop_token>
#include <vector>

namespace filtrac::wing {

struct Point2 {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point2&, const Point2&) = default;
};

// A list of points; a closed loop does not repeat its first point at the end.
using Polyline = std::vector<Point2>;

// The farthest from 0 a coordinate may be, in a profile's file or placed on a face (mm): no
// machine comes near it, products of two coordinates (areas, squared lengths) stay far inside
// a double's range, and micrometres are still told apart.
inline constexpr double kFarthestCoordinate = 1e9;

// The smallest upright rectangle around the points added so far.
struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;  // mm
  bool empty = true;                                // no point added yet
  void Add(Point2 p);
  void Add(const Polyline& line);
};

inline Point2 operator+(Point2 a, Point2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Point2 operator-(Point2 a, Point2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Point2 operator*(double s, Point2 a) {
  return {s * a.x, s * a.y};
}
inline double Dot(Point2 a, Point2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double Cross(Point2 a, Point2 b) {
  return a.x * b.y - a.y * b.x;
}
// Plain sqrt rather than std::hypot, several times slower: millimetre coordinates (within
// `kFarthestCoordinate`) are far from where x * x + y * y would overflow or underflow.
inline double Length(Point2 a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}
inline double Distance(Point2 a, Point2 b) {
  return Length(b - a);
}

// The point at fraction t of the way from a to b.
inline Point2 Lerp(Point2 a, Point2 b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// Shortest distance from p to the segment [a, b] (to a when a == b).
double SegmentDistance(Point2 p, Point2 a, Point2 b);

// Shortest distance from p to a polyline, closed or open.
double PolylineDistance(Point2 p, const Polyline& line, bool closed);

// Signed area of a closed loop: positive when it runs anticlockwise (x right, y up).
double SignedArea(const Polyline& loop);

// The parameters (s on [a, b], t on [c, d]) where two segments cross, both within [0, 1];
// nothing when they are parallel or miss each other.
struct Crossing {
  double s;
  double t;
};
std::optional<Crossing> SegmentCrossing(Point2 a, Point2 b, Point2 c, Point2 d);

// Pairs of segment indices (i < j) of a polyline that cross other than at a shared end,
// segment i running from point i to point i + 1 (and, closed, the last back to the first).
// Touching at a single shared vertex of neighbours does not count. Checks `stop` (stop.h)
// for each segment.
std::vector<std::pair<int, int>> SelfCrossings(const Polyline& line, bool closed,
                                               const std::stop_token& stop = {});

// Those of the pairs above with a segment i marked in `among` (`among[i]`, one a point).
std::vector<std::pair<int, int>> SelfCrossings(const Polyline& line, bool closed,
                                               const std::vector<bool>& among,
                                               const std::stop_token& stop = {});

}  // namespace filtrac::wing
