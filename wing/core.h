// The core as it comes out of the foam, as a closed triangle mesh: the ruled surface between
// both faces' outlines, with both faces as its ends.
//
// 3D coordinates: x and y are the faces' (x from the leading edge towards the trailing edge, y
// upwards), z runs from the left tower plane; the block's left face is at z = `left`, its right
// face at `left + width`.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/project.h"

namespace filtrac::wing {

struct Point3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Point3&, const Point3&) = default;
};

struct Mesh {
  std::vector<Point3> vertices;
  // Each triangle's vertex indices, anticlockwise seen from outside, so its normal points out.
  std::vector<std::array<int, 3>> triangles;
};

// The solid between two paired closed loops (anticlockwise, point i of one joined to point i
// of the other by a straight line), `left` at z = `left_z` and `right` at `right_z` >
// `left_z`. Each pair of neighbouring wire positions gives a quadrilateral of the side, four
// triangles about its centre (so that a twisted side's volume errors cancel), or one triangle
// where a face waits (its point repeated); each end is its loop cut into triangles. Every edge
// is shared by exactly two triangles.
Mesh RuledSolid(const Polyline& left, const Polyline& right, double left_z, double right_z);

// The core of a job whose result holds its outlines (`WingResult::root_core`, `tip_core`),
// between the block's faces, the root on the left face unless `mirror`.
Mesh CoreMesh(const WingResult& result, const Project& project);

// The mesh as an ASCII STL file named `name`: one facet a triangle with its outward normal,
// coordinates in millimetres with six decimals, so that a vertex shared by several triangles
// is written the same in each.
std::string StlText(const Mesh& mesh, const std::string& name);

}  // namespace filtrac::wing
