// SPDX-License-Identifier: GPL-3.0-or-later
// What the list tools take as a list: only a regular file. Anything else is refused at once,
// and nothing is created beside it. Outside data in their messages is escaped and cut.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_program.h"
#include "tools/list_tool_fixture.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

struct ToolRun {
  int status;
  std::string err;
};

ToolRun runTool(const std::vector<std::string>& args) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  int status = runListTool(args);
  (void)::testing::internal::GetCapturedStdout();
  return {status, ::testing::internal::GetCapturedStderr()};
}

TEST(ListToolPaths, WhatIsNotARegularFileIsRefusedAtOnce) {
  testing::TempDir dir;
  testing::TempDir in;
  testing::writeFileBytes(in / "one.csv", "Kind,Name\r\nbusiness,ZENITH\r\n");
  ASSERT_EQ(::mkfifo((dir / "FIFO.PLD").c_str(), 0600), 0);
  fs::create_directory(dir / "FOLDER.PLD");
  fs::create_symlink(dir / "nowhere", dir / "DANGLING.PLD");
  fs::create_symlink(dir / "FOLDER.PLD", dir / "TOFOLDER.PLD");
  const std::set<std::string> before = namesIn(dir.path());

  struct Case {
    std::string path;
    std::string why;
  };
  const Case cases[] = {
      {(dir / "FIFO.PLD").string(), "it is a pipe (FIFO), not a file"},
      {"/dev/zero", "it is a device, not a file"},
      {(dir / "FOLDER.PLD").string(), "it is a folder"},
      {(dir / "TOFOLDER.PLD").string(), "it is a folder"},
      {(dir / "DANGLING.PLD").string(), "it is a symbolic link to a file that does not exist"},
  };
  for (const Case& c : cases) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", c.path},
                                                 {"export", c.path, "-o", (in / "x").string()},
                                                 {"import", (in / "one.csv").string(), c.path}}) {
      ToolRun r = runTool(args);
      EXPECT_EQ(r.status, 1) << args[0] << " " << c.path;
      EXPECT_NE(r.err.find(c.why), std::string::npos) << args[0] << " " << c.path << ": " << r.err;
      EXPECT_EQ(r.err.find("empty"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(namesIn(dir.path()), before) << "something was created beside the lists";
  EXPECT_EQ(namesIn(in.path()), (std::set<std::string>{"one.csv"}));
  EXPECT_TRUE(fs::is_empty(dir / "FOLDER.PLD"));
}

TEST(ListToolPaths, AnExportStillGoesIntoAPipe) {
  testing::TempDir dir;
  testing::writeFileBytes(dir / "LIST.PLD", testing::pldFile({}, {testing::entry('B', "ACME")}));
  ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0600), 0);
  pid_t reader = ::fork();
  if (reader == 0) {
    // Counts the bytes that come through and ends with the count as its status.
    FILE* f = std::fopen((dir / "out").c_str(), "r");
    int n = 0;
    while (f && std::fgetc(f) != EOF) ++n;
    ::_exit(n > 255 ? 255 : n);
  }
  EXPECT_EQ(runTool({"export", (dir / "LIST.PLD").string(), "-o", (dir / "out").string()}).status,
            0);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) > 100) << status;
}

// Cells and names that would move the cursor, retitle the terminal or clear it, and one of
// 1 MB (near the longest row import reads): every message shows them escaped and cut, never raw.
TEST(ListToolMessages, OutsideDataIsShownEscapedAndCut) {
  testing::TempDir dir;
  const std::string title = "\x1b]0;owned\x07";
  const std::string clear = "\x1b[2J";
  const std::string huge(1'000'000, 'W');
  struct Case {
    std::string csv;
    std::string listName;
    std::string shown;  // a part of standard error
    int status = 1;     // an unknown column is only skipped, with a warning
    bool strict = false;
  };
  const std::string lacked = "\xC5\x81";  // "Ł", which code page 437 lacks
  auto card = [](const std::string& line) {
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + line + "\r\nEND:VCARD\r\n";
  };
  const Case cases[] = {
      {"Kind,Name," + title + "\r\nbusiness,A,x\r\n", "LIST.PLD", "\\x1b]0;owned\\x07", 0},
      {"Kind,Name," + clear + "\r\n", "LIST.PLD", "\\x1b[2J"},
      {"Kind,Name,\xED\xA0\x80\r\n", "LIST.PLD", "\\xed\\xa0\\x80"},
      {"Kind,Name\r\nbusiness,A\xC2\x9B"
       "2J\r\n",
       "LIST.PLD", "\"\\xc2\\x9b\""},
      {"Kind,Name\r\nbusiness," + huge + "\r\n", "LIST.PLD", "WWW\xE2\x80\xA6\""},
      {"Kind,Name,City\r\nbusiness,A," + huge + "\r\n", "LIST.PLD", "WWW\xE2\x80\xA6\""},
      {"Kind,Name\r\nbusiness,A\r\n", "nowhere/" + title + ".PLD", "\\x1b]0;owned\\x07.PLD"},
      {"Kind,Name\r\nbusiness,A\r\n", clear + "/LIST.PLD", "\\x1b[2J/LIST.PLD"},
      // The value as it came, beside what it would be stored as.
      {"Kind,Name,City\r\nbusiness,A," + lacked + huge + "\r\n", "LIST.PLD",
       "city \"" + lacked + "WWW"},
      {"Kind,Name,City\r\nbusiness,A," + lacked + huge + "\r\n", "LIST.PLD",
       "city \"" + lacked + "WWW", 1, true},
      // A kind is UTF-8 like every other value.
      {"Kind,Name\r\n\xC3\xA9t\xC3\xA9,A\r\n", "LIST.PLD", "\"\xC3\xA9t\xC3\xA9\" is neither"},
      {"Kind,Name\r\n" + huge + ",A\r\n", "LIST.PLD", "WWW\xE2\x80\xA6\" is neither"},
      {card("N;CHARSET=" + clear + huge + ":A;B"), "LIST.PLD", "the character set \\x1b[2j"},
  };
  for (const Case& c : cases) {
    testing::writeFileBytes(dir / "in.csv", c.csv);
    std::vector<std::string> args{"import", (dir / "in.csv").string(), (dir / c.listName).string()};
    if (c.strict) args.push_back("--strict");
    ToolRun r = runTool(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 1000u) << "a message quotes too much";
  }
  // The same for the file names quoted by check, check --repair and export.
  for (std::vector<std::string> tool :
       {std::vector<std::string>{"check"}, {"check", "--repair"}, {"export"}}) {
    tool.push_back((dir / (title + huge)).string());
    ToolRun r = runTool(tool);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 400u) << r.err;
  }
}

}  // namespace
}  // namespace pelidor::tools
