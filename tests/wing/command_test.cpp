// filtrac-wing as a user runs it: formats, files, exit statuses, nothing written on failure.
#include <gtest/gtest.h>

#include <sstream>

#include "wing/command.h"
#include "wing/core.h"
#include "wing/engine.h"
#include "wing/gcode.h"
#include "wing/job.h"
#include "wing/projectfile.h"
#include "wing/timing.h"
#include "wing/writers.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

// What a caller of the program can observe: its exit status and its two output streams, kept
// apart.
struct Outcome {
  int status;
  std::string out, err;
};

// Runs the command within the test process, with string streams in place of the real ones. The
// arguments leave out the program's name, so an empty list means a bare call.
Outcome RunCommand(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunWingCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// Only read by the tests; those that need a changed project write their own into a scratch folder.
const std::string kExample = (test::Examples() / "wing.filtrac.toml").string();

// The expected texts come from the library's own writers on the same job, so this checks how the
// command picks a format and where it sends it, not the formats themselves.
TEST(Command, WritesEachFormatToStandardOutputOrAFile) {
  const Project project = LoadProject(kExample);
  const WingResult result = RunJob(project).result;
  ASSERT_TRUE(result.ok());
  // No format given means G-code.
  const Outcome gcode = RunCommand({kExample});
  EXPECT_EQ(gcode.status, 0) << gcode.err;
  EXPECT_EQ(gcode.out, GcodeText(result, project, "wing.filtrac.toml"));
  EXPECT_EQ(RunCommand({kExample, "--format", "cut"}).out, CutText(result, project));
  EXPECT_EQ(RunCommand({kExample, "-f", "cut", "--decimal-point", ","}).out,
            CutText(result, project, ','));
  // Options may stand before the project as well as after it.
  EXPECT_EQ(RunCommand({"-f", "svg", kExample}).out, SvgText(result, project));
  EXPECT_EQ(RunCommand({"-f", "stl", kExample}).out,
            StlText(CoreMesh(result, project), "wing.filtrac.toml"));

  const test::ScratchFolder folder;
  const std::string file = (folder.path() / "out.cut").string();
  // Also covers the form with an equals sign. With -o the file gets the text and standard output
  // stays empty.
  const Outcome written = RunCommand({kExample, "--format=cut", "-o", file});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(test::ReadText(file), CutText(result, project));
}

// Moves slowed for the towers are told after the output, which is written all the same;
// with slow_down = false the same job fails naming the limit's key.
TEST(Command, TellsTheMovesSlowedForTheTowers) {
  const test::ScratchFolder folder;
  std::string text = test::ReadText(kExample);
  // The 20 characters replaced are exactly "max_tower_speed = 10". If the example loses that line,
  // find gives npos and replace throws, so the test cannot pass unnoticed with the old limit.
  text.replace(text.find("max_tower_speed = 10"), 20, "max_tower_speed = 4.3");
  // The project names its profiles relative to its own folder, so they must be copied beside it.
  for (const char* name : {"naca2412.dat", "naca0012.dat"})
    folder.Write(name, test::ReadText(test::Examples() / name));
  const std::string project = folder.Write("p.toml", text).string();
  const WingResult result = RunJob(LoadProject(project)).result;
  ASSERT_TRUE(result.ok());
  const Slowdown slowdown = SlowedMoves(result.moves);
  // Makes sure the lowered limit really slows something; otherwise there would be no message to
  // check.
  ASSERT_FALSE(slowdown.points.empty());
  const Outcome slowed = RunCommand({project, "-f", "cut"});
  EXPECT_EQ(slowed.status, 0);
  EXPECT_EQ(slowed.out, CutText(result, LoadProject(project)));
  EXPECT_EQ(slowed.err, "filtrac-wing: " + SlowdownText(slowdown) + "\n");
  EXPECT_EQ(RunCommand({kExample}).err, "");  // nothing slowed, nothing told

  // Again the exact length of the text searched for. The lowered speed limit stays in place, so
  // the only change is that slowing down is no longer allowed.
  text.replace(text.find("slow_down = true"), 16, "slow_down = false");
  const Outcome failed = RunCommand({folder.Write("p.toml", text).string()});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("plus que 4.300 mm/s ([machine] max_tower_speed)"), std::string::npos)
      << failed.err;
}

