// Reading profile files: every format gives the same loop, in the same order; bad lines are
// named with their file and line.
#include <gtest/gtest.h>

#include "errors/error.h"
#include "wing/profile.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

// A small cambered airfoil: trailing edge, upper surface, leading edge, lower surface.
const Polyline kLoop = {{1, 0.01}, {0.5, 0.08}, {0, 0}, {0.5, -0.04}, {1, -0.01}};

// The texts describe the same five points, so one expected loop serves them all. Lednicer lists
// both surfaces from the nose, so its upper half is turned round and the shared nose kept once: 3
// + 3 points become 5. A list starting mid-way is rotated to the upper trailing edge, and a
// closing point that repeats the first is dropped. In the .cut lines the loop comes from XG and
// YG, while XD and YD hold other values that must not leak in.
TEST(Profile, EveryFormatAndOrderGivesTheSeligLoop) {
  const struct {
    const char* what;
    const char* text;
    ProfileKind kind;
    // Rows that leave this out compare at the size of kLoop. The millimetre row uses 1000, and its
    // first pair, 1000 10, must not be taken for Lednicer point counts.
    double scale = 1;  // of the points against kLoop
  } cases[] = {
      {"Selig", "demo\n1 0.01\n0.5 0.08\n0 0\n0.5 -0.04\n1 -0.01\n", ProfileKind::kAirfoil},
      {"Selig, CR LF, blanks, + signs, exponents",
       "demo\r\n  1.0\t1e-2 \r\n\r\n0.5 +0.08\r\n0 0\r\n0.5 -4E-2\r\n1 -0.01\r\n",
       ProfileKind::kAirfoil},
      {"Selig, CR line ends", "demo\r1 0.01\r0.5 0.08\r\r0 0\r0.5 -0.04\r1 -0.01\r",
       ProfileKind::kAirfoil},
      {"Lednicer, CR line ends", "demo\r3. 3.\r\r0 0\r0.5 0.08\r1 0.01\r\r0 0\r0.5 -0.04\r1 -0.01",
       ProfileKind::kAirfoil},
      {"Selig, lower surface first", "demo\n1 -0.01\n0.5 -0.04\n0 0\n0.5 0.08\n1 0.01\n",
       ProfileKind::kAirfoil},
      {"Selig, closed with a repeated point",
       "demo\n1 0.01\n0.5 0.08\n0 0\n0.5 -0.04\n1 -0.01\n1 0.01\n", ProfileKind::kAirfoil},
      {"Lednicer", "demo\n3. 3.\n\n0 0\n0.5 0.08\n1 0.01\n\n0 0\n0.5 -0.04\n1 -0.01\n",
       ProfileKind::kAirfoil},
      {"plain list starting mid-way, with comments",
       "# x y\n0 0\n0.5 -0.04\n1 -0.01\n1 0.01\n0.5 0.08\n", ProfileKind::kShape},
      {"named list of millimetres starting with whole numbers",
       "demo\n1000 10\n500 80\n0 0\n500 -40\n1000 -10\n", ProfileKind::kAirfoil, 1000},
      {".cut lines, comma separator",
       "T:1,0 XG:1,000000 YG:0,010000 XD:1 YD:0.01\nT:1 XG:0.5 YG:0.08 XD:0 YD:0\n"
       "T:1 XG:0 YG:0 XD:0 YD:0\nT:1 XG:0.5 YG:-0.04 XD:0 YD:0\nT:1 XG:1 YG:-0.01 XD:0 YD:0\n",
       ProfileKind::kShape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Profile p = ParseProfile(c.text, "demo.dat");
    Polyline expected = kLoop;
    for (Point2& q : expected) q = c.scale * q;
    EXPECT_EQ(p.points, expected);
    // Index 2 is the point (0, 0) of kLoop, whatever order the text used.
    EXPECT_EQ(p.leading_edge, 2);
    EXPECT_EQ(p.kind, c.kind);
    // A text without a name line is a plain shape here and takes the name of its file.
    EXPECT_EQ(p.name, c.kind == ProfileKind::kAirfoil ? "demo" : "demo.dat");
  }
}

TEST(Profile, BadFilesNameTheirLine) {
  const std::string junk(10'000'000, 'x');
  // A quotation stops after 60 bytes and gives the full length instead, so a ten-million-byte
  // field still makes a short message. In the accented case below, byte 60 would fall inside the
  // two-byte é, so the quotation stops at 59 of the 61 bytes.
  const std::string quoted_junk = "'" + junk.substr(0, 60) + "...' (10000000 octets)";
  // Line numbers count blank lines, and a lone CR ends a line just as LF does. A decimal comma,
  // read in .cut lines, is refused in a plain list. Faults of the whole loop, such as too few
  // distinct points or no area, carry the file name without a line.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"demo\n1 0\n0.5 abc\n0 0\n", "demo.dat:3: nombre attendu : 'abc'"},
      {"demo\n1 0\n0,5 0.1\n0 0\n", "demo.dat:3: nombre attendu : '0,5'"},
      {"demo\n1 0\nnan 0.1\n0 0\n", "demo.dat:3: nombre attendu : 'nan'"},
      {"1 0\n0.5 inf\n0 0\n", "demo.dat:2: nombre attendu : 'inf'"},
      // Beyond what the engine's arithmetic holds, even where the number itself reads.
      {"demo\n1 0\n0.5 -1e160\n0 0\n",
       "demo.dat:3: coordonnée trop grande (au plus 1000000000 en valeur absolue) : '-1e160'"},
      {"T:1 XG:1 YG:0 XD:1 YD:0\nT:1 XG:2e9 YG:0 XD:1 YD:0\n",
       "demo.dat:2: coordonnée trop grande (au plus 1000000000 en valeur absolue) : '2e9'"},
      {"demo\n1 0\n0.5 0.1 7\n0 0\n", "demo.dat:3: deux nombres attendus, x et y : '0.5 0.1 7'"},
      {"1 0\n\n0.5\n", "demo.dat:3: deux nombres attendus, x et y : '0.5'"},
      {"demo\n3 3\n0 0\n0.5 0.1\n1 0\n\n0 0\n1 0\n",
       "demo.dat:2: le fichier annonce 3 et 3 points, il en a 3 et 2"},
      {"T:1 XG:1 YG:0 XD:1 YD:0\nT:1 XG:x YG:0 XD:1 YD:0\n", "demo.dat:2: nombre attendu : 'x'"},
      {"T:1 XG:1 YG:0 XD:1 YD:0\n1 0\n",
       "demo.dat:2: ligne .cut attendue (T: XG: YG: XD: YD:) : '1 0'"},
      // A long line or field is quoted by its start.
      {"demo\n1 0\n0.5 " + junk + "\n0 0\n", "demo.dat:3: nombre attendu : " + quoted_junk},
      {"1 0\n" + junk + "\n", "demo.dat:2: deux nombres attendus, x et y : " + quoted_junk},
      {"1 0\r1 1\r" + junk + "\r", "demo.dat:3: deux nombres attendus, x et y : " + quoted_junk},
      {"1 0\n\n" + std::string(59, 'x') + "é\n",  // never cut inside a character
       "demo.dat:3: deux nombres attendus, x et y : '" + std::string(59, 'x') + "...' (61 octets)"},
      {"", "demo.dat: fichier vide"},
      {"demo\n1 0\n0 0\n1 0\n", "demo.dat: moins de trois points distincts"},
      {"0 0\n0 1\n0 2\n", "demo.dat: le profil n'a pas d'étendue en x"},
      {"0 0\n1 1\n2 2\n", "demo.dat: le profil n'entoure aucune surface"},
  };
  for (const auto& c : cases) {
    try {
      ParseProfile(c.text, "demo.dat");
      // Reached only when the text was accepted, since ParseProfile reports a bad file by
      // throwing.
      ADD_FAILURE() << "no error, expected " << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Profile, ReadsTheExampleFilesAndReportsMissingOnes) {
  const Profile naca = ReadProfile(test::Examples() / "naca2412.dat");
  EXPECT_EQ(naca.name, "NACA 2412");
  EXPECT_EQ(naca.kind, ProfileKind::kAirfoil);
  EXPECT_EQ(naca.points.size(), 241u);  // the open trailing edge is kept, not repeated
  // On a cambered profile the point farthest from the tail need not be exactly the origin, so a
  // distance of 0.005 of the chord is allowed.
  EXPECT_LT(Length(naca.points[naca.leading_edge]), 5e-3);  // the nose, farthest from the tail
  // A positive area means the loop runs anticlockwise: from the tail over the upper surface to the
  // nose, and back underneath.
  EXPECT_GT(SignedArea(naca.points), 0);
  const test::ScratchFolder folder;
  try {
    ReadProfile(folder.path() / "none.dat");
    ADD_FAILURE();
  } catch (const Error& e) {
    // A file that cannot be opened has no line to name, so the message has just the path.
    EXPECT_EQ(std::string(e.what()),
              (folder.path() / "none.dat").string() + ": Ne peut ouvrir le fichier");
  }
  // A folder exists, and on some systems it can even be opened as a stream, so a check for
  // existence alone would not give this error.
  EXPECT_THROW(ReadProfile(folder.path()), Error);
}

}  // namespace
}  // namespace filtrac::wing
