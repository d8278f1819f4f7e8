// The lock on a list against other programs, with a real second process holding it.
#include "datafile/list_lock.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "datafile/list_file.h"
#include "datafile/other_program.h"
#include "datafile/write_protect.h"
#include "sort/replace_records.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::datafile {
namespace {

namespace fs = std::filesystem;
using testing::OtherProgram;
using testing::TestProgram;

std::string listOf(int entries) {
  std::vector<std::string> records;
  for (int i = 1; i <= entries; ++i) {
    testing::FixtureEntry e;
    e.name = "SMITH!ANN" + std::to_string(i);
    e.city = "BOSTON";
    records.push_back(testing::entryBytes(e));
  }
  return testing::pldFile(testing::FixtureHeader{}, records);
}

ino_t inodeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(ListLock, AListHeldByAnotherProgramIsRefusedUntilItLeaves) {
  TestProgram t;
  const platform::Drives& drives = t.program().platform.drives;
  testing::writeFileBytes(t.driveA() / "clients.pld", listOf(2));  // any case on the disk

  OtherProgram other(drives, "A:CLIENTS.PLD");
  ASSERT_TRUE(other.holds());
  ListLock mine;
  ASSERT_FALSE(lockList(drives, "A:CLIENTS.PLD", mine));
  EXPECT_TRUE(mine.inUse());
  EXPECT_FALSE(mine.held());
  ListLock friends;  // another list is free all the while
  ASSERT_FALSE(lockList(drives, "A:FRIENDS.PLD", friends));
  EXPECT_TRUE(friends.held());

  other.leave();
  ASSERT_FALSE(lockList(drives, "A:CLIENTS.PLD", mine));
  EXPECT_TRUE(mine.held());
  EXPECT_FALSE(mine.inUse());
  EXPECT_EQ(OtherProgram(drives, "A:CLIENTS.PLD").state(), 'U');
  mine.release();
  EXPECT_EQ(OtherProgram(drives, "A:CLIENTS.PLD").state(), 'H');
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
      std::vector<unsigned char> buffer(kRecordSize);
      ASSERT_FALSE(sort::replaceRecords(
          file, file.lastRecord,
          [&](int first, int count, unsigned char* out) {
            for (int i = 0; i < count; ++i) {
              ASSERT_FALSE(tryReadRecord(file, first + i));
              std::copy(file.buffer.begin(), file.buffer.end(), out + i * kRecordSize);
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

int entriesSeen = -1;

// A disk that takes no lock file still lets a command read its lists; a lock file made before
// the disk was protected still locks.
TEST(ListLock, AWriteProtectedDiskStillReads) {
  TestProgram t;
  const platform::Drives& drives = t.program().platform.drives;
  testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", listOf(4));
  testing::writeFileBytes(t.driveA() / "FRIENDS.PLD", listOf(1));
  { OtherProgram makesTheLockFile(drives, "A:FRIENDS.PLD"); }
  testing::WriteProtect protect(t.driveA().path());
  if (!protect.active()) GTEST_SKIP() << "cannot write-protect a folder here";

  ListLock lock;
  EXPECT_FALSE(lockList(drives, "A:CLIENTS.PLD", lock));
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(lock.inUse());
  EXPECT_FALSE(fs::exists(t.driveA() / ".CLIENTS.PLD.lock"));

  t.program().selectedFile = "A:CLIENTS.PLD";
  entriesSeen = -1;
  bool ran = false;
  EXPECT_EQ(t.run([&](shell::Program& p) {
    ran = withSelectedFile(p, [](shell::Program& q) { entriesSeen = openFile(q).lastRecord - 1; });
  }),
            -1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(entriesSeen, 4);

  OtherProgram other(drives, "A:FRIENDS.PLD");
  EXPECT_TRUE(other.holds());
  EXPECT_FALSE(lockList(drives, "A:FRIENDS.PLD", lock));
  EXPECT_TRUE(lock.inUse());
}

// What stays behind once a list is gone is no list: the drive listing does not show it.
TEST(ListLock, TheLockFileIsNotListed) {
  TestProgram t;
  const platform::Drives& drives = t.program().platform.drives;
  {
    ListLock lock;
    ASSERT_FALSE(lockList(drives, "A:GONE.PLD", lock));
    ASSERT_TRUE(lock.held());
  }
  EXPECT_TRUE(fs::exists(t.driveA() / ".GONE.PLD.lock"));
  platform::Console con;
  EXPECT_EQ(platform::listFiles(con, drives, "A:*.PLD").number, platform::condition::fileNotFound);
}

}  // namespace
}  // namespace pelidor::datafile
