// Writing ".cut" files: atomic replacement, links, devices, permissions, owners, long names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "numbers/errors.h"
#include "output/cutfile.h"

namespace filtrac {
namespace {

namespace fs = std::filesystem;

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
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static struct stat Status(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st;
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

TEST_F(CutFile, PiecesAreWrittenInOrderAndAProducerThatStopsChangesNothing) {
  const fs::path file = dir / "out.cut";
  WriteCutFile(file, [](const system::PieceWriter& write) {
    return write("T:1\r\n") && write("") && write("T:2\r\n");
  });
  EXPECT_EQ(Read(file), "T:1\r\nT:2\r\n");
  // Giving up half way, or failing with an error, leaves the old file and no temporary.
  EXPECT_THROW(
      WriteCutFile(file, [](const system::PieceWriter& write) { return write("half") && false; }),
      FileCreateError);
  EXPECT_THROW(WriteCutFile(file,
                            [](const system::PieceWriter& write) -> bool {
                              write("half");
                              throw OverflowError();
                            }),
               OverflowError);
  EXPECT_EQ(Read(file), "T:1\r\nT:2\r\n");
  EXPECT_EQ(Entries(), 1u);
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

TEST_F(CutFile, SymbolicLinksLeadToTheFileTheyNameAndStay) {
  fs::create_directory(dir / "real");
  Write(dir / "real" / "target.cut", "old");
  fs::create_symlink("real/target.cut", dir / "link.cut");  // relative to the link's folder
  fs::create_symlink(dir / "link.cut", dir / "chain.cut");
  WriteCutFile(dir / "chain.cut", {"a"});
  EXPECT_EQ(Read(dir / "real" / "target.cut"), "a\r\n");
  EXPECT_TRUE(fs::is_symlink(dir / "link.cut"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.cut"));

  // A link to a file not there yet creates that file.
  fs::create_symlink("real/new.cut", dir / "dangling.cut");
  WriteCutFile(dir / "dangling.cut", {"b"});
  EXPECT_EQ(Read(dir / "real" / "new.cut"), "b\r\n");
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.cut"));

  // A loop of links is a file that cannot be created.
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  EXPECT_THROW(WriteCutFile(dir / "loop1", {"c"}), FileCreateError);
  EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
  EXPECT_EQ(Entries(), 6u);
}

TEST_F(CutFile, AFifoIsWrittenAsItIsNotReplaced) {
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader already there, so that the writer does not wait for one; the lines fit the
  // pipe's buffer.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteCutFile(fifo, {"a", "b"});
  char buffer[64];
  const ssize_t n = read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "a\r\nb\r\n");
  EXPECT_TRUE(S_ISFIFO(Status(fifo).st_mode));
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(CutFile, AReadOnlyFileIsRefusedAndKept) {
  const fs::path file = dir / "locked.cut";
  Write(file, "keep");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  try {
    WriteCutFile(file, {"a"});
    FAIL() << "no error";
  } catch (const FileCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Ne peut créer le fichier " + file.string());
  }
  EXPECT_EQ(Read(file), "keep");
  EXPECT_EQ(Status(file).st_mode & 07777, 0444u);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(CutFile, AReplacedFileKeepsItsModeAndOwnerButNoSetIdBits) {
  struct Case {
    mode_t before, after;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0755, 0755}, {06755, 0755}, {02664, 0664}};
  for (const Case& c : cases) {
    const fs::path file = dir / "kept.cut";
    Write(file, "old");
    ASSERT_EQ(chmod(file.c_str(), c.before), 0);
    // Only the superuser may hand a file to someone else, so only it can check the owner.
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(file.c_str(), 1234, 5678), 0);
    }
    WriteCutFile(file, {"a"});
    const struct stat st = Status(file);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
    if (root) {
      EXPECT_EQ(st.st_uid, 1234u);
      EXPECT_EQ(st.st_gid, 5678u);
    }
    EXPECT_EQ(Read(file), "a\r\n");
    fs::remove(file);
  }
}

TEST_F(CutFile, TheTemporaryFileIsNeverWiderThanTheFinalOne) {
  const fs::path file = dir / "private.cut";
  Write(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  const mode_t umask_before = umask(0);  // nothing narrows what the writer asks for
  // Enough lines that the write lasts while another thread looks at every file there.
  const std::vector<std::string> lines(1 << 19, std::string(100, 'x'));
  std::atomic<bool> done = false;
  mode_t widest = 0;
  std::thread watcher([&] {
    while (!done) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(dir, error)) {
        struct stat st {};
        if (stat(entry.path().c_str(), &st) == 0) widest |= st.st_mode & 0777;
      }
    }
  });
  WriteCutFile(file, lines);
  done = true;
  watcher.join();
  umask(umask_before);
  EXPECT_EQ(widest, 0600u) << std::oct << widest;
}

TEST_F(CutFile, NamesAndPathsUpToTheSystemsLimitsCanBeWritten) {
  for (std::size_t length : {245u, 250u, 255u}) {
    const fs::path file = dir / std::string(length, 'n');
    WriteCutFile(file, {"a"});
    WriteCutFile(file, {"b"});  // and replaced
    EXPECT_EQ(Read(file), "b\r\n") << length;
    fs::remove(file);
  }
  // Folders down to a few bytes short of the longest path the system takes.
  fs::path deep = dir;
  while (deep.string().size() + 1 + 200 + 1 + 32 < PATH_MAX) deep /= std::string(200, 'd');
  fs::create_directories(deep);
  const fs::path file = deep / std::string(PATH_MAX - 2 - deep.string().size(), 'f');
  ASSERT_EQ(file.string().size(), static_cast<std::size_t>(PATH_MAX - 1));
  WriteCutFile(file, {"a"});
  WriteCutFile(file, {"b"});
  EXPECT_EQ(Read(file), "b\r\n");
}

// SIGINT, SIGTERM or SIGHUP during a write end the program as they would, but first remove
// the temporary file: the old file stays whole and nothing is left beside it.
TEST_F(CutFile, ASignalThatEndsTheProgramMidWriteLeavesNoTemporary) {
  const fs::path file = dir / "out.cut";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    Write(file, "old\r\n");
    EXPECT_EXIT(WriteCutFile(file,
                             [signal](const system::PieceWriter& write) {
                               return write("half") && raise(signal) == 0 && write(" more");
                             }),
                ::testing::KilledBySignal(signal), "")
        << signal;
    EXPECT_EQ(Read(file), "old\r\n");
    EXPECT_EQ(Entries(), 1u);
  }
  // A program that ignores one of them (started by nohup) goes on ignoring it.
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        WriteCutFile(file, [](const system::PieceWriter& write) {
          return write("new") && raise(SIGHUP) == 0 && write(" text");
        });
        std::exit(Read(file) == "new text" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace filtrac
