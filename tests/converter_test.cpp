// filtrac-cut's logic in process: separators, skipped lines, the line of a failing point.
#include <gtest/gtest.h>

#include <sstream>

#include "editor/numbertext.h"
#include "numberformats.h"
#include "output/converter.h"
#include "output/cutdata.h"
#include "output/cutfile.h"

namespace filtrac {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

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
  EXPECT_EQ(dot.err, "ligne 1: '1.5' n'est pas une valeur flottante correcte\n");
}

TEST(Converter, SkipsEmptyAndCommentLinesAndAcceptsCrLf) {
  const Outcome run = Convert("# header\r\n\r\n   \n10 0\r\n#10 10\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "T:5.000000 XG:10.000000 YG:0.000000 XD:10.000000 YD:0.000000\r\n");
  EXPECT_EQ(Convert("").out, "");  // no point, no line
}

TEST(Converter, ABadValueIsQuotedWholeNulBytesIncluded) {
  const std::string value = std::string(300, '0') + std::string(
                                                        "1\0"
                                                        "5",
                                                        3);
  const Outcome run = Convert("0 0\n" + value + " 2\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ligne 2: '" + value + "' n'est pas une valeur flottante correcte\n");
  EXPECT_EQ(Convert(std::string(299, '0') + "7 1\n").out,
            "T:3.535534 XG:7.000000 YG:1.000000 XD:7.000000 YD:1.000000\r\n");
}

TEST(Converter, AFailingSegmentNamesItsPointsLine) {
  const Outcome run = Convert("-1.7e38 0\n# far away\n1.7e38 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ligne 3: Débordement flottant\n");
}

TEST(Converter, ABadLineAfterAFailingSegmentIsTheOneReported) {
  // Every line is read before any cut line is made, so the bad line wins.
  const Outcome run = Convert("-1.7e38 0\n1.7e38 0\n1 2 3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ligne 3: deux valeurs attendues, X et Y\n");
}

TEST(Converter, LongInputsGiveTheLinesOfTheEditorsGeneration) {
  // Far more than one read block and one written piece, lines of every length crossing the
  // blocks' ends, the last line without its line end.
  std::string input;
  Path path;
  path.LastPoint = 0;
  for (int k = 1; k <= 20000; ++k) {
    const std::string x = std::to_string(k % 977) + "." + std::string(k % 13, '3');
    const std::string y = "-" + std::to_string(k % 101) + "e-" + std::to_string(k % 3);
    input += x + std::string(1 + k % 4, k % 2 ? ' ' : '\t') + y + (k % 7 ? "\n" : "\r\n");
    path.Append(ParseField(testing::kPoint, x), ParseField(testing::kPoint, y));
  }
  input.pop_back();
  const Outcome run = Convert(input);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, CutFileText(GenerateCutData(path, Ext(2), testing::kPoint)));
}

}  // namespace
}  // namespace filtrac
