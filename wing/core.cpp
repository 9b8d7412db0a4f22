#include "wing/core.h"

#include <cmath>
#include <utility>

#include "wing/numbers.h"

namespace filtrac::wing {

namespace {

// One face's loop as mesh vertices: a point repeated (the face waiting while the other moves)
// is the same vertex. `index[i]` is the vertex of loop point i; `ring` lists the vertices once
// each, in order.
struct FaceRing {
  std::vector<int> index;
  std::vector<int> ring;
};

FaceRing AddFace(const Polyline& loop, double z, Mesh& mesh) {
  FaceRing face;
  for (const Point2& p : loop) {
    if (face.ring.empty() || !(loop[face.index.size() - 1] == p)) {
      face.ring.push_back(static_cast<int>(mesh.vertices.size()));
      mesh.vertices.push_back({p.x, p.y, z});
    }
    face.index.push_back(face.ring.back());
  }
  // The loop may end where it started.
  while (face.ring.size() > 1 && mesh.vertices[face.ring.back()] == mesh.vertices[face.ring[0]]) {
    for (int& i : face.index)
      if (i == face.ring.back()) i = face.ring[0];
    face.ring.pop_back();
    mesh.vertices.pop_back();
  }
  return face;
}

Point2 Flat(const Point3& p) {
  return {p.x, p.y};
}

// Cuts a simple anticlockwise polygon into triangles by clipping ears: a convex corner with no
// other corner inside its triangle. Corners in line with their neighbours go as flat triangles,
// so the end keeps every edge of the side.
std::vector<std::array<int, 3>> Triangulate(std::vector<int> polygon, const Mesh& mesh) {
  std::vector<std::array<int, 3>> triangles;
  const auto at = [&](int k) { return Flat(mesh.vertices[polygon[k]]); };
  while (polygon.size() >= 3) {
    const int n = static_cast<int>(polygon.size());
    int ear = -1;
    int flat = -1;
    for (int k = 0; k < n && ear < 0; ++k) {
      const Point2 a = at((k + n - 1) % n), b = at(k), c = at((k + 1) % n);
      const double turn = Cross(b - a, c - b);
      if (turn == 0 && flat < 0) flat = k;
      if (!(turn > 0)) continue;
      bool empty = true;
      for (int j = 0; j < n && empty; ++j) {
        if (j == k || j == (k + 1) % n || j == (k + n - 1) % n) continue;
        const Point2 p = at(j);
        if (p == a || p == b || p == c) continue;
        empty = !(Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0);
      }
      if (empty) ear = k;
    }
    // Without an ear (only in line corners, or a polygon that is not simple) the first flat
    // corner goes, or any.
    if (ear < 0) ear = flat >= 0 ? flat : 0;
    triangles.push_back({polygon[(ear + n - 1) % n], polygon[ear], polygon[(ear + 1) % n]});
    polygon.erase(polygon.begin() + ear);
  }
  return triangles;
}

}  // namespace

Mesh RuledSolid(const Polyline& left, const Polyline& right, double left_z, double right_z) {
  Mesh mesh;
  const FaceRing l = AddFace(left, left_z, mesh);
  const FaceRing r = AddFace(right, right_z, mesh);
  const int n = static_cast<int>(left.size());
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const int l0 = l.index[i], l1 = l.index[j], r0 = r.index[i], r1 = r.index[j];
    if (l0 != l1 && r0 != r1) {
      // A fan about the quadrilateral's centre, on the ruled surface: two triangles would cut
      // the twisted side by one diagonal and all of its volume error would go one way.
      const Point3 a = mesh.vertices[l0], b = mesh.vertices[l1], c = mesh.vertices[r1],
                   d = mesh.vertices[r0];
      const int centre = static_cast<int>(mesh.vertices.size());
      mesh.vertices.push_back(
          {(a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4, (a.z + b.z + c.z + d.z) / 4});
      for (const auto& [from, to] : {std::pair{l0, l1}, {l1, r1}, {r1, r0}, {r0, l0}})
        mesh.triangles.push_back({from, to, centre});
    } else if (l0 != l1) {
      mesh.triangles.push_back({l0, l1, r0});
    } else if (r0 != r1) {
      mesh.triangles.push_back({l0, r1, r0});
    }
  }
  // The left end is seen from outside from the left, against the loop's turn.
  for (auto t : Triangulate(l.ring, mesh)) mesh.triangles.push_back({t[0], t[2], t[1]});
  for (auto t : Triangulate(r.ring, mesh)) mesh.triangles.push_back(t);
  return mesh;
}

Mesh CoreMesh(const WingResult& result, const Project& project) {
  const bool mirror = project.cut.mirror;
  return RuledSolid(mirror ? result.tip_core : result.root_core,
                    mirror ? result.root_core : result.tip_core, project.block.left,
                    project.block.left + project.block.width);
}

std::string StlText(const Mesh& mesh, const std::string& name) {
  std::string text = "solid " + name + "\n";
  const auto number = [](double v) { return FixedText(v, 6); };
  for (const auto& t : mesh.triangles) {
    const Point3 a = mesh.vertices[t[0]], b = mesh.vertices[t[1]], c = mesh.vertices[t[2]];
    const Point3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    Point3 normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (length > 0) normal = {normal.x / length, normal.y / length, normal.z / length};
    text += "  facet normal " + number(normal.x) + " " + number(normal.y) + " " + number(normal.z) +
            "\n    outer loop\n";
    for (const Point3& p : {a, b, c})
      text += "      vertex " + number(p.x) + " " + number(p.y) + " " + number(p.z) + "\n";
    text += "    endloop\n  endfacet\n";
  }
  return text + "endsolid " + name + "\n";
}

}  // namespace filtrac::wing
