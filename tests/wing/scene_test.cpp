// The picture of a job, laid out once for the SVG writer and the designer's window: the paths
// by role in the order drawn, the job's paths hot where their moves cut, the lead-in points,
// and the view from above with each face's chord on its own face.
#include <gtest/gtest.h>

#include "wing/job.h"
#include "wing/projectfile.h"
#include "wing/scene.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

std::vector<Role> Roles(const Scene& scene) {
  std::vector<Role> roles;
  for (const ScenePath& path : scene.paths) roles.push_back(path.role);
  return roles;
}

TEST(Scene, HoldsTheJobsPathsByRoleInTheOrderDrawn) {
  const Job job = RunJob(LoadProject(test::Examples() / "wing.filtrac.toml"));
  ASSERT_TRUE(job.result.ok());
  const WingResult& r = job.result;
  const Scene scene = MakeScene(r, job.project);
  EXPECT_EQ(Roles(scene), (std::vector<Role>{Role::kRootProfile, Role::kTipProfile, Role::kLeftFace,
                                             Role::kRightFace, Role::kLeftTower, Role::kRightTower,
                                             Role::kRootKerf, Role::kTipKerf}));
  const ScenePath& left = *scene.Paths({Role::kLeftFace}).front();
  EXPECT_EQ(left.points, r.left_face);
  ASSERT_EQ(left.cutting.size(), r.moves.size());
  for (std::size_t k = 0; k < r.moves.size(); ++k)
    EXPECT_EQ(left.cutting[k], IsCutting(r.moves[k].stage)) << k;
  EXPECT_TRUE(scene.Paths({Role::kRootKerf}).front()->closed);
  EXPECT_TRUE(scene.Paths({Role::kRootKerf}).front()->cutting.empty());

  // The way down to the lead-in point, on both faces.
  ASSERT_EQ(scene.lead_ins.size(), 2u);
  for (const Move& move : r.moves)
    if (move.stage == Stage::kDown) {
      EXPECT_EQ(scene.lead_ins[0], move.left_face);
      EXPECT_EQ(scene.lead_ins[1], move.right_face);
    }

  // The extent of the roles asked for, home included.
  const Box towers = scene.Extent({Role::kLeftTower});
  Box expected;
  expected.Add({0, 0});
  expected.Add(r.left_tower);
  EXPECT_EQ(towers.left, expected.left);
  EXPECT_EQ(towers.top, expected.top);
  EXPECT_EQ(scene.travel, (Point2{job.project.machine.travel_x, job.project.machine.travel_y}));
}

// Each face's chord seen from above, the root's on the left face unless mirrored.
TEST(Scene, ThePlanViewPutsEachChordOnItsFace) {
  for (const bool mirror : {false, true}) {
    SCOPED_TRACE(mirror);
    Project project = LoadProject(test::Examples() / "wing.filtrac.toml");
    project.cut.mirror = mirror;
    const Job job = RunJob(project);
    ASSERT_TRUE(job.result.ok());
    const Scene scene = MakeScene(job.result, project);
    EXPECT_EQ(scene.left_face_z, project.block.left);
    EXPECT_EQ(scene.right_face_z, project.block.left + project.block.width);
    EXPECT_EQ(scene.tower_distance, project.machine.tower_distance);
    ASSERT_TRUE(scene.left_chord && scene.right_chord);
    const PlanChord& root = mirror ? *scene.right_chord : *scene.left_chord;
    const PlanChord& tip = mirror ? *scene.left_chord : *scene.right_chord;
    EXPECT_EQ(root.z, mirror ? scene.right_face_z : scene.left_face_z);
    Box root_box, tip_box;
    root_box.Add(job.result.root_profile);
    tip_box.Add(job.result.tip_profile);
    EXPECT_EQ(root.front, root_box.left);
    EXPECT_EQ(root.back, root_box.right);
    EXPECT_EQ(tip.front, tip_box.left);
    EXPECT_EQ(tip.back, tip_box.right);
  }
}

// A job with a wrong value shows what it could place: no job paths, no chord from above.
TEST(Scene, AJobWithoutMovesHasNoJobPaths) {
  Project project = LoadProject(test::Examples() / "wing.filtrac.toml");
  project.root.chord = -1;
  const Job job = RunJob(project);
  const Scene scene = MakeScene(job.result, project);
  EXPECT_TRUE(scene.Paths({Role::kLeftFace, Role::kRightFace, Role::kLeftTower, Role::kRightTower})
                  .empty());
  EXPECT_TRUE(scene.lead_ins.empty());
  EXPECT_FALSE(scene.left_chord.has_value());
}

}  // namespace
}  // namespace filtrac::wing
