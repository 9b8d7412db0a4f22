// What the wing designer computes without its widgets: a job's summary, the simulation's
// timeline, the picture's conversions and the profile paths across folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../wing/wingtest.h"
#include "aile/advice.h"
#include "aile/commandline.h"
#include "aile/jobsummary.h"
#include "aile/projectpaths.h"
#include "aile/timeline.h"
#include "aile/viewtransform.h"
#include "wing/projectfile.h"

namespace filtrac::aile {
namespace {

namespace fs = std::filesystem;
using wing::Move;
using wing::Point2;

// Gives each test a scratch project folder with two subfolders: "profils" lies on the way to a
// profile, and "ailleurs" is a sibling that holds none.
class Folder : public ::testing::Test {
 protected:
  Folder() {
    fs::create_directories(root / "profils");
    fs::create_directories(root / "ailleurs");
  }
  fs::path Write(const fs::path& name, const std::string& text) {
    return scratch.Write(name.string(), text);
  }
  // Must stay declared before root: members are initialised in declaration order, and root copies
  // its path from scratch.
  const wing::test::ScratchFolder scratch;
  const fs::path root = scratch.path();
};

// Two moves lasting 3 s in all, starting from the origin. In the first, with the wire off, both
// sides travel for 2 s. In the second, a 1 s profile cut, the right side stands still while the
// left face rises 10 mm and the left tower 30 mm, so face and tower positions can be told apart.
std::vector<Move> TwoMoves() {
  Move a;
  a.left_face = a.left_tower = {10, 0};
  a.right_face = a.right_tower = {0, 20};
  a.time = 2;
  Move b;
  b.stage = wing::Stage::kProfile;
  b.left_face = {10, 10};
  b.left_tower = {10, 30};
  b.right_face = b.right_tower = {0, 20};
  b.time = 1;
  return {a, b};
}

TEST(Summary, DurationRapidTimeMovesAndFastestTower) {
  const JobSummary s = Summarise(TwoMoves());
  EXPECT_DOUBLE_EQ(s.duration, 3);
  EXPECT_DOUBLE_EQ(s.rapid_duration, 2);  // the first move, a rise with the wire off
  EXPECT_EQ(s.moves, 2);
  // First move: the right tower goes 20 mm in 2 s; second: the left tower 30 mm in 1 s.
  EXPECT_DOUBLE_EQ(s.fastest_tower_speed, 30);
}

TEST(Summary, DurationTexts) {
  // Seconds are rounded to the nearest whole one, and units after the first are padded to two
  // digits: 3725 = 3600 + 2 x 60 + 5 gives "1 h 02 min 05 s". A negative duration reads as zero.
  const std::pair<double, const char*> cases[] = {
      {0, "0 s"},         {44.6, "45 s"},      {59.4, "59 s"},
      {60, "1 min 00 s"}, {185, "3 min 05 s"}, {3725, "1 h 02 min 05 s"},
      {-3, "0 s"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

TEST(Timeline, WireAlongTheMoves) {
  const Timeline timeline(TwoMoves());
  EXPECT_DOUBLE_EQ(timeline.duration(), 3);
  // Moves are numbered from 1 here; 0 means that the wire is still at its starting point, or that
  // there are no moves at all.
  const WireAt home = timeline.At(0);
  EXPECT_EQ(home.move, 0);
  EXPECT_EQ(home.left_tower, (Point2{0, 0}));
  const WireAt half = timeline.At(1);  // halfway through the first move
  EXPECT_EQ(half.move, 1);
  EXPECT_EQ(half.left_tower, (Point2{5, 0}));
  EXPECT_EQ(half.right_tower, (Point2{0, 10}));
  EXPECT_FALSE(half.cutting);
  // 2.5 s is half a second into the 1 s cut, so the left tower is at 30 / 2 = 15 mm and the left
  // face at 10 / 2 = 5 mm.
  const WireAt second = timeline.At(2.5);
  EXPECT_EQ(second.move, 2);
  EXPECT_TRUE(second.cutting);
  EXPECT_EQ(second.left_tower, (Point2{10, 15}));
  EXPECT_EQ(second.left_face, (Point2{10, 5}));
  // A time past the end holds the last move's end point.
  const WireAt end = timeline.At(99);
  EXPECT_EQ(end.move, 2);
  EXPECT_EQ(end.left_tower, (Point2{10, 30}));
  EXPECT_EQ(timeline.At(2).left_tower, (Point2{10, 0}));  // a move's end is its end point
  EXPECT_DOUBLE_EQ(Timeline({}).duration(), 0);
  EXPECT_EQ(Timeline({}).At(1).move, 0);
}

TEST(ViewTransform, FitZoomAndPan) {
  ViewTransform t;
  wing::Box box;
  box.Add({0, 0});
  box.Add({100, 50});
  // The 10 px margin leaves 200 x 180 px for 100 x 50 mm. The width allows 2 px per mm and the
  // height 3.6, so the smaller, 2, is used and the box is centred: (50, 25) mm falls on the view's
  // middle, (110, 100).
  t.Fit(box, 220, 200, 10);
  EXPECT_DOUBLE_EQ(t.scale(), 2);  // 200 px across 100 mm
  EXPECT_EQ(t.ToPixels({50, 25}), (Point2{110, 100}));
  EXPECT_EQ(t.ToPixels({0, 50}), (Point2{10, 50}));  // y up in mm, down in pixels

  // Remembers which millimetre point lies under the pointer; zooming about that pixel must leave
  // it there while the scale goes from 2 to 3.
  const Point2 under = t.ToMillimetres({30, 40});
  t.ZoomAt(1.5, 30, 40);
  EXPECT_DOUBLE_EQ(t.scale(), 3);
  const Point2 still = t.ToPixels(under);
  EXPECT_NEAR(still.x, 30, 1e-9);
  EXPECT_NEAR(still.y, 40, 1e-9);

  t.Pan(5, -7);
  const Point2 moved = t.ToPixels(under);
  EXPECT_NEAR(moved.x, 35, 1e-9);
  EXPECT_NEAR(moved.y, 33, 1e-9);

  // Repeated zooming in stops at the limit instead of growing without bound.
  for (int i = 0; i < 100; ++i) t.ZoomAt(10, 0, 0);
  EXPECT_DOUBLE_EQ(t.scale(), ViewTransform::kMaxScale);
}

// The advice names what the job can change before the machine's limits.
TEST(Advice, NamesTheJobsKeysBeforeTheMachinesLimits) {
  // Runs a failure on one key through both steps, choosing the fields to change and then wording
  // them. The failure's own message is empty because the advice depends on section and key alone.
  const auto advice = [](const char* section, const char* key) {
    return AdviceText(KeysToChange(wing::KeyFailure(section, key, "")));
  };
  EXPECT_EQ(advice("machine", "max_tower_speed"),
            "à changer : Découpe, Vitesse de coupe ; ou Bloc, Face gauche du bloc ; en dernier "
            "recours : Machine, Vitesse maximale des tours");
  EXPECT_EQ(advice("machine", "travel_x"),
            "à changer : Emplanture, Bord d'attaque X ; ou Saumon, Bord d'attaque X ; ou Bloc, "
            "Face gauche du bloc ; en dernier recours : Machine, Course X des tours");
  EXPECT_EQ(advice("machine", "travel_y"),
            "à changer : Emplanture, Bord d'attaque Y ; ou Saumon, Bord d'attaque Y ; ou Bloc, "
            "Face gauche du bloc ; en dernier recours : Machine, Course Y des tours");
  // A key that the job itself sets is its own remedy, with no machine limit to fall back on.
  EXPECT_EQ(advice("tip", "chord"), "à changer : Saumon, Corde");
  // A failure that names neither section nor key, such as a count of further problems, gets no
  // advice.
  EXPECT_EQ(AdviceText(KeysToChange({std::nullopt, std::nullopt, "et 3 autres"})), "");
}

// Messages as the window shows them: each key with its field, numbers with the desktop's
// decimal point, file names as they are.
TEST(Advice, MessagesNameTheFieldsAndTakeTheDesktopsDecimalPoint) {
  // The third case holds the look-alikes: the dots in a file name, in a quoted text and in 1.2.3
  // are not decimal points and stay. The last shows that a key must match as a whole word, since
  // kerf_rooted is not taken for kerf_root. Inside parentheses the field name is joined with a
  // comma rather than opening a second pair.
  const struct {
    const char* message;
    char point;
    const char* shown;
  } cases[] = {
      {"[tip] chord doit être supérieur à 0 (lu : -2.5)", ',',
       "Saumon, Corde ([tip] chord) doit être supérieur à 0 (lu : -2,5)"},
      {"point 12 (profil) : tour gauche à 4.000 mm/s, plus que 2.000 mm/s ([machine] "
       "max_tower_speed)",
       ',',
       "point 12 (profil) : tour gauche à 4,000 mm/s, plus que 2,000 mm/s (Machine, Vitesse "
       "maximale des tours, [machine] max_tower_speed)"},
      {"[cut] kerf_root : v1.2.dat:3: nombre attendu : 'x.5' 1.2.3", ',',
       "Découpe, Saignée à l'emplanture ([cut] kerf_root) : v1.2.dat:3: nombre attendu : 'x.5' "
       "1.2.3"},
      {"[cut] kerf_rooted 1.5", '.', "[cut] kerf_rooted 1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(AsTheWindowShowsIt(c.message, c.point), c.shown);
}

// The name an export is offered: the project's, without the desktop's ".filtrac.toml".
TEST(ExportName, IsTheProjectsNameWithTheExportsExtension) {
  // Only the final ".toml", or ".filtrac.toml" as a unit, is dropped, so "v2.wing.toml" keeps its
  // first dot. A project without a file name falls back to "aile".
  const struct {
    const char* project;
    const char* extension;
    const char* offered;
  } cases[] = {
      {"/p/wing.filtrac.toml", "gcode", "wing.gcode"},
      {"/p/wing.toml", "cut", "wing.cut"},
      {"/p/v2.wing.toml", "svg", "v2.wing.svg"},
      {"/p/notes", "gcode", "notes.gcode"},
      {"", "gcode", "aile.gcode"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportName(c.project, c.extension), c.offered) << c.project;
}

TEST_F(Folder, ProfilePathsFollowTheProjectAcrossFolders) {
  wing::Project project;
  project.folder = root;
  // One profile is relative and the other absolute, since a move has to handle both forms.
  project.root.profile = "profils/a.dat";
  project.tip.profile = (root / "b.dat").string();

  // A file inside the folder is written relative to it. One outside becomes an absolute path, and
  // with no folder given a relative name is resolved against the current directory.
  EXPECT_EQ(PathInFolder(root / "profils" / "a.dat", root), "profils/a.dat");
  EXPECT_EQ(PathInFolder(root / "b.dat", root / "ailleurs"), (root / "b.dat").string());
  EXPECT_EQ(PathInFolder("x.dat", ""), fs::absolute("x.dat").string());

  // Same folder: the texts stay as the user had them.
  const wing::Project same = MovedTo(project, root);
  EXPECT_EQ(same.root.profile, "profils/a.dat");
  EXPECT_EQ(same.tip.profile, (root / "b.dat").string());

  // Into a folder below: still the same files.
  const wing::Project below = MovedTo(project, root / "profils");
  EXPECT_EQ(below.root.profile, "a.dat");
  // b.dat lies outside the new folder, so the check is on the file the text resolves to, not on
  // how the text is written.
  EXPECT_EQ(wing::ProfilePath(below, below.tip), root / "b.dat");
  const wing::Project beside = MovedTo(project, root / "ailleurs");
  EXPECT_EQ(wing::ProfilePath(beside, beside.root), root / "profils" / "a.dat");

  // A new project, with no folder yet: saved first without profiles, or with one chosen.
  wing::Project fresh;
  EXPECT_EQ(MovedTo(fresh, root).folder, root);
  // An empty profile must stay empty; joined to a folder it would turn into the folder's own path.
  EXPECT_EQ(MovedTo(fresh, root).root.profile, "");
  fresh.tip.profile = (root / "profils" / "b.dat").string();
  EXPECT_EQ(MovedTo(fresh, root).tip.profile, "profils/b.dat");
}

TEST_F(Folder, SnapshotsComeBackAfterTheProjectMoved) {
  wing::Project project;
  project.folder = root;
  project.root.profile = "profils/a.dat";
  project.tip.profile = "b.dat";
  project.tip.chord = 120;
  // A snapshot has to be independent of the project's folder, because the project may be saved
  // elsewhere before the snapshot is restored.
  const wing::Project snapshot = Snapshot(project);

  // Restored into the same project: the same texts.
  const wing::Project again = Restored(snapshot, project);
  EXPECT_EQ(again.root.profile, "profils/a.dat");
  EXPECT_EQ(again.tip.chord, 120);

  // After a save into another folder, the snapshot still names the same files.
  wing::Project moved = MovedTo(project, root / "profils");
  // These two edits tell the sources apart: Restored takes the folder and source text from the
  // current project but the values from the snapshot, so the comment survives and "autre.dat" does
  // not.
  moved.source_text = "# gardé\n";
  moved.tip.profile = "autre.dat";
  const wing::Project back = Restored(snapshot, moved);
  EXPECT_EQ(back.folder, root / "profils");
  EXPECT_EQ(back.source_text, "# gardé\n");
  EXPECT_EQ(back.root.profile, "a.dat");
  EXPECT_EQ(wing::ProfilePath(back, back.tip), root / "b.dat");
}

TEST_F(Folder, BuiltInProfilesNameNoFileAndStayAsTheyAre) {
  wing::Project project;
  project.folder = root;
  project.root.profile = "naca:2412";
  project.tip.profile = "naca:0012:closed";
  // Covers each route that rewrites profile texts. Treated as a relative file name, "naca:2412"
  // would gain a folder on the way and no longer name a built-in profile.
  for (const wing::Project& p : {MovedTo(project, root / "ailleurs"), Snapshot(project),
                                 Restored(Snapshot(project), MovedTo(project, root / "profils"))}) {
    EXPECT_EQ(p.root.profile, "naca:2412");
    EXPECT_EQ(p.tip.profile, "naca:0012:closed");
  }
}

TEST(CommandLine, HelpVersionProjectAndUsageErrors) {
  std::ostringstream out;
  // An answered option returns exit status 0, even after a project name; nullopt means that there
  // was nothing to answer and the program goes on.
  EXPECT_EQ(AnswerAileInfoOptions({"a.toml", "--help"}, out), 0);
  EXPECT_EQ(out.str(), AileUsage());
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(AileUsage().rfind("Utilisation : filtrac-aile [-h] [--version] [PROJET.toml]", 0), 0u);
  // The stream accumulates, so the help text is cleared before the version is checked.
  out.str("");
  EXPECT_EQ(AnswerAileInfoOptions({"--version"}, out), 0);
  EXPECT_EQ(out.str().rfind("filtrac-aile ", 0), 0u);
  // After "--" everything is a project name, even "--help".
  EXPECT_EQ(AnswerAileInfoOptions({"--", "--help"}, out), std::nullopt);

  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string project;
    std::string message;  // the first line on standard error
  };
  const Case cases[] = {
      {{}, std::nullopt, "", ""},
      {{"aile.toml"}, std::nullopt, "aile.toml", ""},
      {{"--", "-x.toml"}, std::nullopt, "-x.toml", ""},
      {{"-x"}, 2, "", "filtrac-aile: option inconnue -x"},
      {{"a.toml", "b.toml"}, 2, "", "filtrac-aile: argument inutile b.toml"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    // A non-empty starting value shows that a run without arguments resets the project to empty
    // rather than leaving it untouched.
    std::string project = "avant";
    EXPECT_EQ(ReadAileArguments(c.args, project, err), c.status);
    // No status means that the start goes on: the project is set and nothing is printed. A usage
    // error returns 2 and prints its message followed by the whole usage text.
    if (!c.status) {
      EXPECT_EQ(project, c.project);
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(err.str(), c.message + "\n" + AileUsage());
    }
  }
}

}  // namespace
}  // namespace filtrac::aile
