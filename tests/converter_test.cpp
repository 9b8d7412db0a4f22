// filtrac-cut's logic in process: separators, skipped lines, the line of a failing point.
#include <gtest/gtest.h>

#include <sstream>

#include "commandline/version.h"
#include "numberformats.h"
#include "numbers/numbertext.h"
#include "output/converter.h"
#include "output/cutdata.h"
#include "output/cutfile.h"

namespace filtrac {
namespace {

// Captures what one run leaves behind. The tests below expect status 0 for success, 1 for input
// that cannot be converted and 2 for wrong arguments.
struct Outcome {
  int status;
  std::string out, err;
};

// Runs the converter on in-memory streams, so no file or process is needed. The arguments leave
// out the program name, and format stands in for the locale's separator.
Outcome Convert(const std::string& input, const NumberFormat& format = testing::kPoint,
                std::vector<std::string> args = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunConverter(args, format, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(Converter, ReadsAndWritesTheLocaleSeparator) {
  const Outcome run = Convert("0,140625\t0\n", testing::kComma);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "T:0,070313 XG:0,140625 YG:0,000000 XD:0,140625 YD:0,000000\r\n");
  const Outcome dot = Convert("1.5 0\n", testing::kComma);
  EXPECT_EQ(dot.status, 1);
  EXPECT_EQ(dot.err, "filtrac-cut: ligne 1: '1.5' n'est pas une valeur flottante correcte\n");
}

TEST(Converter, SkipsEmptyAndCommentLinesAndAcceptsCrLf) {
  const Outcome run = Convert("# header\r\n\r\n   \n10 0\r\n#10 10\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "T:5.000000 XG:10.000000 YG:0.000000 XD:10.000000 YD:0.000000\r\n");
  EXPECT_EQ(Convert("").out, "");  // no point, no line
}

TEST(Converter, ABadValueIsQuotedWholeNulBytesIncluded) {
  // The length 3 is passed because a plain C string would end at the NUL. The literal is split
  // because "\05" would be read as one octal escape instead of a NUL followed by the digit 5.
  const std::string value = std::string(300, '0') + std::string(
                                                        "1\0"
                                                        "5",
                                                        3);
  const Outcome run = Convert("0 0\n" + value + " 2\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "filtrac-cut: ligne 2: '" + value + "' n'est pas une valeur flottante correcte\n");
  // 300 characters that do form a number are accepted, so the failure above comes from the NUL and
  // not from the length. T is sqrt(49 + 1) / 2 = 3.535534.
  EXPECT_EQ(Convert(std::string(299, '0') + "7 1\n").out,
            "T:3.535534 XG:7.000000 YG:1.000000 XD:7.000000 YD:1.000000\r\n");
}

TEST(Converter, AFailingSegmentNamesItsPointsLine) {
  const Outcome run = Convert("-1.7e38 0\n# far away\n1.7e38 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "filtrac-cut: ligne 3: Débordement flottant\n");
}

TEST(Converter, DecimalPointOptionOverridesTheLocale) {
  const Outcome point = Convert("1.5 2\n", testing::kComma, {"--decimal-point", "."});
  EXPECT_EQ(point.status, 0);
  EXPECT_EQ(point.out, "T:1.250000 XG:1.500000 YG:2.000000 XD:1.500000 YD:2.000000\r\n");
  // The chosen separator also governs the speed's text: 0,5 is one half, so the distance sqrt(2.25
  // + 4) = 2.5 gives T = 5. Both spellings of an option, with a space or with "=", are covered.
  const Outcome comma = Convert("1,5 2\n", testing::kPoint, {"--decimal-point=,", "--speed=0,5"});
  EXPECT_EQ(comma.status, 0);
  EXPECT_EQ(comma.out, "T:5,000000 XG:1,500000 YG:2,000000 XD:1,500000 YD:2,000000\r\n");
}

TEST(Converter, HelpAndVersionAnswerWithoutReading) {
  struct Case {
    std::vector<std::string> args;
    std::string start;
  };
  const Case cases[] = {
      {{"-h"}, "Utilisation : filtrac-cut "},
      {{"--help"}, "Utilisation : filtrac-cut "},
      {{"--version"}, std::string("filtrac-cut ") + kVersion + "\n"},
      {{"missing.txt", "--version"}, std::string("filtrac-cut ") + kVersion + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // "not read" holds no valid number, so status 0 with an empty error stream shows that the
    // input was left alone. Likewise missing.txt is never reported as a missing file.
    const Outcome run = Convert("not read\n", testing::kPoint, c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, c.start.size()), c.start);
    EXPECT_EQ(run.err, "");
  }
}

TEST(Converter, UsageErrorsNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Several cases fix which problem wins. An unknown option beats --help and too many names, and
  // of two unknown options the first is named. After "--", "-b" counts as a name, which makes
  // three names, one too many. A negative number such as -1 is taken for an option.
  const Case cases[] = {
      {{"--decimal-point"}, "--decimal-point attend une valeur"},
      {{"--decimal-point", ";"}, "--decimal-point attend \".\" ou \",\", pas ';'"},
      {{"--decimal-point=.."}, "--decimal-point attend \".\" ou \",\", pas '..'"},
      {{"-x"}, "option inconnue -x"},
      {{"--speed", "2", "--speed"}, "--speed attend une valeur"},
      {{"--help=x"}, "option inconnue --help=x"},
      {{"-hx"}, "option inconnue -hx"},
      {{"--help", "-hh"}, "option inconnue -hh"},
      {{"--bogus", "-hx"}, "option inconnue --bogus"},
      {{"a", "-1"}, "option inconnue -1"},
      {{"--speed=3", "-2"}, "option inconnue -2"},
      {{"-1", "--bogus"}, "option inconnue -1"},
      {{"a", "b", "c", "-1"}, "option inconnue -1"},
      {{"--decimal-point="}, "--decimal-point attend \".\" ou \",\", pas ''"},
      {{"--speed="}, "'' n'est pas une valeur flottante correcte"},
      {{"a", "--bogus", "--speed"}, "option inconnue --bogus"},
      {{"--", "a", "-b", "c"}, "trop d'arguments"},
      {{"a", "b", "c"}, "trop d'arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Convert("1 2\n", testing::kPoint, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Only the first line is compared in full; the usage text must follow it on a line of its own.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "filtrac-cut: " + c.message);
    EXPECT_NE(run.err.find("\nUtilisation : filtrac-cut "), std::string::npos);
  }
}

TEST(Converter, ABadLineAfterAFailingSegmentIsTheOneReported) {
  // Every line is read before any cut line is made, so the bad line wins.
  const Outcome run = Convert("-1.7e38 0\n1.7e38 0\n1 2 3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "filtrac-cut: ligne 3: deux valeurs attendues, X et Y\n");
}

TEST(Converter, LongInputsGiveTheLinesOfTheEditorsGeneration) {
  // Far more than one read block and one written piece, lines of every length crossing the
  // blocks' ends, the last line without its line end.
  std::string input;
  Path path;
  path.LastPoint = 0;
  for (int k = 1; k <= 20000; ++k) {
    // When k is a multiple of 13 no digit follows the point, as in "13.", which must still be read
    // as a number.
    const std::string x = std::to_string(k % 977) + "." + std::string(k % 13, '3');
    const std::string y = "-" + std::to_string(k % 101) + "e-" + std::to_string(k % 3);
    input += x + std::string(1 + k % 4, k % 2 ? ' ' : '\t') + y + (k % 7 ? "\n" : "\r\n");
    // Parses the same field texts the converter will read, so both sides start from equal values.
    path.Append(ParseField(testing::kPoint, x), ParseField(testing::kPoint, y));
  }
  // One character is the whole line end here: 20000 % 7 is 1, so the last line ends in "\n". With
  // a count divisible by 7, a "\r" would stay behind.
  input.pop_back();
  const Outcome run = Convert(input);
  EXPECT_EQ(run.status, 0);
  // Ext(2) has to match the converter's speed when no --speed is given.
  EXPECT_EQ(run.out, CutFileText(GenerateCutData(path, Ext(2), testing::kPoint)));
}

}  // namespace
}  // namespace filtrac
