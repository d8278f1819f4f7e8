// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file through a work file beside it: what a refusal of the disk at each step
// leaves, and the clean-up of the work files of killed runs.
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "support/fault_plan.h"
#include "support/test_program.h"

namespace pelidor::platform {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

std::vector<std::string> hiddenFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name[0] == '.') names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes `bytes` as the new version of `target`; 0 or the error of the step that failed.
int replaceWith(const fs::path& target, const std::string& bytes) {
  Replacement next;
  if (int err = beginReplacement(target, 0640, next)) return err;
  if (int err = writeFully(next.work.fd(), bytes.data(), bytes.size(), 0)) return err;
  return commitReplacement(next).error;
}

// Refused by the disk at each of its calls in turn, a replacement leaves the old file or the
// whole new one, and no work file; only a refused flush of the folder still counts as done.
TEST(ReplaceFile, ARefusalAtAnyStepLeavesTheOldFileOrTheNew) {
  TempDir dir;
  fs::path target = dir / "LIST.PLD";
  writeFileBytes(target, "old version");
  fileops::setFaultPlan("");
  ASSERT_EQ(replaceWith(target, "the new version"), 0);
  const auto calls = static_cast<int>(fileops::callCount());
  EXPECT_EQ(readFileBytes(target), "the new version");
  EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0640u & ~mask);  // the permissions the caller gave

  for (int k = 1; k <= calls; ++k) {
    SCOPED_TRACE("EIO at call " + std::to_string(k) + " of " + std::to_string(calls));
    writeFileBytes(target, "old version");
    fileops::setFaultPlan("eio:" + std::to_string(k));
    int err = replaceWith(target, "the new version");
    bool lastCall = k == calls;  // the flush of the folder, after the rename
    EXPECT_EQ(err, lastCall ? 0 : EIO);
    EXPECT_EQ(readFileBytes(target), lastCall ? "the new version" : "old version");
    EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
  }
  fileops::setFaultPlan("");
}

// A new file takes only a free name: whatever stands at it (a file, a link to nothing) stays,
// and the work file goes.
TEST(ReplaceFile, ANewFileNeverTakesANameInUse) {
  TempDir dir;
  auto commitNew = [&](const fs::path& target) {
    Replacement next;
    EXPECT_EQ(beginReplacement(target, 0640, next), 0);
    EXPECT_EQ(writeFully(next.work.fd(), "new", 3, 0), 0);
    return commitReplacement(next, CommitTo::newNameOnly);
  };
  ReplaceFailure done = commitNew(dir / "NEW.PLD");
  EXPECT_FALSE(done);
  EXPECT_EQ(readFileBytes(dir / "NEW.PLD"), "new");

  writeFileBytes(dir / "TAKEN.PLD", "someone else's");
  fs::create_symlink(dir / "nowhere", dir / "LINK.PLD");
  for (const char* name : {"NEW.PLD", "TAKEN.PLD", "LINK.PLD"}) {
    SCOPED_TRACE(name);
    std::string before = fs::is_symlink(dir / name) ? "" : readFileBytes(dir / name);
    ReplaceFailure failed = commitNew(dir / name);
    EXPECT_EQ(failed.error, EEXIST);
    EXPECT_TRUE(failed.renaming);
    if (!before.empty()) {
      EXPECT_EQ(readFileBytes(dir / name), before);
    }
    EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
  }
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.PLD"));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// A work file whose process is gone is removed; those of running processes (this one
// included), those of other files and names that only look alike stay.
TEST(ReplaceFile, RemovesOnlyTheWorkFilesOfKilledRuns) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  TempDir dir;
  fs::path target = dir / "LIST.PLD";
  writeFileBytes(target, "list");
  fs::path stale = workFilePath(target, gone, 3);
  EXPECT_EQ(stale.filename(), ".LIST.PLD.pelidor-" + std::to_string(gone) + "-3");
  const std::vector<fs::path> kept = {
      workFilePath(target, ::getppid(), 0),
      workFilePath(target, ::getpid(), 0),
      workFilePath(dir / "OTHER.PLD", gone, 0),
      dir / (".LIST.PLD.pelidor-" + std::to_string(gone)),
      dir / (".LIST.PLD.pelidor-" + std::to_string(gone) + "-1.old"),
      dir / ".LIST.PLD.pelidor-notes",
  };
  writeFileBytes(stale, "half a list");
  for (const fs::path& f : kept) writeFileBytes(f, "kept");

  removeStaleWorkFiles(target);
  EXPECT_FALSE(fs::exists(stale));
  for (const fs::path& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_EQ(readFileBytes(target), "list");

  // A replacement clears them first.
  writeFileBytes(stale, "half a list");
  ASSERT_EQ(replaceWith(target, "new list"), 0);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(readFileBytes(target), "new list");
}

// Links planted at the names the next work files will take are never followed: the work file
// takes a free name past them, and nothing is created where they point.
TEST(ReplaceFile, AWorkFileIsNeverCreatedThroughAPlantedLink) {
  TempDir dir;
  fs::path target = dir / "LIST.PLD";
  writeFileBytes(target, "list");
  unsigned next = 0;
  {
    Replacement probe;  // learns the serial the next work file of this process gets
    ASSERT_EQ(beginReplacement(target, 0640, probe), 0);
    std::string name = probe.work.path().filename().string();
    next = static_cast<unsigned>(std::stoul(name.substr(name.rfind('-') + 1))) + 1;
  }
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directory(elsewhere);
  for (unsigned n = next; n < next + 5; ++n) {
    fs::create_symlink(elsewhere / std::to_string(n), workFilePath(target, ::getpid(), n));
  }
  fs::create_symlink("/nonexistent/x", workFilePath(target, ::getpid(), next + 5));
  ASSERT_EQ(replaceWith(target, "new list"), 0);
  EXPECT_EQ(readFileBytes(target), "new list");
  EXPECT_TRUE(fs::is_empty(elsewhere));
  for (unsigned n = next; n <= next + 5; ++n) {
    EXPECT_TRUE(fs::is_symlink(workFilePath(target, ::getpid(), n))) << n;
  }
}

}  // namespace
}  // namespace pelidor::platform
