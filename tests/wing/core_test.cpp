// The core as a mesh: closed (every edge shared by two triangles, each way once), turned
// outwards, as big as the solid between both faces' outlines, and written as STL.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "wing/core.h"
#include "wing/job.h"
#include "wing/projectfile.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

// The triangles of an ASCII STL text, its vertices merged by their text.
struct ReadMesh {
  std::vector<std::array<Point3, 3>> triangles;
  std::vector<Point3> normals;
};
ReadMesh ReadStl(const std::string& text) {
  std::istringstream in(text);
  ReadMesh mesh;
  std::string word;
  in >> word;
  EXPECT_EQ(word, "solid");
  std::getline(in, word);
  while (in >> word && word == "facet") {
    Point3 n;
    in >> word >> n.x >> n.y >> n.z;  // "normal"
    mesh.normals.push_back(n);
    in >> word >> word;  // "outer loop"
    std::array<Point3, 3> t;
    for (Point3& p : t) in >> word >> p.x >> p.y >> p.z;
    in >> word >> word;  // "endloop endfacet"
    mesh.triangles.push_back(t);
  }
  EXPECT_EQ(word, "endsolid");
  return mesh;
}

struct Key {
  double x, y, z;
  auto operator<=>(const Key&) const = default;
};

// Whether every directed edge appears once and its reverse once: closed and turned one way.
::testing::AssertionResult Closed(const std::vector<std::array<Point3, 3>>& triangles) {
  std::map<std::pair<Key, Key>, int> edges;
  for (const auto& t : triangles)
    for (int k = 0; k < 3; ++k) {
      const Point3 a = t[k], b = t[(k + 1) % 3];
      ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
    }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1)
      return ::testing::AssertionFailure()
             << "edge (" << edge.first.x << ", " << edge.first.y << ", " << edge.first.z << ") to ("
             << edge.second.x << ", " << edge.second.y << ", " << edge.second.z << ") used "
             << count << " times, back " << (back == edges.end() ? 0 : back->second);
  }
  return ::testing::AssertionSuccess();
}

// The volume a closed, outward mesh encloses (divergence theorem).
double Volume(const std::vector<std::array<Point3, 3>>& triangles) {
  double v = 0;
  for (const auto& [a, b, c] : triangles)
    v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
          a.z * (b.x * c.y - b.y * c.x)) /
         6;
  return v;
}

std::vector<std::array<Point3, 3>> Triangles(const Mesh& mesh) {
  std::vector<std::array<Point3, 3>> triangles;
  for (const auto& t : mesh.triangles)
    triangles.push_back({mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]]});
  return triangles;
}

// The prismatoid rule, exact for a ruled solid between paired loops: its section's area is
// quadratic along the width.
double RuledVolume(const Polyline& left, const Polyline& right, double width) {
  Polyline middle;
  for (std::size_t i = 0; i < left.size(); ++i) middle.push_back(Lerp(left[i], right[i], 0.5));
  return width / 6 * (SignedArea(left) + 4 * SignedArea(middle) + SignedArea(right));
}

TEST(Core, RuledSolidsAreClosedAndHoldTheirVolume) {
  const Polyline square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const struct {
    const char* what;
    Polyline left, right;
  } cases[] = {
      {"prism", square, square},
      {"square to a smaller, shifted one", square, {{2, 1}, {7, 1}, {7, 6}, {2, 6}}},
      {"twisted", square, {{1, -1}, {11, 1}, {9, 11}, {-1, 9}}},
      // A face waiting: its point repeated while the other face goes round a corner.
      {"a face waiting",
       {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
       {{0, 0}, {9, -1}, {11, 1}, {10, 10}, {0, 10}}},
      // Concave, with corners in line and the loop's end repeated.
      {"concave, in line",
       {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}, {0, 5}, {0, 0}},
       {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}, {0, 5}, {0, 0}}},
      // Not monotone in x: a vertical line crosses it four times.
      {"a C",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 6}, {6, 6}, {6, 4}, {0, 4}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 7}, {5, 7}, {5, 3}, {0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Mesh mesh = RuledSolid(c.left, c.right, 100, 150);
    EXPECT_TRUE(Closed(Triangles(mesh)));
    // Exact, twisted sides too: each side's fan about its centre holds the ruled volume.
    const double expected = RuledVolume(c.left, c.right, 50);
    EXPECT_NEAR(Volume(Triangles(mesh)), expected, 1e-12 * expected);
    // The ends' corners and the sides' centres.
    for (const Point3& p : mesh.vertices) ASSERT_TRUE(p.z == 100 || p.z == 125 || p.z == 150);
  }
}

