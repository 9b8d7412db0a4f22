// The ".cut" lines.
#include <gtest/gtest.h>

#include "numberformats.h"
#include "numbers/errors.h"
#include "numbers/numbertext.h"
#include "output/cutdata.h"

namespace filtrac {
namespace {

using testing::kComma;
using testing::kPoint;

// Takes coordinates as text so that they pass through ParseField, as typed values do. Setting
// LastPoint to 0 drops the point a new Path already has, so the first pair becomes point 1,
// measured from the origin.
Path PathOf(std::initializer_list<std::pair<const char*, const char*>> points,
            const NumberFormat& format = kPoint) {
  Path path;
  path.LastPoint = 0;
  for (const auto& [x, y] : points) path.Append(ParseField(format, x), ParseField(format, y));
  return path;
}

std::vector<std::string> Lines(const Path& path, Real speed = Ext(2),
                               const NumberFormat& format = kPoint) {
  return GenerateCutData(path, speed, format);
}

TEST(CutData, Lines) {
  EXPECT_EQ(
      Lines(Path()),
      (std::vector<std::string>{"T:0.000000 XG:0.000000 YG:0.000000 XD:0.000000 YD:0.000000"}));
  EXPECT_EQ(Lines(PathOf({{"0", "0"}, {"10", "0"}})).at(1),
            "T:5.000000 XG:10.000000 YG:0.000000 XD:10.000000 YD:0.000000");
  // A repeated point still gets its line, with T 0. The third T is sqrt(13.5² + 5²) / 2 =
  // 7.198090, measured from the previous point and not from the origin.
  const auto lines = Lines(PathOf({{"1", "1"}, {"1", "1"}, {"-12.5", "-4"}, {"-2.5", "1"}}));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "T:0.707107 XG:1.000000 YG:1.000000 XD:1.000000 YD:1.000000",
                       "T:0.000000 XG:1.000000 YG:1.000000 XD:1.000000 YD:1.000000",
                       "T:7.198090 XG:-12.500000 YG:-4.000000 XD:-12.500000 YD:-4.000000",
                       "T:5.590170 XG:-2.500000 YG:1.000000 XD:-2.500000 YD:1.000000",
                   }));
  // Unlike the fresh Path above, which yields one line at the origin, a path with LastPoint 0
  // yields none.
  EXPECT_TRUE(Lines(PathOf({})).empty());
}

TEST(CutData, SpeedAndSeparator) {
  const auto lines = Lines(PathOf({{"0,140625", "0"}}, kComma), Ext(2), kComma);
  EXPECT_EQ(lines.at(0), "T:0,070313 XG:0,140625 YG:0,000000 XD:0,140625 YD:0,000000");
  EXPECT_EQ(Lines(PathOf({{"10", "0"}}), Ext(4), kComma).at(0).substr(0, 10), "T:2,500000");
}

TEST(CutData, AMoveWithTheTowersApartWritesEachTower) {
  // After the speed-independent time come XG, YG, XD and YD, in that order; distinct values would
  // reveal a swapped pair.
  EXPECT_EQ(CutLine(kPoint, Ext(1.5L), Ext(1), Ext(2), Ext(3), Ext(-4)),
            "T:1.500000 XG:1.000000 YG:2.000000 XD:3.000000 YD:-4.000000");
  EXPECT_EQ(CutLine(kComma, Ext(0), Ext(2.5L), Ext(-1), Ext(2.5L), Ext(7)),
            "T:0,000000 XG:2,500000 YG:-1,000000 XD:2,500000 YD:7,000000");
}

// The generation stops at the failing point with the lines before it, and the list it
// fills is emptied first.
TEST(CutData, ADistanceBeyondTheStoredRangeOverflowsAfterTheLinesBeforeIt) {
  // The third segment is 3.4e38 long. Half of it, 1.7e38, would still fit, so it is the distance
  // that overflows and not T. The last point is never reached.
  const Path path = PathOf({{"1", "0"}, {"-1.7e38", "0"}, {"1.7e38", "0"}, {"2", "0"}});
  EXPECT_THROW(Lines(path), OverflowError);
  std::vector<std::string> lines{"old"};
  // This overload fills the caller's list, so the lines made before the throw can be inspected;
  // the returning form loses them.
  EXPECT_THROW(GenerateCutData(path, Ext(2), kPoint, lines), OverflowError);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "T:0.500000 XG:1.000000 YG:0.000000 XD:1.000000 YD:0.000000",
                       "T:8.5E37 XG:-1.7E38 YG:0.000000 XD:-1.7E38 YD:0.000000",
                   }));
}

}  // namespace
}  // namespace filtrac
