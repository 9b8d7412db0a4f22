// The project file: every key read, errors at their line and column, saving that keeps the
// user's comments and unknown keys.
#include <gtest/gtest.h>

#include "errors/error.h"
#include "wing/projectfile.h"
#include "wing/schema.h"
#include "wing/tomlerrors.h"
#include "wing/validate.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

const char* const kMinimal =
    "[root]\nprofile = \"a.dat\"\nchord = 200\n[tip]\nprofile = \"b.dat\"\nchord = 150.5\n";

TEST(ProjectFile, ReadsEveryKeyAndKeepsTheDefaultsOfTheOthers) {
  const Project p = LoadProject(test::Examples() / "wing.filtrac.toml");
  EXPECT_EQ(p.machine.tower_distance, 1000);
  EXPECT_EQ(p.machine.travel_x, 600);
  EXPECT_EQ(p.machine.safe_height, 80);
  EXPECT_EQ(p.block.left, 200);
  EXPECT_EQ(p.root.profile, "naca2412.dat");
  EXPECT_EQ(p.tip.incidence, -2);
  EXPECT_EQ(p.tip.y, 35);
  EXPECT_EQ(p.cut.kerf_model, (std::vector<KerfPoint>{{2, 1.6}, {4, 1.2}, {8, 0.8}}));
  EXPECT_EQ(p.gcode.preheat, 2);
  EXPECT_EQ(p.folder, test::Examples());
  // A relative profile name is resolved against the folder of the project file, not the current
  // directory.
  EXPECT_EQ(ProfilePath(p, p.root), test::Examples() / "naca2412.dat");

  const Project minimal = ParseProject(kMinimal, "/x/m.toml");
  // The defaults are compared with a default-built Project instead of copied numbers, so changing
  // a default does not break this test.
  const Project defaults;
  EXPECT_EQ(minimal.tip.chord, 150.5);
  EXPECT_EQ(minimal.machine.tower_distance, defaults.machine.tower_distance);
  EXPECT_EQ(minimal.cut.tolerance, defaults.cut.tolerance);
  EXPECT_EQ(minimal.gcode.controller, Controller::kGrbl);
  EXPECT_EQ(minimal.gcode.axes, "");  // the controller's
  // The empty string is kept as it is in the project, and AxisLetters works out the letters from
  // the controller: XYZA for Grbl here, XYUV for LinuxCNC below.
  EXPECT_EQ(AxisLetters(minimal.gcode), "XYZA");
  EXPECT_EQ(minimal.gcode.feed, FeedMode::kInverseTime);
  // An optional key left out stays unset, which is different from a kerf of 0.
  EXPECT_FALSE(minimal.cut.kerf_root);
  EXPECT_EQ(minimal.folder, "/x");

  // The [window] section is unknown to the project and is accepted, whereas an unknown key inside
  // a known section such as [cut] is an error in the next test.
  const Project other = ParseProject(std::string(kMinimal) +
                                         "[cut]\nkerf_root = 1.5\nmirror = true\n"
                                         "[gcode]\ncontroller = \"linuxcnc\"\n"
                                         "feed = \"units-per-minute\"\n"
                                         "[window]\nzoom = 3\n",
                                     "m.toml");
  EXPECT_EQ(other.cut.kerf_root, 1.5);
  EXPECT_FALSE(other.cut.kerf_tip);
  EXPECT_TRUE(other.cut.mirror);
  EXPECT_EQ(other.gcode.feed, FeedMode::kUnitsPerMinute);
  EXPECT_EQ(other.gcode.controller, Controller::kLinuxCnc);
  EXPECT_EQ(AxisLetters(other.gcode), "XYUV");
}

