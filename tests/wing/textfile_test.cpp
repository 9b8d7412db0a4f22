// Reading profile and project files: regular files only, refused at once otherwise, and no
// more than their limits, with messages that say so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "errors/error.h"
#include "wing/profile.h"
#include "wing/projectfile.h"
#include "wing/textfile.h"
#include "wingtest.h"

namespace filtrac::wing {
namespace {

namespace fs = std::filesystem;

// The message `read` raises, or "" when it raises none.
template <typename Read>
std::string MessageOf(Read read) {
  try {
    read();
  } catch (const Error& e) {
    return e.message();
  }
  return "";
}

// The message of reading `file`, or "" when it is read.
std::string Problem(const fs::path& file, TextLimits limits = {1000, 100}) {
  return MessageOf([&] { ReadTextFile(file, limits); });
}

TEST(TextFile, OnlyRegularFilesAreReadAndOthersRefusedAtOnce) {
  const test::ScratchFolder folder;
  const fs::path fifo = folder.path() / "fifo.dat";  // no writer: opening it must not wait
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder.path() / "zero.dat");
  fs::create_symlink(fifo, folder.path() / "to-fifo.dat");
  const fs::path regular = folder.Write("ok.dat", "x\n");
  fs::create_symlink(regular, folder.path() / "to-ok.dat");
  for (const fs::path& special :
       {fs::path("/dev/zero"), fs::path("/dev/urandom"), folder.path() / "zero.dat", fifo,
        folder.path() / "to-fifo.dat", folder.path()}) {
    EXPECT_EQ(Problem(special),
              special.string() + ": Ne peut lire le fichier : ce n'est pas un fichier ordinaire");
  }
  EXPECT_EQ(Problem(folder.path() / "none.dat"),
            (folder.path() / "none.dat").string() + ": Ne peut ouvrir le fichier");
  EXPECT_EQ(ReadTextFile(folder.path() / "to-ok.dat", {1000, 100}), "x\n");
}

TEST(TextFile, FilesAndLinesBeyondTheLimitsAreRefused) {
  const test::ScratchFolder folder;
  const std::string line(9, 'x');  // with its end, 10 bytes
  std::string hundred;
  for (int i = 0; i < 10; ++i) hundred += line + "\n";
  const struct {
    std::string text;
    std::string problem;  // after the file name
  } cases[] = {
      {hundred, ""},
      {hundred + "x", ": fichier trop long : plus de 100 octets"},
      {line + "\n" + line + "\n" + std::string(10, 'x') + "\n", ""},
      {line + "\n" + line + "\n" + std::string(11, 'x') + "\n",
       ":3: ligne trop longue : plus de 10 octets"},
      {line + "\r\n" + line + "\r" + line + "\r" + std::string(11, 'x'),
       ":4: ligne trop longue : plus de 10 octets"},
  };
  for (const auto& c : cases) {
    const fs::path file = folder.Write("f.dat", c.text);
    EXPECT_EQ(Problem(file, {100, 10}), c.problem.empty() ? "" : file.string() + c.problem);
    if (c.problem.empty()) {
      EXPECT_EQ(ReadTextFile(file, {100, 10}), c.text);
    }
  }
}

// Both readers take their files this way, each within its own limits.
TEST(TextFile, ProfilesAndProjectsAreReadWithinTheirLimits) {
  const test::ScratchFolder folder;
  const fs::path zero = folder.path() / "zero.toml";
  fs::create_symlink("/dev/zero", zero);
  EXPECT_EQ(MessageOf([&] { LoadProject(zero); }),
            zero.string() + ": Ne peut lire le fichier : ce n'est pas un fichier ordinaire");
  EXPECT_EQ(MessageOf([&] { ReadProfile("/dev/urandom"); }),
            "/dev/urandom: Ne peut lire le fichier : ce n'est pas un fichier ordinaire");
  const fs::path big = folder.Write("big.dat", std::string(kProfileLimits.file_bytes + 1, '\n'));
  EXPECT_EQ(MessageOf([&] { ReadProfile(big); }),
            big.string() + ": fichier trop long : plus de 16 Mio");
  const fs::path wide =
      folder.Write("wide.toml", "# " + std::string(kProjectLimits.line_bytes, 'x') + "\n");
  EXPECT_EQ(MessageOf([&] { LoadProject(wide); }),
            wide.string() + ":1: ligne trop longue : plus de 262144 octets");
}

}  // namespace
}  // namespace filtrac::wing