TEST(Core, TheSampleCoreIsTheDesignedProfilesBetweenTheBlockFaces) {
  const struct {
    const char* what;
    bool mirror;
    bool parts;  // sheeted, with edge stock and a spar slot: the profiles set in and cut
  } cases[] = {{"root on the left", false, false},
               {"mirrored", true, false},
               {"sheeted, with edge stock and a spar", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project project = LoadProject(test::Examples() / "wing.filtrac.toml");
    project.cut.mirror = c.mirror;
    if (c.parts) {
      project.cut.sheeting_top = project.cut.sheeting_bottom = 1.5;
      project.cut.leading_edge_stock = 8;
      project.cut.trailing_edge_stock = 15;
      project.spars.resize(1);
      project.spars[0].side = SparSide::kBottom;
    }
    const WingResult result = RunJob(project).result;
    ASSERT_TRUE(result.ok()) << result.failures[0].message;
    const ReadMesh mesh = ReadStl(StlText(CoreMesh(result, project), "wing"));
    ASSERT_GT(mesh.triangles.size(), 100u);
    EXPECT_TRUE(Closed(mesh.triangles));
    const double left_z = project.block.left, right_z = left_z + project.block.width;
    const Polyline& left = c.mirror ? result.tip_profile : result.root_profile;
    const Polyline& right = c.mirror ? result.root_profile : result.tip_profile;
    // The solid between the paired outlines (to the six decimals of the text), whose ends are
    // the designed profiles' areas within 0.5 % when nothing is taken off.
    const Polyline& left_core = c.mirror ? result.tip_core : result.root_core;
    const Polyline& right_core = c.mirror ? result.root_core : result.tip_core;
    const double expected = RuledVolume(left_core, right_core, project.block.width);
    EXPECT_NEAR(Volume(mesh.triangles), expected, 1e-7 * expected);
    if (!c.parts) {
      EXPECT_NEAR(SignedArea(left_core), SignedArea(left), 0.005 * SignedArea(left));
      EXPECT_NEAR(SignedArea(right_core), SignedArea(right), 0.005 * SignedArea(right));
    }
    // Every vertex on a block face lies on that face's outline, the designed profile when
    // nothing is taken off (not the wire's path); the others are the sides' centres, half-way.
    for (const auto& t : mesh.triangles)
      for (const Point3& p : t) {
        if (p.z == left_z || p.z == right_z) {
          const bool on_left = p.z == left_z;
          ASSERT_LT(PolylineDistance({p.x, p.y}, on_left ? left_core : right_core, true), 1e-5);
          if (!c.parts) {
            ASSERT_LT(PolylineDistance({p.x, p.y}, on_left ? left : right, true), 1e-5);
          }
        } else {
          ASSERT_EQ(p.z, (left_z + right_z) / 2);
        }
      }
    // Normals point out: away from the solid's middle at each end.
    for (std::size_t k = 0; k < mesh.triangles.size(); ++k) {
      const auto& t = mesh.triangles[k];
      if (t[0].z == t[1].z && t[1].z == t[2].z && std::abs(mesh.normals[k].z) > 0.5) {
        ASSERT_EQ(mesh.normals[k].z > 0, t[0].z == right_z) << k;
      }
    }
  }
}

}  // namespace
}  // namespace filtrac::wing