TEST(ProjectFile, ErrorsNameTheirLineAndColumn) {
  const std::string root = "[root]\nprofile = \"a.dat\"\nchord = 200\n";
  const std::string tip = "[tip]\nprofile = \"b.dat\"\nchord = 150\n";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {root + tip + "[cut]\nspeed = \n",
       "p.toml:8:9: erreur de syntaxe TOML dans une paire clé = valeur : attendu une valeur, lu "
       "la fin de la ligne"},
      {"[root]\nprofile = \"a.dat\"\n" + tip, "p.toml:1:1: [root] chord manque"},
      {root, "p.toml: section [tip] manquante"},
      {root + tip + "[gcode]\nfeed = \"fast\"\n",
       "p.toml:8:8: [gcode] feed doit valoir \"inverse-time\" ou \"units-per-minute\""},
      {root + tip + "[cut]\nchrod = 3\n", "p.toml:8:1: clé inconnue [cut] chrod"},
      {root + tip + "[cut]\nspeed = \"4\"\n", "p.toml:8:9: [cut] speed doit être un nombre"},
      {root + tip + "[cut]\nmirror = 1\n", "p.toml:8:10: [cut] mirror doit valoir true ou false"},
      {root + tip + "[cut]\nkerf = 1\nkerf_model = [[2, 1]]\n",
       "p.toml:9:14: [cut] kerf_model exclut kerf"},
      {root + tip + "[cut]\nkerf_model = [[2, 1], [3]]\n",
       "p.toml:8:23: [cut] kerf_model : paire [vitesse, saignée] attendue"},
      {"cut = 3\n" + root + tip, "p.toml:1:7: cut doit être une section"},
  };
  for (const auto& c : cases) {
    try {
      ParseProject(c.text, "p.toml");
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const Error& e) {
      // Just the beginning is compared, as long as the expected text, so a message may go on with
      // further detail.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << c.text;
    }
  }
  EXPECT_THROW(LoadProject("/nonexistent/p.toml"), Error);
}

