// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a list through its one door: the list keeps its links, mode, owner and group, a list
// that may not be written is refused, and a replacement written over the list itself that a
// killed run left unfinished is finished by the next open.
#include "datafile/list_replacement.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/file_ops.h"
#include "support/fault_plan.h"
#include "support/test_program.h"

namespace pelidor::datafile {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

constexpr uid_t kOwner = 1002;   // the list's owner
constexpr uid_t kMember = 1001;  // another member of the list's group
constexpr gid_t kGroup = 1000;

// Runs `body` in a child process as the user `uid` of the group `gid` alone; its result, or -1.
int asUser(uid_t uid, gid_t gid, const std::function<int()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0) {
      ::_exit(100);
    }
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Replaces the list at `path` by `bytes` through the door: 0 or the error that stopped it.
int replaceList(const fs::path& path, const std::string& bytes) {
  ListReplacement next;
  if (int err = next.begin(path)) return err;
  if (int err = platform::writeFully(next.work().fd(), bytes.data(), bytes.size(), 0)) return err;
  ListLock lock;
  return next.commit(lock).error;
}

struct stat statOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

std::size_t hiddenFiles(const fs::path& folder) {
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    n += entry.path().filename().string()[0] == '.';
  }
  return n;
}

enum class Reached { directly, bySymlink, byHardLink };

// Whoever replaces it and by whatever name, the list is one file with its new contents, and
// keeps its mode, owner, group and names.
TEST(ListReplacement, TheListKeepsItsLinksModeOwnerAndGroup) {
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    gid_t group;
    Reached reached;
    uid_t runAs;  // 0: this process, as root
  };
  const Case cases[] = {
      {"a 0666 list, whatever the umask", 0666, 0, 0, Reached::directly, 0},
      {"a 0600 list", 0600, 0, 0, Reached::directly, 0},
      {"another user's list, replaced by root", 0640, kOwner, kOwner, Reached::directly, 0},
      {"a list reached by a symbolic link", 0644, 0, 0, Reached::bySymlink, 0},
      {"a list with a second name", 0644, 0, 0, Reached::byHardLink, 0},
      {"another member's list in a shared group folder", 0660, kOwner, kGroup, Reached::directly,
       kMember},
      {"a list of the user's own, linked", 0600, kMember, kGroup, Reached::bySymlink, kMember},
  };
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up other users' lists";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::path folder = dir / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), 0, kGroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::path list = folder / "LIST.PLD";
    writeFileBytes(list, "the old version of the list");
    ASSERT_EQ(::chown(list.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(list.c_str(), c.mode), 0);
    const ino_t inode = statOf(list).st_ino;
    fs::path name = list;
    if (c.reached == Reached::bySymlink) {
      name = folder / "LINK.PLD";
      fs::create_symlink("LIST.PLD", name);
    } else if (c.reached == Reached::byHardLink) {
      name = folder / "OTHER.PLD";
      fs::create_hard_link(list, name);
    }
    const std::string bytes = "the new version, longer than the old one";
    mode_t mask = ::umask(022);
    int err = c.runAs == 0 ? replaceList(name, bytes)
                           : asUser(c.runAs, kGroup, [&] { return replaceList(name, bytes); });
    ::umask(mask);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(readFileBytes(list), bytes);
    struct stat st = statOf(list);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.group);
    if (c.reached == Reached::bySymlink) {
      EXPECT_TRUE(fs::is_symlink(name));
    }
    if (c.reached == Reached::byHardLink) {
      EXPECT_EQ(statOf(name).st_ino, st.st_ino);
      EXPECT_EQ(st.st_nlink, 2u);
    }
    // Only this process's own list, or one root may give away, is a new file.
    bool newFile = c.reached != Reached::byHardLink && (c.runAs == 0 || c.owner == c.runAs);
    EXPECT_EQ(st.st_ino != inode, newFile);
    EXPECT_EQ(hiddenFiles(folder), 0u);  // neither a work file nor a journal is left
  }
}

// A list that cannot be replaced is refused before anything is written, and stays as it was.
TEST(ListReplacement, AListThatCannotBeReplacedIsLeftAsItWas) {
  struct Case {
    const char* what;
    mode_t listMode;
    mode_t folderMode;
    const char* plan;  // faults of the disk
    int error;
  };
  const Case cases[] = {
      {"a write-protected list", 0444, 0755, "", EACCES},
      {"a folder the user may not write", 0644, 0555, "", EACCES},
      {"a full disk", 0644, 0755, "enospc:2", ENOSPC},  // the first write
  };
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::path folder = dir / "lists";
    fs::create_directory(folder);
    fs::path list = folder / "LIST.PLD";
    writeFileBytes(list, "the list as it was");
    ASSERT_EQ(::chown(folder.c_str(), kMember, kGroup), 0);
    ASSERT_EQ(::chown(list.c_str(), kMember, kGroup), 0);
    ASSERT_EQ(::chmod(list.c_str(), c.listMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    int err = asUser(kMember, kGroup, [&] {
      platform::fileops::setFaultPlan(c.plan);
      return replaceList(list, "a new version that must not arrive");
    });
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(readFileBytes(list), "the list as it was");
    EXPECT_EQ(statOf(list).st_mode & 07777, c.listMode);
    EXPECT_EQ(hiddenFiles(folder), 0u);
  }
}

// A run killed while it wrote a new version over the list leaves the list part old, part new,
// and the journal beside it: the next lock on the list finishes the copy and clears the journal.
TEST(ListReplacement, TheNextOpenFinishesAReplacementOverTheList) {
  TempDir dir;
  fs::path list = dir / "LIST.PLD";
  const std::string whole = "the new version as a whole, as the journal holds it";
  writeFileBytes(list, whole.substr(0, 10) + "and the rest of the old list, longer still");
  struct stat st = statOf(list);
  writeFileBytes(platform::journalPath(list, st.st_dev, st.st_ino), whole);
  platform::DiskFile file;
  ASSERT_FALSE(platform::openRandomPath(list, file, false));
  ListLock lock;
  EXPECT_EQ(lockOpenList(file.fd(), list, lock), LockTry::held);
  EXPECT_EQ(readFileBytes(list), whole);
  EXPECT_EQ(statOf(list).st_ino, st.st_ino);
  EXPECT_EQ(hiddenFiles(dir.path()), 0u);
}

}  // namespace
}  // namespace pelidor::datafile