// The pictures the README shows are the sample projects', as the command draws them today.
TEST(Command, TheExamplePicturesAreUpToDate) {
  const struct {
    const char* project;
    const char* picture;
    const char* width;  // to scale
  } cases[] = {{"wing.filtrac.toml", "wing.svg", "width=\"1020mm\""},
               {"sheeted.filtrac.toml", "sheeted.svg", "width=\"1020mm\""},
               {"wing3.filtrac.toml", "wing3.svg", "width=\"1020mm\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    const Outcome svg = RunCommand({(test::Examples() / c.project).string(), "--format", "svg"});
    ASSERT_EQ(svg.status, 0) << svg.err;
    // Compared byte for byte, so a change in the drawing code that alters the output calls for new
    // pictures.
    EXPECT_EQ(svg.out, test::ReadText(test::Examples() / c.picture))
        << "regenerate it: filtrac-wing examples/" << c.project << " -f svg -o examples/"
        << c.picture;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.out.find(c.width), std::string::npos);
  }
  // The sheeted panel's core has both slots, on both faces.
  const Project sheeted = LoadProject(test::Examples() / "sheeted.filtrac.toml");
  EXPECT_EQ(sheeted.spars.size(), 2u);
  const WingResult result = RunJob(sheeted).result;
  ASSERT_TRUE(result.ok());
  // The core must be less than nine tenths of the profile: for a profile of 2000 mm², under 1800.
  EXPECT_LT(SignedArea(result.root_core), SignedArea(result.root_profile) * 0.9);
}

// Help and version are answers, so they go to standard output with status 0. A wrong command line
// gives status 2, which sets it apart from the 1 of a job that fails.
TEST(Command, HelpVersionAndUsageErrors) {
  const Outcome help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Utilisation : filtrac-wing"), std::string::npos);
  const Outcome version = RunCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("filtrac-wing ", 0), 0u);
  // Each row breaks the command line in one way: no project, a bad value, an extra argument, an
  // unknown option, an option without its value, a bad separator.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "fichier projet manquant"},
      {{kExample, "--format", "pdf"}, "valeur refusée : --format: pdf (cut, gcode, stl ou svg)"},
      {{kExample, "extra"}, "argument en trop extra"},
      {{kExample, "--speed", "3"}, "option inconnue --speed"},
      {{kExample, "-o"}, "une option attend sa valeur"},
      {{kExample, "--decimal-point", ";"}, "valeur refusée : --decimal-point: ; (. ou ,)"},
  };
  for (const auto& c : cases) {
    const Outcome usage = RunCommand(c.args);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    // Only the first line is the error; the usage text follows it on the same stream.
    EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')), "filtrac-wing: " + c.message);
    EXPECT_NE(usage.err.find("Utilisation : filtrac-wing"), std::string::npos);
  }
}