// The TOML reader's syntax errors, in French, at their line and column.
TEST(ProjectFile, SyntaxErrorsAreInFrench) {
  // The rows go through different parts of the grammar: table headers, pairs, arrays, integers,
  // inline tables, dates and values. The position is where reading stopped, so the missing bracket
  // of "[machine" is reported at column 9, after its eight characters.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[machine\n",
       "p.toml:1:9: erreur de syntaxe TOML dans un en-tête de table : attendu « ] », "
       "lu la fin de la ligne"},
      {"[machine]\ntower_distance = 1 2\n",
       "p.toml:2:20: erreur de syntaxe TOML dans une paire clé = valeur : attendu un commentaire "
       "ou des espaces, lu « 2 »"},
      {"[cut]\nkerf_model = [[2, 1.6] [4, 1.2]]\n",
       "p.toml:2:24: erreur de syntaxe TOML dans un tableau : attendu une virgule ou « ] » "
       "fermant, lu « [ »"},
      {"[machine]\n[machine]\n",
       "p.toml:2:1: erreur de syntaxe TOML dans un en-tête de table : table déjà définie"},
      {"[machine]\ntower_distance = 01\n",
       "p.toml:2:20: erreur de syntaxe TOML dans un entier : un nombre ne commence pas par des "
       "zéros"},
      {"a = {b = 1,}\n",
       "p.toml:1:12: erreur de syntaxe TOML dans une table en ligne : attendu "
       "une paire clé = valeur, lu « } » juste après une virgule"},
      {"a = 1979-13-01\n",
       "p.toml:1:12: erreur de syntaxe TOML dans une date : attendu un mois de "
       "1 à 12, lu 13"},
      {"[machine]\ntower_distance == 1\n",
       "p.toml:2:17: erreur de syntaxe TOML dans une valeur : valeur d'un type inconnu"},
  };
  for (const auto& c : cases) {
    try {
      ParseProject(c.text, "p.toml");
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
  // A description the table does not know is still French.
  EXPECT_EQ(TomlErrorInFrench("Error while parsing key: something new"),
            "erreur de syntaxe TOML dans une clé : syntaxe incorrecte");
}

// A value out of its range reads: it is a failure of the job, found where the file has it,
// so that every file the designer saves opens again.
TEST(ProjectFile, ValuesOutOfRangeReadAndAreFoundInTheFile) {
  const std::string root = "[root]\nprofile = \"a.dat\"\nchord = 200\n";
  const std::string tip = "[tip]\nprofile = \"b.dat\"\nchord = 150\n";
  const struct {
    std::string text;
    std::string first;  // the first failure, placed
    // The number of failures the project has in total. The new project has four, a profile and a
    // chord missing on both faces, and the row of zeros has three, one per key it sets.
    std::size_t count;
  } cases[] = {
      {"[root]\nprofile = \"a.dat\"\nchord = -5\n" + tip,
       "p.toml:3:9: [root] chord doit être supérieur à 0 (lu : -5)", 1},
      {"[root]\nprofile = \"naca:2x12\"\nchord = 200\n" + tip,
       "p.toml:2:11: [root] profile : naca:2x12 : profil NACA inconnu", 1},
      {root + "[tip]\nprofile = \"b.dat\"\nchord = 150\nthickness = -1\n",
       "p.toml:7:13: [tip] thickness doit être supérieur ou égal à 0 (lu : -1)", 1},
      {root + tip + "[gcode]\naxes = \"XYZQ\"\n",
       "p.toml:8:8: [gcode] axes veut quatre lettres différentes parmi XYZABCUVW (lu : \"XYZQ\")",
       1},
      {root + tip + "[gcode]\naxes = \"XXZA\"\n", "p.toml:8:8: [gcode] axes veut quatre", 1},
      {root + tip + "[cut]\nkerf_model = [[2, 1], [2, 0.5]]\n",
       "p.toml:8:14: [cut] kerf_model donne deux fois la vitesse 2", 1},
      {root + tip + "[block]\nleft = 600\nwidth = 500\n",
       "p.toml:9:9: [block] width met la face droite du bloc à 1100 mm, au-delà de la tour droite",
       1},
      {root + tip + "[machine]\ntower_distance = nan\n",
       "p.toml:8:18: [machine] tower_distance doit être supérieur à 0 (lu : nan)", 1},
      // What a new project saved at once holds: no profiles, no chords.
      {"[root]\nprofile = \"\"\nchord = 0\n[tip]\nprofile = \"\"\nchord = 0\n",
       "p.toml:2:11: [root] profile manque", 4},
      // Zeros the designer's fields take.
      {root + tip + "[machine]\ntravel_x = 0\nmax_tower_speed = 0\n[cut]\nlead_in = 0\n",
       "p.toml:8:12: [machine] travel_x doit être supérieur à 0 (lu : 0)", 3},
  };
  for (const auto& c : cases) {
    // Outside a try block on purpose: an exception here would mean that an out-of-range value
    // stops the file from opening.
    const Project p = ParseProject(c.text, "p.toml");
    const std::vector<Failure> failures = ProjectProblems(p);
    // An ASSERT, because failures[0] is read just below.
    ASSERT_EQ(failures.size(), c.count) << c.text;
    const std::string placed = FailurePlace(p, failures[0], "p.toml") + ": " + failures[0].message;
    EXPECT_EQ(placed.substr(0, c.first.size()), c.first) << c.text;
    // Projects are compared through their text, which also works for the nan row, since a nan is
    // not equal to itself.
    EXPECT_EQ(ProjectText(ParseProject(ProjectText(p), "p.toml")), ProjectText(p));
  }
  // A key the text lacks is found at its section; a failure of no key, or a text of no such
  // section, at the file.
  const Project lacking = ParseProject(root + tip, "p.toml");
  EXPECT_EQ(FailurePlace(lacking, KeyFailure("root", "x", ""), "p.toml"), "p.toml:1:1");
  EXPECT_EQ(FailurePlace(lacking, KeyFailure("cut", "speed", ""), "p.toml"), "p.toml");
  // An empty key leaves nothing to look up in the text.
  EXPECT_EQ(FailurePlace(lacking, Failure{{}, 3, "point 3"}, "p.toml"), "p.toml");
}

// A kerf model switches the fixed kerfs off: a saved file leaves them out (they would exclude
// each other on reading), and the project without its model has them again.
TEST(ProjectFile, AKerfModelLeavesTheFixedKerfsOutOfTheFile) {
  Project p =
      ParseProject(std::string(kMinimal) + "[cut]\nkerf = 0.7\nkerf_root = 1.5\n", "p.toml");
  // The fixed kerfs stay set in memory beside the model. They are left out when the file is
  // written, so that nothing has to be remembered elsewhere to bring them back.
  p.cut.kerf_model = {{2, 1.5}};
  p.cut.kerf_tip = 0.4;
  p.cut.kerf = 2;
  Project fresh = p;
  fresh.source_text.clear();
  // Two ways of writing are checked: editing the source text, where the kerf lines must be taken
  // out, and writing afresh, where they must not be added.
  for (const std::string& text : {ProjectText(p), ProjectText(fresh)}) {
    // With the space and the equals sign, this pattern does not match the kerf_model line, which
    // must remain.
    EXPECT_EQ(text.find("kerf ="), std::string::npos) << text;
    EXPECT_EQ(text.find("kerf_root"), std::string::npos) << text;
    EXPECT_EQ(text.find("kerf_tip"), std::string::npos) << text;
    const Project again = ParseProject(text, "p.toml");
    EXPECT_EQ(again.cut.kerf_model, p.cut.kerf_model);
  }
  EXPECT_FALSE(InForce(*FindKey("cut", "kerf"), p));
  EXPECT_TRUE(InForce(*FindKey("cut", "speed"), p));
  p.cut.kerf = -1;  // out of force: not checked
  EXPECT_TRUE(ProjectProblems(p).empty());
  p.cut.kerf_model.clear();
  EXPECT_TRUE(InForce(*FindKey("cut", "kerf"), p));
  // The same -1 that was ignored a moment ago counts as a failure once the model is gone and the
  // fixed kerf applies again.
  EXPECT_EQ(ProjectProblems(p).size(), 1u);
  p.cut.kerf = 2;
  const std::string back = ProjectText(p);
  // The three values come from three places: kerf was changed in memory, kerf_root was read from
  // the text, and kerf_tip was never in the source text at all.
  EXPECT_NE(back.find("kerf = 2"), std::string::npos) << back;
  EXPECT_NE(back.find("kerf_root = 1.5"), std::string::npos) << back;
  EXPECT_NE(back.find("kerf_tip = 0.4"), std::string::npos) << back;
}

TEST(ProjectFile, SavingKeepsCommentsUnknownKeysAndUntouchedValues) {
  const std::string text =
      "# my wing\n[root]\nprofile = \"a.dat\"  # the root\nchord = 200.0\n"
      "[tip]\nprofile = \"b.dat\"\nchord = 150\n[cut]\nkerf_root = 1.5 # hot\nkerf_tip = 1\n"
      "[window]\nzoom = 3  # kept\n";
  Project p = ParseProject(text, "p.toml");
  // An exact match means that 200.0 is not shortened to 200 while its value is unchanged.
  EXPECT_EQ(ProjectText(p), text);  // nothing changed, nothing rewritten

  p.root.chord = 210.25;
  // Quotes must be escaped in a TOML string, while the accented letter can be written as it is.
  p.tip.profile = "dir/é \"q\".dat";
  // Clearing an optional value removes its whole line, including the user's comment after it.
  p.cut.kerf_root.reset();
  p.cut.speed = 3;
  // The source has no [machine] section, so one is added at the end of the text. The new [cut]
  // keys go into the section already there, ahead of [window].
  p.machine.safe_height = 90;
  p.cut.kerf_model = {{2, 1.5}, {5, 0.75}};
  p.cut.kerf_tip.reset();
  const std::string saved = ProjectText(p);
  // A changed value is replaced within its line, and a key new to the file arrives with a comment
  // giving its unit. Members that keep their defaults and were not in the source are not written.
  EXPECT_EQ(saved,
            "# my wing\n[root]\nprofile = \"a.dat\"  # the root\nchord = 210.25\n"
            "[tip]\nprofile = \"dir/é \\\"q\\\".dat\"\nchord = 150\n[cut]\n"
            "speed = 3  # mm/s, speed of the faster face\n"
            "kerf_model = [[2, 1.5], [5, 0.75]]  # [[mm/s, mm], ...], kerf by face speed\n"
            "[window]\nzoom = 3  # kept\n"
            "\n[machine]\nsafe_height = 90  # mm, tower Y with the wire off\n");
  const Project again = ParseProject(saved, "p.toml");
  EXPECT_EQ(again.root.chord, 210.25);
  EXPECT_EQ(again.tip.profile, p.tip.profile);
  EXPECT_EQ(again.cut.kerf_model, p.cut.kerf_model);
  EXPECT_FALSE(again.cut.kerf_root);
  EXPECT_EQ(again.machine.safe_height, 90);
}

TEST(ProjectFile, AFreshFileReadsBackAsTheSameProject) {
  Project p;
  // The numbers differ from one another, so two fields swapped in writing or reading would show up
  // in the comparison.
  p.root = {"r.dat", 300, 1, 2, 3, 0.3};
  p.tip = {"t.dat", 100.125, 4, 5, -6, 0.4};
  p.cut.kerf_tip = 0.5;
  p.cut.mirror = true;
  p.gcode.axes = "XYUV";
  p.gcode.feed = FeedMode::kUnitsPerMinute;
  const Project q = ParseProject(ProjectText(p), "/f/p.toml");
  // Comparing the texts covers the written keys together. The checks after it guard against a
  // value missing from both texts.
  EXPECT_EQ(ProjectText(q), ProjectText(p));
  EXPECT_EQ(q.tip.chord, 100.125);
  EXPECT_EQ(q.tip.incidence, -6);
  EXPECT_EQ(q.cut.kerf_tip, 0.5);
  EXPECT_TRUE(q.cut.mirror);
  EXPECT_EQ(q.gcode.feed, FeedMode::kUnitsPerMinute);

  const test::ScratchFolder folder;
  SaveProject(p, folder.path() / "p.toml");
  EXPECT_EQ(test::ReadText(folder.path() / "p.toml"), ProjectText(p));
  // Saving does not create the missing parent folder: it throws instead.
  EXPECT_THROW(SaveProject(p, folder.path() / "missing" / "p.toml"), Error);
}

// Each row of the schema reaches a member of its own: a value set through one key is read back
// through that key alone, and a saved file brings every key back.
TEST(ProjectFile, EveryKeyHasItsOwnMemberAndComesBackFromTheFile) {
  Project p;
  std::vector<double> numbers;
  for (const Key& k : Keys()) {
    // Values differ from key to key, so two keys sharing a member cannot go unnoticed. Steps of
    // 1/64 are exact in binary, which allows equality after a trip through the text: the first is
    // 1.5, the second 1.515625.
    const double v = 1.5 + static_cast<double>(numbers.size()) / 64;
    switch (KindOf(k)) {
      case Kind::kNumber:
        Value<double>(k, p) = v;
        break;
      case Kind::kOptionalNumber:
        Value<std::optional<double>>(k, p) = v;
        break;
      case Kind::kText:
        // Keys naming a file get their own tag as the value, such as "[root] profile.dat". Other
        // texts get XYUV, which is valid as axis letters.
        Value<std::string>(k, p) = k.file ? KeyTag(k) + ".dat" : "XYUV";
        break;
      case Kind::kBool:
        Value<bool>(k, p) = !Value<bool>(k, Project());
        // The opposite of the default, so a value lost on the way would be noticed when the
        // default comes back.
        break;
      case Kind::kOptionalBool:
        Value<std::optional<bool>>(k, p) = false;
        // Set to false and not left empty, since the file must keep "false" apart from "not
        // given".
        break;
      case Kind::kChoice:
        // The choices are numbered from 0, so this picks the last one.
        std::get<ChoiceMember>(k.member).set(p, static_cast<int>(k.choices.size()) - 1);
        break;
      case Kind::kPairs:  // excludes the kerfs: checked on its own above
        break;
    }
    // Pushed for every key, whatever its kind, so that numbers[i] in the second loop belongs to
    // the same key as here.
    numbers.push_back(v);
  }
  p.machine.tower_distance = 5000;  // the block within the towers
  // This relies on tower_distance being the first row of Keys(). If the rows are reordered, this
  // entry has to move with it.
  numbers.front() = 5000;
  const Project q = ParseProject(ProjectText(p), "p.toml");
  std::size_t i = 0;
  for (const Key& k : Keys()) {
    const double v = numbers[i++];
    switch (KindOf(k)) {
      case Kind::kNumber:
        // Checked in p as well as in q: if a later key wrote to the same member, p itself would no
        // longer hold this key's number.
        EXPECT_EQ(Value<double>(k, p), v) << KeyTag(k);
        EXPECT_EQ(Value<double>(k, q), v) << KeyTag(k);
        break;
      case Kind::kOptionalNumber:
        EXPECT_EQ(Value<std::optional<double>>(k, q), v) << KeyTag(k);
        break;
      case Kind::kText:
        EXPECT_EQ(Value<std::string>(k, q), Value<std::string>(k, p)) << KeyTag(k);
        break;
      case Kind::kBool:
        // The default was flipped above, so differing from the default means the value came back.
        EXPECT_NE(Value<bool>(k, q), Value<bool>(k, Project())) << KeyTag(k);
        break;
      case Kind::kOptionalBool:
        EXPECT_EQ(Value<std::optional<bool>>(k, q), false) << KeyTag(k);
        break;
      case Kind::kChoice:
        EXPECT_EQ(std::get<ChoiceMember>(k.member).get(q), static_cast<int>(k.choices.size()) - 1);
        break;
      case Kind::kPairs:
        break;
    }
  }
  EXPECT_EQ(q.root.profile, "[root] profile.dat");
  EXPECT_EQ(q.tip.pivot, p.tip.pivot);
  // The root and tip have like-named keys, and this makes sure that they do not end up in one
  // member.
  EXPECT_NE(q.root.pivot, q.tip.pivot);
}

}  // namespace
}  // namespace filtrac::wing

