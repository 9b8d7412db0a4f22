// The ".cut" lines and writing them to files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/errors.h"
#include "editor/numbertext.h"
#include "numberformats.h"
#include "output/cutdata.h"
#include "output/cutfile.h"

namespace filtrac {
namespace {

namespace fs = std::filesystem;

using testing::kComma;
using testing::kPoint;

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
  const auto lines = Lines(PathOf({{"1", "1"}, {"1", "1"}, {"-12.5", "-4"}, {"-2.5", "1"}}));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "T:0.707107 XG:1.000000 YG:1.000000 XD:1.000000 YD:1.000000",
                       "T:0.000000 XG:1.000000 YG:1.000000 XD:1.000000 YD:1.000000",
                       "T:7.198090 XG:-12.500000 YG:-4.000000 XD:-12.500000 YD:-4.000000",
                       "T:5.590170 XG:-2.500000 YG:1.000000 XD:-2.500000 YD:1.000000",
                   }));
  EXPECT_TRUE(Lines(PathOf({})).empty());
}

TEST(CutData, SpeedAndSeparator) {
  const auto lines = Lines(PathOf({{"0,140625", "0"}}, kComma), Ext(2), kComma);
  EXPECT_EQ(lines.at(0), "T:0,070313 XG:0,140625 YG:0,000000 XD:0,140625 YD:0,000000");
  EXPECT_EQ(Lines(PathOf({{"10", "0"}}), Ext(4), kComma).at(0).substr(0, 10), "T:2,500000");
}

TEST(CutData, AMoveWithTheTowersApartWritesEachTower) {
  EXPECT_EQ(CutLine(kPoint, Ext(1.5L), Ext(1), Ext(2), Ext(3), Ext(-4)),
            "T:1.500000 XG:1.000000 YG:2.000000 XD:3.000000 YD:-4.000000");
  EXPECT_EQ(CutLine(kComma, Ext(0), Ext(2.5L), Ext(-1), Ext(2.5L), Ext(7)),
            "T:0,000000 XG:2,500000 YG:-1,000000 XD:2,500000 YD:7,000000");
}

// The generation stops at the failing point with the lines before it, and the list it
// fills is emptied first.
TEST(CutData, ADistanceBeyondTheStoredRangeOverflowsAfterTheLinesBeforeIt) {
  const Path path = PathOf({{"1", "0"}, {"-1.7e38", "0"}, {"1.7e38", "0"}, {"2", "0"}});
  EXPECT_THROW(Lines(path), OverflowError);
  std::vector<std::string> lines{"old"};
  EXPECT_THROW(GenerateCutData(path, Ext(2), kPoint, lines), OverflowError);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "T:0.500000 XG:1.000000 YG:0.000000 XD:1.000000 YD:0.000000",
                       "T:8.5E37 XG:-1.7E38 YG:0.000000 XD:-1.7E38 YD:0.000000",
                   }));
}

class CutFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("filtrac-cutfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
  }

  fs::path dir;
};

TEST_F(CutFile, WritesTheLinesWithCrLfAndReplacesTheOldFile) {
  const fs::path file = dir / "out.cut";
  WriteCutFile(file, {"a", "b"});
  EXPECT_EQ(Read(file), "a\r\nb\r\n");
  WriteCutFile(file, {"c"});
  EXPECT_EQ(Read(file), "c\r\n");
  EXPECT_EQ(Entries(), 1u);  // no temporary left behind
}

TEST_F(CutFile, AFileThatCannotBeCreatedFailsAndLeavesTheOldOne) {
  const fs::path missing = dir / "no-such-folder" / "out.cut";
  try {
    WriteCutFile(missing, {"a"});
    FAIL() << "no error";
  } catch (const FileCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Ne peut créer le fichier " + missing.string());
  }
  // A folder in the file's place cannot be replaced: the folder stays as it was.
  const fs::path taken = dir / "taken.cut";
  fs::create_directory(taken);
  std::ofstream(taken / "inside") << "keep";
  EXPECT_THROW(WriteCutFile(taken, {"a"}), FileCreateError);
  EXPECT_EQ(Read(taken / "inside"), "keep");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(CutFile, WorkingCopyIsSkippedWithoutItsFolderAndReportsOtherFailures) {
  EXPECT_EQ(CopyToWorkingFile(dir / "prog" / "test.cut", {"a"}), std::nullopt);
  EXPECT_FALSE(fs::exists(dir / "prog"));

  fs::create_directory(dir / "prog");
  EXPECT_EQ(CopyToWorkingFile(dir / "prog" / "test.cut", {"a"}), std::nullopt);
  EXPECT_EQ(Read(dir / "prog" / "test.cut"), "a\r\n");

  fs::create_directory(dir / "prog" / "blocked.cut");
  EXPECT_EQ(CopyToWorkingFile(dir / "prog" / "blocked.cut", {"a"}),
            "Ne peut créer le fichier " + (dir / "prog" / "blocked.cut").string());
}

}  // namespace
}  // namespace filtrac
