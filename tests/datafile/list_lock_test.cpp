// SPDX-License-Identifier: GPL-3.0-or-later
// The lock on a list against other programs, with a real second process holding it.
#include "datafile/list_lock.h"

#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "datafile/list_file.h"
#include "datafile/other_program.h"
#include "datafile/write_protect.h"
#include "sort/replace_records.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"
#include "tools/import_list.h"

namespace pelidor::datafile {
namespace {

using pelidor::testing::fileNamesIn;

namespace fs = std::filesystem;
using testing::OtherProgram;
using testing::TestProgram;

std::string listOf(int entries, const std::string& name = "SMITH!ANN") {
  std::vector<std::string> records;
  for (int i = 1; i <= entries; ++i) {
    testing::FixtureEntry e;
    e.name = name + std::to_string(i);
    e.city = "BOSTON";
    records.push_back(testing::entryBytes(e));
  }
  return testing::pldFile(testing::FixtureHeader{}, records);
}

const std::string kOneRow =
    "Kind,Name,Organization,Street,City,State,Postal code,Telephone,ID code\r\n"
    "business,ZEBULON,,,,,,,\r\n";

ino_t inodeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(ListLock, AListHeldByAnotherProgramIsRefusedUntilItLeaves) {
  TestProgram t;
  const platform::Drives& drives = t.program().platform.drives;
  testing::writeFileBytes(t.driveA() / "clients.pld", listOf(2));  // any case on the disk
  testing::writeFileBytes(t.driveA() / "FRIENDS.PLD", listOf(1));

  OtherProgram other(drives, "A:CLIENTS.PLD");
  ASSERT_TRUE(other.holds());
  ListLock mine;
  ASSERT_FALSE(lockList(drives, "A:CLIENTS.PLD", mine));
  EXPECT_TRUE(mine.inUse());
  EXPECT_FALSE(mine.held());
  ListLock friends;  // another list is free all the while
  ASSERT_FALSE(lockList(drives, "A:FRIENDS.PLD", friends));
  EXPECT_TRUE(friends.held());
  ListLock missing;  // a list that does not exist is nobody's, and is not made
  ASSERT_FALSE(lockList(drives, "A:GONE.PLD", missing));
  EXPECT_FALSE(missing.held() || missing.inUse());

  other.leave();
  ASSERT_FALSE(lockList(drives, "A:CLIENTS.PLD", mine));
  EXPECT_TRUE(mine.held());
  EXPECT_FALSE(mine.inUse());
  EXPECT_EQ(OtherProgram(drives, "A:CLIENTS.PLD").state(), 'U');
  mine.release();
  EXPECT_EQ(OtherProgram(drives, "A:CLIENTS.PLD").state(), 'H');
  EXPECT_EQ(fileNamesIn(t.driveA().path()),
            (std::vector<std::string>{"FRIENDS.PLD", "clients.pld"}));
}

char seenByOther = '?';

// The sort puts its new version in place by renaming it over the list; the other program must
// find the list held after that as before.
TEST(ListLock, TheHoldOutlastsANewVersionRenamedOverTheList) {
  TestProgram t;
  testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", listOf(3));
  ino_t before = inodeOf(t.driveA() / "CLIENTS.PLD");
  t.program().selectedFile = "A:CLIENTS.PLD";
  seenByOther = '?';
  bool ran = false;
  EXPECT_EQ(t.run([&](shell::Program& p) {
    ran = withSelectedFile(p, [](shell::Program& q) {
      ListFile& file = openFile(q);
      std::vector<unsigned char> buffer(record::kRecordSize);
      ASSERT_FALSE(sort::replaceRecords(
          file, file.lastRecord,
          [&](int first, int count, unsigned char* out) {
            for (int i = 0; i < count; ++i) {
              ASSERT_FALSE(tryReadRecord(file, first + i));
              std::copy(file.buffer.begin(), file.buffer.end(), out + i * record::kRecordSize);
            }
          },
          buffer));
      seenByOther = OtherProgram(q.platform.drives, "A:CLIENTS.PLD").state();
    });
  }),
            -1);
  EXPECT_TRUE(ran);
  EXPECT_NE(inodeOf(t.driveA() / "CLIENTS.PLD"), before);  // a new file stands at the name
  EXPECT_EQ(seenByOther, 'U');
  EXPECT_EQ(OtherProgram(t.program().platform.drives, "A:CLIENTS.PLD").state(), 'H');
}

// What the holder's record command does and sees: the other name is tried by another program
// and by an import, then the holder adds a record.
struct AliasRun {
  std::string other;
  fs::path csv, otherPath;
  char seen = '?';
  int importStatus = -1;
} aliasRun;

void holdAndAdd(shell::Program& q) {
  aliasRun.seen = OtherProgram(q.platform.drives, aliasRun.other).state();
  aliasRun.importStatus =
      tools::importCommand({aliasRun.csv.string(), aliasRun.otherPath.string()});
  ListFile& file = openFile(q);
  readRecord(q, file, 2);
  writeRecord(q, file, file.lastRecord + 1);
  readRecord(q, file, 1);
  record::putLastRecord(file.buffer, file.lastRecord + 1);
  writeRecord(q, file, 1);
}

// Every name that reaches the list meets the same lock: a program holding it by one name keeps
// out a program and an import coming by the other, and no record of either side is lost.
TEST(ListLock, EveryNameOfAListMeetsTheSameLock) {
  struct Alias {
    const char* what;
    std::function<void(TestProgram&)> make;  // makes B:ALIAS.PLD or A:ALIAS.PLD
    const char* aliasName;
  };
  const Alias aliases[] = {
      {"symbolic link",
       [](TestProgram& t) { fs::create_symlink("CLIENTS.PLD", t.driveA() / "ALIAS.PLD"); },
       "A:ALIAS.PLD"},
      {"hard link",
       [](TestProgram& t) {
         fs::create_hard_link(t.driveA() / "CLIENTS.PLD", t.driveA() / "ALIAS.PLD");
       },
       "A:ALIAS.PLD"},
      {"second drive letter", [](TestProgram& t) { t.mapDrive('B', t.driveA().path()); },
       "B:CLIENTS.PLD"},
      {"linked folder",
       [](TestProgram& t) {
         fs::path link = t.driveA().path().string() + "-link";
         fs::create_directory_symlink(t.driveA().path(), link);
         t.mapDrive('B', link);
       },
       "B:CLIENTS.PLD"},
  };
  for (const Alias& alias : aliases) {
    for (bool holderUsesAlias : {false, true}) {
      SCOPED_TRACE(std::string(alias.what) +
                   (holderUsesAlias ? ", held by it" : ", held by the list's own name"));
      TestProgram t;
      const std::string before = listOf(2, "HOLDER");
      testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", before);
      alias.make(t);
      const platform::Drives& drives = t.program().platform.drives;
      std::string held = holderUsesAlias ? alias.aliasName : "A:CLIENTS.PLD";
      std::string other = holderUsesAlias ? "A:CLIENTS.PLD" : alias.aliasName;

      // The full-screen program in a record command holds the list by one name; another
      // program and an import come by the other.
      t.program().selectedFile = held;
      aliasRun = AliasRun{};
      aliasRun.other = other;
      aliasRun.otherPath =
          fs::path(drives.folders[static_cast<std::size_t>(other[0] - 'A')]) / other.substr(2);
      const fs::path csv = t.driveA().path().string() + ".csv";
      aliasRun.csv = csv;
      testing::writeFileBytes(csv, kOneRow);
      bool ran = false;
      EXPECT_EQ(t.run([&](shell::Program& p) { ran = withSelectedFile(p, holdAndAdd); }), -1);
      fs::remove(csv);
      EXPECT_TRUE(ran);
      EXPECT_EQ(aliasRun.seen, 'U');
      EXPECT_EQ(aliasRun.importStatus, 1);
      std::string after = testing::readFileBytes(t.driveA() / "CLIENTS.PLD");
      ASSERT_EQ(after.size(), 4u * record::kRecordSize);
      EXPECT_EQ(after.substr(128, 256), before.substr(128, 256));
      EXPECT_EQ(after.substr(384), before.substr(128, 128));
      EXPECT_EQ(after.find("ZEBULON"), std::string::npos);
      EXPECT_EQ(OtherProgram(drives, other).state(), 'H');
      fs::remove(t.driveA().path().string() + "-link");  // the linked folder, when made
    }
  }
}

// A selected list that something else has replaced by the time a command starts (a pipe, a
// link to nothing) runs no command and leaves nothing selected; the program goes on.
bool commandRan = false;

TEST(ListLock, ASelectedNameThatIsNoLongerAFileRunsNothing) {
  for (bool pipe : {true, false}) {
    TestProgram t;
    const fs::path at = t.driveA() / "CLIENTS.PLD";
    if (pipe) {
      ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
    } else {
      fs::create_symlink("/nonexistent/CLIENTS.PLD", at);
    }
    t.program().selectedFile = "A:CLIENTS.PLD";
    bool ran = false, went = false;
    EXPECT_EQ(t.run([&](shell::Program& p) {
      went = withSelectedFile(p, [](shell::Program&) { commandRan = true; });
      ran = true;
    }),
              -1);
    EXPECT_TRUE(ran && went);
    EXPECT_FALSE(commandRan);
    EXPECT_EQ(t.program().selectedFile, "");
    EXPECT_EQ(fileNamesIn(t.driveA().path()), std::vector<std::string>{"CLIENTS.PLD"});
  }
}

int entriesSeen = -1;

// A write-protected disk still lets a command read its lists, and nothing is made on it.
TEST(ListLock, AWriteProtectedDiskStillReads) {
  TestProgram t;
  testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", listOf(4));
  testing::WriteProtect protect(t.driveA().path());
  if (!protect.active()) GTEST_SKIP() << "cannot write-protect a folder here";

  ListLock lock;
  EXPECT_FALSE(lockList(t.program().platform.drives, "A:CLIENTS.PLD", lock));
  EXPECT_FALSE(lock.inUse());
  t.program().selectedFile = "A:CLIENTS.PLD";
  entriesSeen = -1;
  bool ran = false;
  lock.release();
  EXPECT_EQ(t.run([&](shell::Program& p) {
    ran = withSelectedFile(p, [](shell::Program& q) { entriesSeen = openFile(q).lastRecord - 1; });
  }),
            -1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(entriesSeen, 4);
  EXPECT_EQ(fileNamesIn(t.driveA().path()), std::vector<std::string>{"CLIENTS.PLD"});
}

// The hidden lock file an earlier version kept beside a list goes when the list is next used,
// unless a program of that version still holds it; a link planted at that name is not followed.
TEST(ListLock, AnEarlierVersionsLockFileIsCleared) {
  TestProgram t;
  const platform::Drives& drives = t.program().platform.drives;
  testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", listOf(1));
  const fs::path former = t.driveA() / ".CLIENTS.PLD.lock";

  testing::writeFileBytes(former, "");
  {
    int fd = ::open(former.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // an earlier program holds the list
    ListLock lock;
    ASSERT_FALSE(lockList(drives, "A:CLIENTS.PLD", lock));
    EXPECT_TRUE(lock.inUse());
    EXPECT_TRUE(fs::exists(former));
    ::close(fd);
  }
  {
    ListLock lock;
    ASSERT_FALSE(lockList(drives, "a:clients.pld", lock));
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(fs::exists(former));
  }

  const fs::path elsewhere = t.driveA().path().string() + "-planted";
  fs::create_symlink(elsewhere, former);
  ListLock lock;
  ASSERT_FALSE(lockList(drives, "A:CLIENTS.PLD", lock));
  EXPECT_TRUE(lock.held());
  EXPECT_FALSE(fs::exists(elsewhere));
}

// A folder with room for one more file takes a new list: nothing else is made for it.
TEST(ListLock, AFolderWithOneFreeInodeTakesANewList) {
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    TestProgram t;
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", t.driveA().path().c_str(), "tmpfs", 0, "nr_inodes=2") != 0) {
      ::_exit(77);
    }
    t.program().selectedFile = "A:NEW.PLD";
    bool ran = false;
    t.run([&](shell::Program& p) {
      ran = withSelectedFile(p, [](shell::Program& q) {
        ListFile& file = openFile(q);
        file.buffer.fill('A');
        writeRecord(q, file, 2);
        record::putLastRecord(file.buffer, 2);
        writeRecord(q, file, 1);
      });
    });
    bool whole = ran && testing::readFileBytes(t.driveA() / "NEW.PLD").size() == 256 &&
                 fileNamesIn(t.driveA().path()) == std::vector<std::string>{"NEW.PLD"};
    ::umount(t.driveA().path().c_str());
    ::_exit(whole ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot mount a small tmpfs here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace pelidor::datafile
