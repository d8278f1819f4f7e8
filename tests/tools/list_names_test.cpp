// SPDX-License-Identifier: GPL-3.0-or-later
// Lists named by drive, as the screens name them: found through the tool's --drive options,
// the settings file and drive A's data folder; a list that is not there names the folder.
#include "tools/list_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/test_program.h"
#include "tools/list_tool_fixture.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

namespace fs = std::filesystem;
using testing::entry;
using testing::header;
using testing::pldFile;

// Sets an environment variable for the life of the object (unset for nullopt), then puts the
// old value back.
class ScopedEnv {
 public:
  // The old value is copied into old_ before setenv or unsetenv runs, because the pointer getenv
  // returns need not stay valid once the environment changes. A null from getenv leaves old_
  // empty, which the destructor takes as "was not set".
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, possibly over a later change, so each
  // object stays the only one to restore its variable.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests here pass string
  // literals.
  const char* name_;
  // Empty means the variable was unset, which differs from set to an empty string: the first is
  // unset again, the second is set to "" again.
  std::optional<std::string> old_;
};

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool inside the test process, so it sees the variables set by ScopedEnv. Both streams
// are captured before the call and both captures are ended after it, since gtest allows one
// capture of a stream at a time.
ToolRun runTool(const std::vector<std::string>& args) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  int status = runListTool(args);
  std::string out = ::testing::internal::GetCapturedStdout();
  return {status, out, ::testing::internal::GetCapturedStderr()};
}

TEST(ListNames, ADriveNameIsFoundInTheFolderOfItsDrive) {
  testing::TempDir dir;
  const fs::path home = dir / "home";
  const fs::path data = home / ".local/share/pelidor";
  // The variables are declared after the TempDir, so they are restored before the folder object is
  // destroyed.
  ScopedEnv homeSet("HOME", home.string());
  ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
  // With XDG_DATA_HOME unset, drive A falls back to .local/share/pelidor under HOME, the folder
  // held in data.
  ScopedEnv dataUnset("XDG_DATA_HOME", std::nullopt);
  fs::create_directories(data);
  fs::create_directories(dir / "b");
  fs::create_directories(home / "c");
  fs::create_directories(dir / "config/pelidor");
  // Drive C comes from the settings file alone, and its "~" has to expand to the HOME set above:
  // C:ARCHIVE is then home/c/ARCHIVE.PLD.
  testing::writeFileBytes(dir / "config/pelidor/pelidor.conf", "drive C = ~/c\n");
  // Each list holds one business entry whose name differs from list to list, so the exported text
  // tells which file was really read.
  auto list = [](const std::string& name) {
    return pldFile(header(2), {entry('B', name, "", "1 ELM", "BOSTON", "MA", "02134")});
  };
  // The name on disk is in lower case while the cases ask for A:CLIENTS and a:Clients.Pld, so a
  // match has to ignore case and supply a missing .PLD.
  testing::writeFileBytes(data / "clients.pld", list("CLIENT"));
  testing::writeFileBytes(dir / "b/OLD.PLD", list("OLD"));
  testing::writeFileBytes(home / "c/ARCHIVE.PLD", list("ARCHIVED"));
  const std::string b = "B=" + (dir / "b").string();

  struct Case {
    std::vector<std::string> args;
    int status;
    // Empty matches any output, since find("") gives 0; the rows that use it check only the status
    // and the standard error.
    std::string out;  // a piece of the standard output
    std::string err;  // the standard error, whole
  };
  // The rows go from names that are found to names that are not. Giving A=FOLDER with --drive
  // replaces the data folder for that run: A:OLD is then b/OLD.PLD. B has no entry in the settings
  // file, so without --drive it has no folder at all, while a --drive to a folder that does not
  // exist is reported as a drive that is not ready.
  const Case cases[] = {
      {{"export", "A:CLIENTS"}, 0, "CLIENT,", ""},
      {{"export", "a:Clients.Pld"}, 0, "CLIENT,", ""},
      {{"export", "--drive", b, "B:OLD"}, 0, "OLD,", ""},
      {{"export", "--drive=" + b, "b:old.pld", "--format", "json"}, 0, "\"OLD\"", ""},
      {{"export", "--drive", "A=" + (dir / "b").string(), "A:OLD"}, 0, "OLD,", ""},
      {{"export", "C:ARCHIVE"}, 0, "ARCHIVED,", ""},
      {{"check", "A:CLIENTS"}, 0, "", ""},
      {{"duplicates", "--drive", b, "A:CLIENTS", "B:OLD"}, 0, "", ""},
      {{"duplicates", "A:CLIENTS", "A:GONE"},
       1,
       "",
       "pelidor duplicates: cannot read A:GONE: No such file or directory (looked in " +
           data.string() + ")\n"},
      {{"export", "A:MISSING"},
       1,
       "",
       "pelidor export: cannot read A:MISSING: No such file or directory (looked in " +
           data.string() + ")\n"},
      {{"check", "B:OLD"},
       1,
       "",
       "pelidor check: cannot read B:OLD: drive B has no folder: give --drive B=FOLDER, or set "
       "drive B in the settings file\n"},
      {{"export", "--drive", "B=" + (dir / "none").string(), "B:OLD"},
       1,
       "",
       "pelidor export: cannot read B:OLD: drive B is not ready: " + (dir / "none").string() +
           ": No such file or directory\n"},
      {{"export", (dir / "b/MISSING.PLD").string()},
       1,
       "",
       "pelidor export: cannot read " + (dir / "b/MISSING.PLD").string() +
           ": No such file or directory (looked in " + (dir / "b").string() + ")\n"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its last argument, which is the list except where an option comes
    // last, as in the row ending in "json".
    SCOPED_TRACE(c.args.back());
    ToolRun run = runTool(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    // Compared whole, so a stray warning fails a row that should succeed.
    EXPECT_EQ(run.err, c.err);
  }

  // A new list by drive name is made in the folder of the drive, under its upper-case name.
  testing::writeFileBytes(dir / "in.csv", "Kind,Name\r\nbusiness,ZENITH\r\n");
  // Neither the drive letter nor the name is in upper case and no extension is given: a:new has to
  // become NEW.PLD in data.
  ToolRun made = runTool({"import", (dir / "in.csv").string(), "a:new"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(data / "NEW.PLD"));
  // Reads the list back through its drive name, to show that import and export agree on the file.
  EXPECT_NE(runTool({"export", "A:NEW"}).out.find("ZENITH"), std::string::npos);
}

// Drive A's data folder follows XDG_DATA_HOME and is made when missing, as the program makes it.
TEST(ListNames, DriveAIsTheDataFolderOfXdgDataHome) {
  testing::TempDir dir;
  ScopedEnv homeSet("HOME", (dir / "home").string());
  ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
  // Nothing creates dir/data here, so the import below has to make both it and the pelidor folder
  // inside it.
  ScopedEnv dataSet("XDG_DATA_HOME", (dir / "data").string());
  testing::writeFileBytes(dir / "in.csv", "Kind,Name\r\nbusiness,ZENITH\r\n");
  ToolRun made = runTool({"import", (dir / "in.csv").string(), "A:FIRST"});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(fs::exists(dir / "data/pelidor/FIRST.PLD"));
  // HOME is set as well, so this shows that XDG_DATA_HOME replaces the fallback folder instead of
  // adding to it.
  EXPECT_FALSE(fs::exists(dir / "home/.local/share/pelidor"));
}

}  // namespace
}  // namespace pelidor::tools
