// The program as the sender streams it: blocks, refusals, modes to resume, timing, where a job
// stopped, and what GRBL's codes mean.
#include <gtest/gtest.h>

#include <cmath>

#include "errors/error.h"
#include "machine/codes.h"
#include "machine/program.h"
#include "machine/progress.h"

namespace filtrac::machine {
namespace {

// A cut as the wing command writes it, with line numbers for the tests below.
constexpr const char* kCut =
    "%\n"                                                  // 1
    "(Filtrac aile : essai)\n"                             // 2
    "G21 G90\n"                                            // 3
    "G93\n"                                                // 4
    "G0 X0.000 Y0.000 U0.000 V0.000\n"                     // 5
    "G0 X10.000 Y5.000 U10.000 V5.000\n"                   // 6
    "M3 S1000.000\n"                                       // 7
    "G4 P5.000\n"                                          // 8
    "G1 X20.000 Y5.000 U18.000 V5.000 F120.000\n"          // 9
    "G1 X20.000 Y10.000 U18.000 V10.000 F60.000 (bord)\n"  // 10
    "M5\n"                                                 // 11
    "G0 X0.000 Y0.000 U0.000 V0.000\n"                     // 12
    "M2\n"                                                 // 13
    "%\n";                                                 // 14

// Lines that hold just a comment or a tape mark keep their place with an empty block, so lines[i]
// is line i + 1 of the text and the numbers shown to the user match the file.
TEST(ProgramTest, BlocksAreTheLinesWithoutCommentsOrTapeMarks) {
  const Program p = ReadProgram(kCut);
  ASSERT_EQ(p.lines.size(), 14u);
  EXPECT_EQ(p.axes, "XYUV");
  EXPECT_EQ(p.Block(p.lines[0]), "");
  EXPECT_EQ(p.Block(p.lines[1]), "");
  EXPECT_EQ(p.Block(p.lines[2]), "G21 G90");
  EXPECT_EQ(p.Block(p.lines[9]), "G1 X20.000 Y10.000 U18.000 V10.000 F60.000");
  EXPECT_EQ(p.lines[13].number, 14);
  const Program commented = ReadProgram("G0 X1 Y2 Z3 A4 ; fin\r\n");
  EXPECT_EQ(commented.Block(commented.lines[0]), "G0 X1 Y2 Z3 A4");
}

TEST(ProgramTest, RefusesWhatGrblCannotTake) {
  const std::string long_line = "G1 X1 Y1 Z1 A1 F100 (" + std::string(100, 'c') + ")\n" + "G1 X" +
                                std::string(76, '1') + "\n";
  const struct {
    std::string text;
    std::string axes;
    std::string message;
  } cases[] = {
      {long_line, "", "ligne 2 : 81 octets"},
      {"G0 X1 Y1 Z1 A1\nG1 X2 E5 F100\n", "", "ligne 2 : « E » n'est pas une lettre"},
      {"G0 X1 Y1 Z1 A1\nG1 X F100\n", "", "ligne 2 : nombre attendu après « X »"},
      {"G21\nG0 X1 Y1\n", "", "aucun déplacement ne nomme les quatre axes"},
      {"G0 X1 Y1 Z1 A1\n", "XYZ", "axes « XYZ »"},
      {"G0 X1 Y1 Z1 A1\n", "XXZA", "axes « XXZA »"},
  };
  for (const auto& c : cases) {
    // Caught by hand because the message is checked too: it has to name the line or the axes at
    // fault.
    try {
      ReadProgram(c.text, c.axes);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // 79 bytes and the newline fit.
  EXPECT_NO_THROW(ReadProgram("G0 X1 Y1 Z1 A1\nG1 X" + std::string(75, '1') + "\n"));
}

// "G0 A1 Z2" names two axes and is passed over; the next line names four and sets their order.
// Letters given by the caller win over the program's and may be lower case.
TEST(ProgramTest, AxesComeFromTheOptionOrTheFirstFourAxisMove) {
  EXPECT_EQ(ReadProgram("G0 A1 Z2\nG0 X1 Y1 Z1 A1\n").axes, "XYZA");
  EXPECT_EQ(ReadProgram("G0 X1 Y1 Z1 A1\n", "xyaz").axes, "XYAZ");
  // The first of the program's letters that the controller lacks, or 0 when it has them all.
  EXPECT_EQ(UnknownAxis(ReadProgram(kCut), "XYZA"), 'U');
  EXPECT_EQ(UnknownAxis(ReadProgram(kCut), "XYZUV"), 0);
}

TEST(ProgramTest, LinesKnowWhereTheyStartTheirHeatAndTheirTime) {
  const Program p = ReadProgram(kCut);
  EXPECT_FALSE(p.lines[4].placed);  // the first move starts wherever the machine stands
  EXPECT_TRUE(p.lines[5].placed);
  EXPECT_EQ(p.lines[8].start, (Towers{10, 5, 10, 5}));
  EXPECT_EQ(p.lines[8].end, (Towers{20, 5, 18, 5}));
  // Heat counts from the line after M3, and the return move after M5 is cold again.
  EXPECT_FALSE(p.lines[6].hot);
  EXPECT_TRUE(p.lines[7].hot);  // the preheat dwell runs hot
  EXPECT_FALSE(p.lines[11].hot);
  EXPECT_DOUBLE_EQ(p.preheat, 5);
  EXPECT_DOUBLE_EQ(p.lines[7].seconds, 5);
  EXPECT_DOUBLE_EQ(p.lines[8].seconds, 0.5);  // inverse time: 60 / F
  EXPECT_DOUBLE_EQ(p.lines[9].seconds, 1);
  // Rapid moves at the fastest cutting speed, here 10 mm/s.
  EXPECT_NEAR(p.lines[11].seconds,
              std::sqrt(400 + 100 + 324 + 100) / (std::sqrt(10 * 10 + 8 * 8) / 0.5), 1e-9);
  const Program feed =
      ReadProgram("G21 G90 G94\nG0 X0 Y0 Z0 A0\nG1 X30 Y40 F600\nG20\nG1 X0 Y0 F60\n");
  EXPECT_DOUBLE_EQ(feed.lines[2].seconds, 5);           // 50 mm at 600 mm/min
  EXPECT_NEAR(feed.lines[4].seconds, 50 / 25.4, 1e-9);  // 50 mm at 60 in/min
  // done_seconds is a running sum, so its last entry is the length of the job.
  EXPECT_DOUBLE_EQ(feed.total_seconds(), feed.done_seconds.back());
}

// ResumeLines takes a line number, not an index, and gives what to send before that line: the
// modes as the lines before it left them, then the heat, then the preheat if the wire is to be on.
TEST(ProgramTest, ResumeRestoresTheModesTheHeatAndThePreheat) {
  const Program p = ReadProgram(kCut);
  // No F under G93, where each cutting line brings its own.
  EXPECT_EQ(ResumeLines(p, 10),
            (std::vector<std::string>{"G21 G90 G93", "M3 S1000.000", "G4 P5.000"}));
  EXPECT_EQ(ResumeLines(p, 6), (std::vector<std::string>{"G21 G90 G93", "M5"}));
  const Program feed =
      ReadProgram("G20 G91 G94\nG0 X0 Y0 Z0 A0\nM3\nG1 X1 F30\nG1 X1\nG90 F45\nG1 X1\n");
  EXPECT_EQ(ResumeLines(feed, 5), (std::vector<std::string>{"G20 G91 G94 F30", "M3"}));
  EXPECT_EQ(ResumeLines(feed, 7), (std::vector<std::string>{"G20 G90 G94 F45", "M3"}));
}

// A long cut holds a few times its text, not a string and the modes for each line, and still
// resumes with the feed and heat in effect at any of its lines.
TEST(ProgramTest, ALongProgramHoldsAFewTimesItsTextAndResumesAnywhere) {
  constexpr int kLines = 50000;
  std::string text = "G21 G90 G94\nG0 X0.000 Y0.000 U0.000 V0.000\n";
  for (int i = 3; i <= kLines; ++i) {
    const std::string x = std::to_string(i % 400) + ".125";
    if (i % 1000 == 0)
      text += i % 2000 == 0 ? "M5\n" : "M3 S800\n";
    else if (i % 50 == 0)
      text += "G1 X" + x + " Y5.250 U" + x + " V5.250 F" + std::to_string(i) + "\n";
    else
      text += "G1 X" + x + " Y5.250 U" + x + " V5.250\n";
  }
  const Program p = ReadProgram(text);
  ASSERT_EQ(p.lines.size(), static_cast<size_t>(kLines));
  // Bounds the memory by the size of the text, so storing a string or a set of modes per line
  // would fail here.
  EXPECT_LT(p.MemoryBytes(), 5 * text.size());
  EXPECT_EQ(ResumeLines(p, 2), (std::vector<std::string>{"G21 G90 G94", "M5"}));
  EXPECT_EQ(ResumeLines(p, 51), (std::vector<std::string>{"G21 G90 G94 F50", "M5"}));
  EXPECT_EQ(ResumeLines(p, 1002), (std::vector<std::string>{"G21 G90 G94 F950", "M3 S800"}));
  EXPECT_EQ(ResumeLines(p, 2001), (std::vector<std::string>{"G21 G90 G94 F1950", "M5"}));
  EXPECT_EQ(ResumeLines(p, kLines), (std::vector<std::string>{"G21 G90 G94 F49950", "M3 S800"}));
  EXPECT_THROW(ResumeLines(p, kLines + 1), std::out_of_range);
}

TEST(ProgramTest, LocateStopFindsTheLineTheTowersStandOn) {
  const Program p = ReadProgram(kCut);
  const struct {
    Towers at;
    int index;
    bool at_start;
  } cases[] = {
      {{20, 5, 18, 5}, 9, true},        // at the end of line 9: line 10 starts there
      {{20.3, 5.2, 18.4, 5}, 9, true},  // within 0.5 mm
      {{15, 5, 14, 5}, 8, false},       // half-way along line 9
      {{20, 7.5, 18, 7.5}, 9, false},   // half-way along line 10
      {{50, 50, 50, 50}, -1, false},    // nowhere on the program
  };
  for (const auto& c : cases) {
    const StopPlace place = LocateStop(p, 9, c.at);
    EXPECT_EQ(place.index, c.index) << c.at[0] << " " << c.at[1];
    EXPECT_EQ(place.at_start, c.at_start) << c.at[0] << " " << c.at[1];
  }
  // The tolerance holds for each axis, not for the distance: two axes off by 0.5 are 0.71 apart in
  // all and still near, while 0.6 on one axis is too far.
  EXPECT_TRUE(Near({1, 2, 3, 4}, {1.5, 1.5, 3, 4}));
  EXPECT_FALSE(Near({1, 2, 3, 4}, {1, 2, 3, 4.6}));
}

// Progress follows the estimated time, not the line count: after 9 lines the time done is
// done_seconds[8], and 83 s elapsed reads 1:23.
TEST(ProgramTest, ProgressByTheProgramsTime) {
  const Program p = ReadProgram(kCut);  // 5 s of preheat, 1.5 s of cut, the rapids
  const double total = p.total_seconds();
  const std::string text = ProgressText(p, 9, 83);
  // The percentage is rounded down and padded to three characters, so the text keeps its width as
  // the job advances.
  const int percent = static_cast<int>(std::floor(p.done_seconds[8] / total * 100));
  EXPECT_EQ(text.substr(0, 5), (percent < 10 ? "  " : " ") + std::to_string(percent) + " %");
  EXPECT_NE(text.find("ligne 9/14  écoulé 1:23  reste " + DurationText(total - p.done_seconds[8])),
            std::string::npos)
      << text;
  EXPECT_NE(ProgressText(p, 14, 0).find("100 % [####################]"), std::string::npos);
  EXPECT_EQ(DurationText(3723), "1:02:03");
  // Rounded to whole seconds before it is split, so 59.6 gives 1:00 and not 0:60.
  EXPECT_EQ(DurationText(59.6), "1:00");
}

// Loops over the code ranges so that a missing entry shows up by its number. Alarms 2, 4 and 5 are
// cleared with $X; the others call for homing with $H.
TEST(CodesTest, EveryPublishedCodeHasItsFrenchText) {
  for (int code = 1; code <= 10; ++code) {
    EXPECT_NE(AlarmText(code), "alarme inconnue") << code;
    EXPECT_NE(AlarmAdvice(code).find(code == 2 || code == 4 || code == 5 ? "$X" : "$H"),
              std::string::npos)
        << code;
    // A hard or soft limit stops GRBL until a soft reset.
    EXPECT_EQ(AlarmAdvice(code).starts_with("réinitialiser le contrôleur (bouton Réinitialiser"),
              code <= 2)
        << code;
  }
  EXPECT_EQ(AlarmText(11), "alarme inconnue");
  // 18 and 19 are the gaps in this range, so they must read as unknown, and the others must not.
  for (int code = 1; code <= 38; ++code)
    EXPECT_EQ(ErrorText(code) == "erreur inconnue", code == 18 || code == 19) << code;
  EXPECT_EQ(ErrorText(22), "vitesse d'avance (F) non définie");
  EXPECT_EQ(ErrorText(39), "erreur inconnue");
  EXPECT_EQ(StateText("Hold:0"), "en pause");
  // GRBL has no door state 9; the text for an open door is still expected, so an unfamiliar number
  // after the colon does not hide the state.
  EXPECT_EQ(StateText("Door:9"), "porte de sécurité ouverte");
  EXPECT_EQ(StateText("Idle"), "au repos");
}

}  // namespace
}  // namespace filtrac::machine