TEST(Command, BadProjectsExitOneAndWriteNothing) {
  const test::ScratchFolder folder;
  const std::string good_root = "[root]\nprofile = \"" +
                                (test::Examples() / "naca2412.dat").string() +
                                "\"\nchord = 200\nx = 30\ny = 40\n";
  const std::string good_tip = "[tip]\nprofile = \"" +
                               (test::Examples() / "naca0012.dat").string() +
                               "\"\nchord = 150\nx = 60\ny = 40\n";
  folder.Write("bad.dat", "bad\n1 0\n0.5 0.1\n0 zero\n");
  // Messages are the beginnings of the expected errors. A missing key is reported at its section's
  // header and a wrong value at the value itself: in "chord = -200" that is column 9. Errors found
  // only when the job runs carry no line or column.
  const struct {
    std::string project;
    std::string message;
  } cases[] = {
      {"[root]\nprofile = \"a.dat\"\n" + good_tip, "p.toml:1:1: [root] chord manque"},
      {good_root + good_tip + "[gcode]\naxes = \"XYZ\"\n", "p.toml:12:8: [gcode] axes veut"},
      {"[root]\nprofile = \"a.dat\"\nchord = -200\n" + good_tip,
       "p.toml:3:9: [root] chord doit être supérieur à 0"},
      {"[root]\nprofile = \"bad.dat\"\nchord = 200\n" + good_tip,
       (folder.path() / "bad.dat").string() + ":4: nombre attendu : 'zero'"},
      {"[root]\nprofile = \"naca:2412\"\nchord = 1e300\n" + good_tip,
       "p.toml: [root] profile : naca:2412 : le profil placé irait au-delà de 1000000000 mm"},
      {good_root + good_tip + "[machine]\ntravel_x = 100\n",
       "p.toml: point 2 (approche) : tour gauche en X à "},
  };
  // One path for all cases: if any of them wrote it, the existence check would fail from then on.
  const std::string output = (folder.path() / "out.gcode").string();
  for (const auto& c : cases) {
    const std::string project = folder.Write("p.toml", c.project).string();
    const Outcome run = RunCommand({project, "-o", output});
    EXPECT_EQ(run.status, 1) << c.project;
    EXPECT_FALSE(std::filesystem::exists(output));
    // Messages starting with p.toml get the scratch folder put before them; the one about bad.dat
    // already holds its full path.
    const std::string expected =
        "filtrac-wing: " +
        (c.message.rfind("p.toml", 0) == 0 ? (folder.path() / c.message).string() : c.message);
    // Compares only as much as the row gives, so the details that follow are free to differ.
    EXPECT_EQ(run.err.substr(0, expected.size()), expected) << run.err;
  }
  // Every wrong value, each where the file has it.
  const std::string zeros =
      folder.Write("z.toml", "[root]\nprofile = \"\"\nchord = 0\n" + good_tip).string();
  // Both errors are reported in one run, in the order of the file, each on a line of its own.
  EXPECT_EQ(RunCommand({zeros}).err, "filtrac-wing: " + zeros + ":2:11: [root] profile manque\n" +
                                         "filtrac-wing: " + zeros +
                                         ":3:9: [root] chord doit être supérieur à 0 (lu : 0)\n");
  folder.Write("kept.gcode", "old");
  // Uses p.toml as the loop's last case left it, still failing, so this must stay after the loop.
  // A file already at the output path must keep its content.
  const Outcome kept = RunCommand(
      {(folder.path() / "p.toml").string(), "-o", (folder.path() / "kept.gcode").string()});
  EXPECT_EQ(kept.status, 1);
  EXPECT_EQ(test::ReadText(folder.path() / "kept.gcode"), "old");
  // A project that cannot be read counts as a failed job, not as wrong usage.
  EXPECT_EQ(RunCommand({(folder.path() / "none.toml").string()}).status, 1);
  // The project is good, but the folder "no" does not exist, so only opening the output can fail.
  const Outcome unwritable =
      RunCommand({kExample, "-o", (folder.path() / "no" / "x.gcode").string()});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("Ne peut créer le fichier"), std::string::npos);
}

// An output naming one of the job's inputs (links followed, or another name of the same file)
// would replace the project or a profile with G-code: refused, nothing written.
TEST(Command, AnOutputThatIsAnInputIsRefused) {
  namespace fs = std::filesystem;
  const test::ScratchFolder folder;
  for (const char* file : {"wing.filtrac.toml", "naca2412.dat", "naca0012.dat"})
    fs::copy_file(test::Examples() / file, folder.path() / file);
  const fs::path project = folder.path() / "wing.filtrac.toml";
  // A relative link target is resolved from the link's own folder, so this leads to the copied
  // profile and not to the example.
  fs::create_symlink("naca0012.dat", folder.path() / "tip-link.dat");
  // A hard link has no target to follow: only asking whether both names are the same file reveals
  // it.
  fs::create_hard_link(project, folder.path() / "same.toml");
  const std::string before = test::ReadText(project);
  // The message names the input that would be lost, not the name given: tip-link.dat is reported
  // as naca0012.dat.
  const struct {
    std::string output;
    std::string message;  // after "filtrac-wing: Ne peut écrire <output> : c'est "
  } cases[] = {
      {"wing.filtrac.toml", "le projet (wing.filtrac.toml)"},
      {"naca2412.dat", "le profil de l'emplanture (naca2412.dat)"},
      {"tip-link.dat", "le profil du saumon (naca0012.dat)"},
      {"same.toml", "le projet (wing.filtrac.toml)"},
  };
  for (const auto& c : cases) {
    const std::string output = (folder.path() / c.output).string();
    const Outcome run = RunCommand({project.string(), "-o", output});
    EXPECT_EQ(run.status, 1);
    std::string message = c.message;
    // The position just after the bracket, 11 in "le projet (wing.filtrac.toml)". Replacing zero
    // characters there inserts the folder, and joining an empty name to the path gives it its
    // closing separator.
    const std::size_t name = message.find('(') + 1;
    message.replace(name, 0, (folder.path() / "").string());
    EXPECT_EQ(run.err, "filtrac-wing: Ne peut écrire " + output + " : c'est " + message + "\n");
  }
  EXPECT_EQ(test::ReadText(project), before);
  for (const char* file : {"naca2412.dat", "naca0012.dat"})
    EXPECT_EQ(test::ReadText(folder.path() / file), test::ReadText(test::Examples() / file));
  // Three copies and two links; a temporary file left behind would make six.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 5);  // nothing beside
}

}  // namespace
}  // namespace filtrac::wing
