#include "wing/core.h"

#include <algorithm>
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
// so the end keeps every edge of the side. Only a corner that is not convex can lie inside an
// ear, and clipping never makes one: those corners wait in a grid over the polygon, so that
// each ear looks at the few near it, and the search goes on round the polygon from the last
// ear instead of starting again.
std::vector<std::array<int, 3>> Triangulate(const std::vector<int>& polygon, const Mesh& mesh) {
  const int n = static_cast<int>(polygon.size());
  std::vector<std::array<int, 3>> triangles;
  if (n < 3) return triangles;
  std::vector<Point2> at(n);
  std::vector<int> prev(n), next(n);
  double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
  for (int k = 0; k < n; ++k) {
    at[k] = Flat(mesh.vertices[polygon[k]]);
    prev[k] = (k + n - 1) % n;
    next[k] = (k + 1) % n;
    left = std::min(left, at[k].x);
    right = std::max(right, at[k].x);
    bottom = std::min(bottom, at[k].y);
    top = std::max(top, at[k].y);
  }
  const int side = std::max(1, static_cast<int>(std::sqrt(n)));
  const double width = right > left ? (right - left) / side : 1;
  const double height = top > bottom ? (top - bottom) / side : 1;
  const auto column = [&](double x) {
    return std::clamp(static_cast<int>((x - left) / width), 0, side - 1);
  };
  const auto row = [&](double y) {
    return std::clamp(static_cast<int>((y - bottom) / height), 0, side - 1);
  };
  std::vector<std::vector<int>> cells(side * side);
  std::vector<char> waiting(n, 0);  // not convex: in its cell
  const auto turn = [&](int k) { return Cross(at[k] - at[prev[k]], at[next[k]] - at[k]); };
  const auto update = [&](int k) {
    const bool convex = turn(k) > 0;
    if (convex == !waiting[k]) return;
    std::vector<int>& cell = cells[row(at[k].y) * side + column(at[k].x)];
    if (convex) {
      cell.erase(std::find(cell.begin(), cell.end(), k));
    } else {
      cell.push_back(k);
    }
    waiting[k] = !convex;
  };
  for (int k = 0; k < n; ++k) update(k);
  const auto ear = [&](int k) {
    if (!(turn(k) > 0)) return false;
    const Point2 a = at[prev[k]], b = at[k], c = at[next[k]];
    for (int y = row(std::min({a.y, b.y, c.y})); y <= row(std::max({a.y, b.y, c.y})); ++y)
      for (int x = column(std::min({a.x, b.x, c.x})); x <= column(std::max({a.x, b.x, c.x})); ++x)
        for (const int j : cells[y * side + x]) {
          if (j == k || j == prev[k] || j == next[k]) continue;
          const Point2 p = at[j];
          if (p == a || p == b || p == c) continue;
          if (Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0)
            return false;
        }
    return true;
  };
  const auto clip = [&](int k) {
    triangles.push_back({polygon[prev[k]], polygon[k], polygon[next[k]]});
    if (waiting[k]) {
      std::vector<int>& cell = cells[row(at[k].y) * side + column(at[k].x)];
      cell.erase(std::find(cell.begin(), cell.end(), k));
    }
    const int a = prev[k], c = next[k];
    next[a] = c;
    prev[c] = a;
    update(a);
    update(c);
    return c;
  };
  int k = 0;
  int tried = 0;  // corners tried since the last ear
  for (int left_over = n; left_over > 3; --left_over) {
    while (!ear(k) && ++tried < left_over) k = next[k];
    if (tried >= left_over) {
      // Without an ear (only in line corners, or a polygon that is not simple) a flat corner
      // goes, or any.
      for (int j = 0; j < left_over && turn(k) != 0; ++j) k = next[k];
    }
    tried = 0;
    k = clip(k);
  }
  triangles.push_back({polygon[prev[k]], polygon[k], polygon[next[k]]});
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
