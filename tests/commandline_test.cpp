// The editor's command line: help and version before any window, Qt's leftovers refused.
#include <gtest/gtest.h>

#include <sstream>

#include "editor/version.h"
#include "shell/commandline.h"

namespace filtrac {
namespace {

TEST(EditorCommandLine, HelpAndVersionAnswerAndExit) {
  struct Case {
    std::vector<std::string> args;
    std::string start;
  };
  const Case cases[] = {
      {{"-h"}, "usage: Filtrac "},
      {{"--help"}, "usage: Filtrac "},
      {{"-style", "fusion", "--help"}, "usage: Filtrac "},
      {{"--version"}, std::string("Filtrac ") + kVersion + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::ostringstream out;
    EXPECT_EQ(AnswerEditorInfoOptions(c.args, out), 0);
    EXPECT_EQ(out.str().substr(0, c.start.size()), c.start);
  }
  std::ostringstream out;
  EXPECT_EQ(AnswerEditorInfoOptions({"-platform", "offscreen"}, out), std::nullopt);
  EXPECT_EQ(AnswerEditorInfoOptions({"--", "--help"}, out), std::nullopt);
  EXPECT_EQ(out.str(), "");
}

TEST(EditorCommandLine, TheHelpNamesTheInstalledManual) {
  EXPECT_NE(EditorUsage().find(std::string("Manuel : ") + kManualPath + "\n"), std::string::npos);
  EXPECT_NE(std::string(kManualPath).find("/manuel/index.html"), std::string::npos);
}

TEST(EditorCommandLine, WhatQtLeavesIsAUsageError) {
  std::ostringstream err;
  EXPECT_EQ(RefuseEditorArguments({}, err), std::nullopt);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(RefuseEditorArguments({"--bogus"}, err), 2);
  EXPECT_EQ(err.str().substr(0, err.str().find('\n')), "Filtrac: option inconnue --bogus");
  EXPECT_NE(err.str().find("\nusage: Filtrac "), std::string::npos);
  std::ostringstream file;
  EXPECT_EQ(RefuseEditorArguments({"path.cut"}, file), 2);
  EXPECT_EQ(file.str().substr(0, file.str().find('\n')), "Filtrac: argument inutile path.cut");
}

}  // namespace
}  // namespace filtrac
