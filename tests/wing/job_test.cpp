// The one job path: a project's profiles read, the engine run on them, the failures of both,
// and a run that stops at once when asked.
#include <gtest/gtest.h>

#include <functional>

#include "wing/job.h"
#include "wing/kerf.h"
#include "wing/profile.h"
#include "wing/projectfile.h"
#include "wing/stop.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

Project Sample() {
  return LoadProject(test::Examples() / "wing.filtrac.toml");
}

TEST(Job, ReadsTheProfilesAndRunsTheEngineOnThem) {
  const Project project = Sample();
  const Job job = RunJob(project);
  ASSERT_TRUE(job.result.ok());
  EXPECT_FALSE(job.stopped);
  ASSERT_TRUE(job.root && job.tip);
  EXPECT_EQ(job.root->name, "NACA 2412");
  EXPECT_EQ(job.tip->name, "NACA 0012");
  const WingResult direct = RunWing(project, ReadProfile(ProfilePath(project, project.root)),
                                    ReadProfile(ProfilePath(project, project.tip)));
  ASSERT_EQ(job.result.moves.size(), direct.moves.size());
  for (std::size_t i = 0; i < direct.moves.size(); ++i)
    EXPECT_EQ(job.result.moves[i].left_tower, direct.moves[i].left_tower);
  EXPECT_EQ(job.project.root.chord, project.root.chord);
}

// Each unreadable profile is a failure naming its key, beside the project's wrong values;
// the profile that could be read is still there.
TEST(Job, UnreadableProfilesAreFailuresNamingTheirKey) {
  const test::ScratchFolder folder;
  Project project = Sample();
  project.tip.profile = folder.Write("bad.dat", "mauvais\n1 0\nabc def\n").string();
  project.root.chord = 0;
  const Job job = RunJob(project);
  EXPECT_TRUE(job.result.moves.empty());
  ASSERT_EQ(job.result.failures.size(), 2u);
  const Failure& unread = job.result.failures[0];
  EXPECT_EQ(unread.key, (KeyId{"tip", "profile"}));
  EXPECT_EQ(
      unread.message.rfind("[tip] profile : " + (folder.path() / "bad.dat").string() + ":3:", 0),
      0u)
      << unread.message;
  EXPECT_EQ(job.result.failures[1],
            KeyFailure("root", "chord", "[root] chord doit être supérieur à 0 (lu : 0)"));
  ASSERT_EQ(job.unread.size(), 1u);
  EXPECT_EQ(job.unread[0].rfind((folder.path() / "bad.dat").string() + ":3:", 0), 0u);
  ASSERT_TRUE(job.root.has_value());
  EXPECT_EQ(job.root->name, "NACA 2412");
  EXPECT_FALSE(job.tip.has_value());
}

