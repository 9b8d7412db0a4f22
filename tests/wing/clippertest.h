// Clipper (libpolyclipping) as the tests' independent reference for offsets and areas.
#pragma once

#include <clipper.hpp>
#include <cmath>

#include "wing/geometry.h"

namespace filtrac::wing::test {

namespace cl = ClipperLib;
inline constexpr double kScale = 1e5;  // Clipper works in integers: 10 nm steps

inline cl::Path ToClipper(const Polyline& loop) {
  cl::Path path;
  for (const Point2& p : loop)
    path.push_back({std::llround(p.x * kScale), std::llround(p.y * kScale)});
  return path;
}

inline cl::Paths ClipperOffset(const Polyline& loop, double delta, cl::JoinType join,
                               double limit) {
  cl::ClipperOffset offset(limit, 0.0005 * kScale);
  offset.AddPath(ToClipper(loop), join, cl::etClosedPolygon);
  cl::Paths solution;
  offset.Execute(solution, delta * kScale);
  return solution;
}

// The area (mm²) of what `a` covers and `b` does not.
inline double AreaOutside(const cl::Paths& a, const cl::Paths& b) {
  cl::Clipper clipper;
  clipper.AddPaths(a, cl::ptSubject, true);
  clipper.AddPaths(b, cl::ptClip, true);
  cl::Paths difference;
  clipper.Execute(cl::ctDifference, difference, cl::pftNonZero, cl::pftNonZero);
  double area = 0;
  for (const cl::Path& p : difference) area += std::abs(cl::Area(p));
  return area / (kScale * kScale);
}

}  // namespace filtrac::wing::test