namespace filtrac::wing {
namespace {

// Spars: any number of [[spar]] tables, each key read into its own spar, written back in
// place or appended and removed whole, and a spar's failure found at its own table.
TEST(ProjectFile, SparsAreTablesOfTheirOwn) {
  // The second table leaves out keys and so shows the defaults at work next to the values given.
  // Its end is also the end of the text, which the out-of-range case below makes use of.
  const std::string text = std::string(kMinimal) +
                           "\n# the main spar\n[[spar]]\nposition = 0.25  # quarter chord\n"
                           "width = 8\n\n[[spar]]\nside = \"bottom\"\nshape = \"v\"\n"
                           "walls = \"vertical\"\nmeasure = \"mm\"\ntip_position = 40\n";
  Project p = ParseProject(text, "/x/p.toml");
  ASSERT_EQ(p.spars.size(), 2u);
  EXPECT_EQ(p.spars[0].position, 0.25);
  EXPECT_EQ(p.spars[0].width, 8);
  // The first table has no side, so this is the default.
  EXPECT_EQ(p.spars[0].side, SparSide::kTop);
  EXPECT_EQ(p.spars[1].side, SparSide::kBottom);
  EXPECT_EQ(p.spars[1].shape, SparShape::kV);
  EXPECT_EQ(p.spars[1].walls, SparWalls::kVertical);
  EXPECT_EQ(p.spars[1].measure, SparMeasure::kMillimetres);
  EXPECT_EQ(p.spars[1].tip_position, 40);
  EXPECT_EQ(ProjectText(p), text);

  // Changed in place, comments kept; a third appended; read back the same.
  p.spars[0].width = 10;
  p.spars.push_back(Spar());
  p.spars[2].depth = 3;
  std::string saved = ProjectText(p);
  EXPECT_NE(saved.find("width = 10\n"), std::string::npos);
  EXPECT_NE(saved.find("position = 0.25  # quarter chord\n"), std::string::npos);
  Project q = ParseProject(saved, "/x/p.toml");
  ASSERT_EQ(q.spars.size(), 3u);
  EXPECT_EQ(q.spars[0].width, 10);
  EXPECT_EQ(q.spars[2].depth, 3);
  // Reading a saved text and writing it again must change nothing, or files would drift with each
  // save.
  EXPECT_EQ(ProjectText(q), saved);

  // The second removed whole: the first and the third stay as they were.
  q.spars.erase(q.spars.begin() + 1);
  saved = ProjectText(q);
  // The word occurs in the second table alone, so its absence shows that the table's lines went
  // with it.
  EXPECT_EQ(saved.find("bottom"), std::string::npos);
  const Project r = ParseProject(saved, "/x/p.toml");
  ASSERT_EQ(r.spars.size(), 2u);
  EXPECT_EQ(r.spars[0].width, 10);
  // The former third spar moves up to index 1 and must keep its own depth, not take over the
  // values of the one removed.
  EXPECT_EQ(r.spars[1].depth, 3);

  // A fresh file writes every spar too.
  Project fresh = r;
  fresh.source_text.clear();
  EXPECT_EQ(ParseProject(ProjectText(fresh), "/x/p.toml").spars.size(), 2u);

  // A value out of range names the spar, and is found at its own table's key.
  Project bad = ParseProject(text + "width = -1\n", "/x/p.toml");
  const std::vector<Failure> failures = ProjectProblems(bad);
  ASSERT_EQ(failures.size(), 1u);
  // The key's index starts from 0, while the message counts spars from 1, hence "longeron 2" for
  // index 1.
  EXPECT_EQ(failures[0].key, (KeyId{"spar", "width", 1}));
  EXPECT_EQ(failures[0].message, "[[spar]] width (longeron 2) doit être supérieur à 0 (lu : -1)");
  EXPECT_EQ(FailurePlace(bad, failures[0], "p.toml"), "p.toml:19:9");
}

TEST(ProjectFile, ASparWrittenWronglyIsAnErrorAtItsPlace) {
  // These are errors of form and make reading throw, unlike an out-of-range number, which is read
  // and reported as a failure later. A single-bracket [spar] is refused at its header, because it
  // defines one table and not a list.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"[spar]\nwidth = 3\n",
       "p.toml:7:1: spar doit être une liste de tables, chacune écrite [[spar]]"},
      {"[[spar]]\nwide = 3\n", "p.toml:8:1: clé inconnue [[spar]] wide"},
      {"[[spar]]\nside = \"left\"\n",
       "p.toml:8:8: [[spar]] side doit valoir \"top\" ou \"bottom\""},
      {"[[spar]]\nwidth = \"3\"\n", "p.toml:8:9: [[spar]] width doit être un nombre"},
  };
  for (const auto& c : cases) {
    try {
      ParseProject(std::string(kMinimal) + c.text, "p.toml");
      ADD_FAILURE() << c.text;
    } catch (const Error& e) {
      // One side is a C string, but the other is a std::string, so the characters are compared and
      // not the pointers.
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace filtrac::wing