// Coordinates so far that the engine's arithmetic would overflow fail before the passes, naming
// the face's profile key and its file; no message of such a job ever shows "nan" or "inf".
TEST(Job, CoordinatesBeyondTheArithmeticFailNamingTheProfile) {
  const test::ScratchFolder folder;
  const auto scaled = [&](const std::string& name, double scale) {
    std::string text = "NACA 0012 agrandi\n";
    for (const Point2 p : ReadProfile(test::Examples() / "naca0012.dat").points)
      text += test::Text(scale * p) + "\n";
    return folder.Write(name, text).string();
  };
  const std::string huge = scaled("huge.dat", 1e160);
  const std::string large = scaled("large.dat", 1e9);  // read, but not once scaled by a chord
  const std::string shape = folder.Write("shape.txt", "-1e200 0\n1e200 0\n0 1e200\n").string();
  const struct {
    const char* what;
    std::function<void(Project&)> change;
    KeyId key;
    std::string message;  // its start
  } cases[] = {
      {"an airfoil file of 1e160",
       [&](Project& p) { p.tip.profile = huge; },
       {"tip", "profile"},
       "[tip] profile : " + huge +
           ":2: coordonnée trop grande (au plus 1000000000 en valeur absolue) : '1e+160'"},
      {"a plain shape of 1e200",
       [&](Project& p) { p.root.profile = shape; },
       {"root", "profile"},
       "[root] profile : " + shape + ":1: coordonnée trop grande"},
      {"a file read, times its chord",
       [&](Project& p) {
         p.root.profile = large;
         p.root.chord = 1e150;
       },
       {"root", "profile"},
       "[root] profile : " + large +
           " : le profil placé irait au-delà de 1000000000 mm de "
           "l'origine des tours ([root] chord = 1e+150 mm, [root] x = 40 mm, [root] y = 30 mm)"},
      {"a built-in airfoil of chord 1e300",
       [](Project& p) {
         p.tip.profile = "naca:0012";
         p.tip.chord = 1e300;
       },
       {"tip", "profile"},
       "[tip] profile : naca:0012 : le profil placé irait au-delà de 1000000000 mm"},
      {"a leading edge at 1e300",
       [](Project& p) { p.root.x = 1e300; },
       {"root", "profile"},
       "[root] profile : naca2412.dat : le profil placé irait au-delà de 1000000000 mm de "
       "l'origine des tours ([root] chord = 250 mm, [root] x = 1e+300 mm"},
      // Placed within reach, but the towers' projection of so thin a block overflows.
      {"a block 1e-300 mm wide",
       [](Project& p) { p.block.width = 1e-300; },
       {"machine", "travel_x"},
       "point 1 (montée) : tour gauche en X à plus de 1000000000 mm, hors de la course"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Project project = Sample();
    c.change(project);
    const Job job = RunJob(project);
    ASSERT_FALSE(job.result.ok());
    EXPECT_TRUE(job.result.moves.empty() || c.key.section == "machine");
    EXPECT_EQ(job.result.failures[0].key, c.key);
    EXPECT_EQ(job.result.failures[0].message.substr(0, c.message.size()), c.message)
        << job.result.failures[0].message;
    for (const Failure& f : job.result.failures)
      for (const char* word : {"nan", "inf"})
        EXPECT_EQ(f.message.find(word), std::string::npos) << f.message;
  }
}

// Asked to stop, a run ends at its next check: stopped, with nothing to show and no failure.
// The designer's window stops its runs from another thread (tests/aile).
TEST(Job, AStoppedRunEndsAtItsNextCheck) {
  const test::ScratchFolder folder;
  const Project dense = test::DenseProject(folder);
  std::stop_source before;
  before.request_stop();
  const Job at_once = RunJob(dense, before.get_token());
  EXPECT_TRUE(at_once.stopped);
  EXPECT_TRUE(at_once.result.moves.empty());
  EXPECT_TRUE(at_once.result.failures.empty());
  EXPECT_FALSE(at_once.root.has_value());  // nothing read once stopped
}

// Each long pass checks the token itself, not only the run between passes.
TEST(Job, EachLongPassChecksTheToken) {
  std::stop_source source;
  source.request_stop();
  const std::stop_token stop = source.get_token();
  const Polyline loop = test::NacaCurve("2412", 50);
  const PairedPath paired{loop, loop};
  const std::vector<double> half(loop.size(), 0.5);
  EXPECT_THROW(Synchronise(loop, {0}, loop, {0}, 0.01, stop), Stopped);
  EXPECT_THROW(OffsetPaired(paired, half, half, 2, 0.01, stop), Stopped);
  EXPECT_THROW(RemoveLoops(loop, stop), Stopped);
  EXPECT_THROW(SelfCrossings(loop, true, stop), Stopped);
  // Reading a long profile too, within a few thousand points.
  const Polyline curve = test::NacaCurve("2412", 5000);
  std::string text = "long\n";
  for (const Point2& p : curve) text += test::Text(p) + "\n";
  EXPECT_THROW(ParseProfile(text, "long.dat", stop), Stopped);
  const Profile profile = ParseProfile(text, "long.dat");
  EXPECT_EQ(profile.points.size(), curve.size());
  // And the engine before its first pass, whichever it is.
  EXPECT_THROW(RunWing(Sample(), profile, profile, stop), Stopped);
  // A token never asked to stop changes nothing.
  EXPECT_EQ(RemoveLoops(loop, std::stop_source().get_token()), RemoveLoops(loop));
}

}  // namespace
}  // namespace filtrac::wing
