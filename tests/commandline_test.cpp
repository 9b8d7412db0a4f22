// The window programs' command line: help and version before any window, Qt's leftovers read as
// the program's files or refused; the French help every program prints.
#include <gtest/gtest.h>

#include <sstream>

#include "commandline/commandline.h"
#include "commandline/version.h"

namespace filtrac {
namespace {

// AnswerInfoOptions returns 0 once it has written an answer, and nullopt when start-up must go on.
// Help is found even behind other arguments, as in -style fusion --help.
TEST(CommandLine, HelpAndVersionAnswerAndExit) {
  struct Case {
    std::vector<std::string> args;
    // Only this beginning is compared. For help that pins the usage line; the last test in this
    // file checks the whole layout.
    std::string start;
  };
  const Case cases[] = {
      {{"-h"}, "Utilisation : Filtrac [-h] [--version] [OPTION-QT...]\n"},
      {{"--help"}, "Utilisation : Filtrac [-h] [--version] [OPTION-QT...]\n"},
      {{"-style", "fusion", "--help"}, "Utilisation : Filtrac [-h] [--version] [OPTION-QT...]\n"},
      {{"--version"}, std::string("Filtrac ") + kVersion + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::ostringstream out;
    EXPECT_EQ(AnswerInfoOptions(EditorUsage(), c.args, out), 0);
    EXPECT_EQ(out.str().substr(0, c.start.size()), c.start);
  }
  // One stream serves the five calls that follow, so the single check for empty output covers them
  // all.
  std::ostringstream out;
  EXPECT_EQ(AnswerInfoOptions(EditorUsage(), {"-platform", "offscreen"}, out), std::nullopt);
  // After -- the word --help is an ordinary argument and must not trigger the help.
  EXPECT_EQ(AnswerInfoOptions(EditorUsage(), {"--", "--help"}, out), std::nullopt);
  // Only the exact spelling counts: a value after = or extra letters after -h leave the argument
  // for ReadArguments, which refuses it as unknown.
  EXPECT_EQ(AnswerInfoOptions(EditorUsage(), {"--help=x"}, out), std::nullopt);
  EXPECT_EQ(AnswerInfoOptions(EditorUsage(), {"-hh"}, out), std::nullopt);
  EXPECT_EQ(AnswerInfoOptions(EditorUsage(), {"-hx", "-hy"}, out), std::nullopt);
  EXPECT_EQ(out.str(), "");
  const ProgramUsage other{"filtrac-aile", "[PROJET]", "Une fenêtre.", 1, "PROJET", "le projet"};
  // The stream is still empty here, so its first line is the version line. The file name in front
  // must not hide the option.
  EXPECT_EQ(AnswerInfoOptions(other, {"aile.toml", "--version"}, out), 0);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), std::string("filtrac-aile ") + kVersion);
}

TEST(CommandLine, TheHelpNamesTheInstalledManual) {
  // The newlines on both sides require the manual path to stand on a line of its own.
  EXPECT_NE(HelpText(EditorUsage()).find(std::string("\nManuel : ") + kManualPath + "\n"),
            std::string::npos);
  EXPECT_NE(std::string(kManualPath).find("/manuel/index.html"), std::string::npos);
}

TEST(CommandLine, WhatQtLeavesIsTheFilesOrAUsageError) {
  // With 1 as its fourth value this usage takes one file or none; a second file is refused.
  const ProgramUsage one_file{"filtrac-aile", "[PROJET]", "Une fenêtre.", 1, "PROJET", "le projet"};
  struct Case {
    // A reference, so editor and one_file must outlive the table; both are declared before it.
    const ProgramUsage& usage;
    std::vector<std::string> args;
    std::vector<std::string> files;
    std::string message;  // the first line on the error stream, "" when none
  };
  const ProgramUsage editor = EditorUsage();
  // The first argument that cannot be accepted is the one reported: a.toml b.toml -3 names b.toml,
  // not -3. A lone - counts as a file, and -- lets names with a leading dash through without being
  // kept itself.
  const Case cases[] = {
      {editor, {}, {}, ""},
      {editor, {"--bogus"}, {}, "Filtrac: option inconnue --bogus"},
      {editor, {"path.cut"}, {}, "Filtrac: argument inutile path.cut"},
      {editor, {"--", "-x"}, {}, "Filtrac: argument inutile -x"},
      {editor, {"--help=x"}, {}, "Filtrac: option inconnue --help=x"},
      {editor, {"-hx"}, {}, "Filtrac: option inconnue -hx"},
      {one_file, {"-1"}, {}, "filtrac-aile: option inconnue -1"},
      {one_file, {"--", "-1"}, {"-1"}, ""},
      {one_file, {"-2", "a.toml"}, {}, "filtrac-aile: option inconnue -2"},
      {one_file, {"a.toml", "b.toml", "-3"}, {}, "filtrac-aile: argument inutile b.toml"},
      {one_file, {}, {}, ""},
      {one_file, {"aile.toml"}, {"aile.toml"}, ""},
      {one_file, {"-"}, {"-"}, ""},
      {one_file, {"--", "-aile.toml"}, {"-aile.toml"}, ""},
      {one_file, {"-x"}, {}, "filtrac-aile: option inconnue -x"},
      {one_file, {"a.toml", "--bogus"}, {}, "filtrac-aile: option inconnue --bogus"},
      {one_file, {"a.toml", "b.toml"}, {}, "filtrac-aile: argument inutile b.toml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usage.name + (c.args.empty() ? "" : " " + c.args.back()));
    std::ostringstream err;
    const ProgramArguments read = ReadArguments(c.usage, c.args, err);
    // A refusal also drops the files read before it: a.toml b.toml gives an empty list.
    EXPECT_EQ(read.files, c.files);
    // With no output find returns npos, so substr yields the empty string that the accepted cases
    // expect.
    EXPECT_EQ(err.str().substr(0, err.str().find('\n')), c.message);
    if (c.message.empty()) {
      EXPECT_EQ(read.status, std::nullopt);
    } else {
      EXPECT_EQ(read.status, 2);
      EXPECT_NE(err.str().find("\n" + HelpText(c.usage)), std::string::npos) << "the usage follows";
    }
  }
}

TEST(CommandLine, TheHelpHasFrenchHeadingsAndTheFilesAndOptionsInColumns) {
  const ProgramUsage one_file{"filtrac-aile", "[-h] [PROJET]",     "Une fenêtre\nsur le projet.", 1,
                              "PROJET",       "le projet à ouvrir"};
  // The whole text is compared, so spacing matters: each description in the two lists starts after
  // 17 characters, for instance 2 + 6 + 9 for PROJET. The line break inside the program's
  // description is kept as it is.
  EXPECT_EQ(HelpText(one_file),
            "Utilisation : filtrac-aile [-h] [PROJET]\n"
            "Une fenêtre\n"
            "sur le projet.\n"
            "\n"
            "Arguments :\n"
            "  PROJET         le projet à ouvrir\n"
            "\n"
            "Options :\n"
            "  -h, --help     affiche cette aide et quitte\n"
            "  --version      affiche la version et quitte\n"
            "\n"
            "Les options de Qt (-platform, -style, ...) sont acceptées.\n"
            "Manuel : " +
                std::string(kManualPath) + "\n");
  EXPECT_EQ(HelpText(EditorUsage()).find("Arguments :"), std::string::npos)
      << "no file, no heading";
}

}  // namespace
}  // namespace filtrac
