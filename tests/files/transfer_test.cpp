// SPDX-License-Identifier: GPL-3.0-or-later
// What COPY and MERGE write: the bytes of the target file.
#include "files/transfer.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>

#include "files/files_support.h"
#include "platform/keys.h"
#include "support/fault_plan.h"

namespace pelidor::files {
namespace {

namespace fs = std::filesystem;
using test::sampleList;
using testing::readFileBytes;
using testing::TestProgram;
using testing::writeFileBytes;

std::string recordsOf(const std::string& bytes, int first, int last) {
  return bytes.substr(static_cast<std::size_t>(first - 1) * 128,
                      static_cast<std::size_t>(last - first + 1) * 128);
}

std::size_t filesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct TransferTest : ::testing::Test {
  TestProgram t;
  testing::TempDir driveB;
  void SetUp() override { t.mapDrive('B', driveB.path()); }
  TransferResult transfer(FileOperation op, const std::string& source, const std::string& target) {
    TransferResult result = TransferResult::notDone;
    EXPECT_EQ(t.run([&](shell::Program& p) { result = transferRecords(p, op, source, target); }),
              -1);
    return result;
  }
};

TEST_F(TransferTest, CopyWritesTheHeaderAndEveryRecordDeletedOnesIncluded) {
  std::string source = sampleList(25, "SPRING MAILING");  // lastRecord 26, five deleted
  // Records beyond lastRecord (left by a sort) are not part of the list and are not copied.
  writeFileBytes(t.driveA() / "OLD.PLD", source + sampleList(1));
  EXPECT_EQ(transfer(FileOperation::copy, "A:OLD.PLD", "B:NEW.PLD"), TransferResult::done);
  EXPECT_EQ(readFileBytes(driveB / "NEW.PLD"), source);
  EXPECT_EQ(filesIn(driveB.path()), 1u);  // no work file left beside it
  EXPECT_TRUE(t.shows(20, 37, "COPYING"));
  EXPECT_EQ(t.fg(20, 37), t.program().colours.accent + 16);
}

// A source whose header counts far past its end is copied as the records it holds, never
// padded out to the count; a merge takes only those records too.
TEST_F(TransferTest, ADamagedCountMovesOnlyTheRecordsPresent) {
  std::string source = sampleList(3);
  pelidor::testing::setLastRecord(source, 22615);
  writeFileBytes(t.driveA() / "OLD.PLD", source);
  EXPECT_EQ(transfer(FileOperation::copy, "A:OLD.PLD", "B:NEW.PLD"), TransferResult::done);
  EXPECT_EQ(readFileBytes(driveB / "NEW.PLD"), source);

  std::string target = sampleList(2);
  writeFileBytes(driveB / "TWO.PLD", target);
  EXPECT_EQ(transfer(FileOperation::merge, "A:OLD.PLD", "B:TWO.PLD"), TransferResult::done);
  std::string merged = readFileBytes(driveB / "TWO.PLD");
  ASSERT_EQ(merged.size(), 6u * 128);
  EXPECT_EQ(merged[0], 6);
  EXPECT_EQ(recordsOf(merged, 4, 6), recordsOf(source, 2, 4));
}

TEST_F(TransferTest, CopyOntoALongerListKeepsItsTailBeyondTheNewLastRecord) {
  std::string source = sampleList(4);
  std::string longer = sampleList(9, "OLD LONGER LIST", "LONG") + std::string(50, 'Z');
  writeFileBytes(t.driveA() / "OLD.PLD", source);
  writeFileBytes(driveB / "backup.pld", longer);  // found whatever the case of its name
  EXPECT_EQ(transfer(FileOperation::copy, "A:OLD.PLD", "B:BACKUP.PLD"), TransferResult::done);
  std::string now = readFileBytes(driveB / "backup.pld");
  EXPECT_EQ(now.size(), longer.size());
  EXPECT_EQ(now.substr(0, source.size()), source);
  EXPECT_EQ(now.substr(source.size()), longer.substr(source.size()));
  EXPECT_EQ(filesIn(driveB.path()), 1u);
}

TEST_F(TransferTest, MergeAppendsAfterTheTargetsLastEntry) {
  std::string source = sampleList(5, "SOURCE", "SRC");        // lastRecord 6
  std::string target = sampleList(10, "TARGET LIST", "TGT");  // lastRecord 11
  // Bytes of the reserved field no reader looks at: a merge keeps them as they are.
  target.replace(84, 32, std::string(32, 'R'));
  writeFileBytes(t.driveA() / "SRC.PLD", source);
  writeFileBytes(driveB / "TGT.PLD", target);
  EXPECT_EQ(transfer(FileOperation::merge, "A:SRC.PLD", "B:TGT.PLD"), TransferResult::done);

  std::string merged = readFileBytes(driveB / "TGT.PLD");
  ASSERT_EQ(merged.size(), 16u * 128);
  EXPECT_EQ(recordsOf(merged, 2, 11), recordsOf(target, 2, 11));
  EXPECT_EQ(recordsOf(merged, 12, 16), recordsOf(source, 2, 6));
  std::string header = recordsOf(merged, 1, 1);
  EXPECT_EQ(header.substr(0, 3), std::string("\x10\x00 ", 3));  // lastRecord 16
  EXPECT_EQ(header.substr(3, 16), std::string(1, '\0') + std::string(15, ' '));
  EXPECT_EQ(header.substr(19, 10), "03-05-1990");
  EXPECT_EQ(header.substr(29, 87), target.substr(29, 87));  // description and reserved
  EXPECT_EQ(header.substr(116, 12), "PELIDOR 3.21");
  EXPECT_EQ(recordsOf(readFileBytes(t.driveA() / "SRC.PLD"), 1, 6), source);
  EXPECT_TRUE(t.shows(20, 37, "MERGING"));
}

TEST_F(TransferTest, MergingAnEmptyListStillMarksTheTargetUnsortedAndDated) {
  writeFileBytes(t.driveA() / "NONE.PLD", sampleList(0));
  std::string target = sampleList(3, "TARGET LIST");
  writeFileBytes(driveB / "TGT.PLD", target);
  EXPECT_EQ(transfer(FileOperation::merge, "A:NONE.PLD", "B:TGT.PLD"), TransferResult::done);
  std::string merged = readFileBytes(driveB / "TGT.PLD");
  ASSERT_EQ(merged.size(), target.size());
  EXPECT_EQ(merged.substr(0, 3), target.substr(0, 3));
  EXPECT_EQ(merged.substr(3, 16), std::string(1, '\0') + std::string(15, ' '));
  EXPECT_EQ(merged.substr(19, 10), "03-05-1990");
  EXPECT_EQ(merged.substr(128), target.substr(128));
}

// A copy over a list keeps the target's mode exactly, whatever the umask: a private list
// stays private, a shared one shared.
TEST_F(TransferTest, ACopyOverAListKeepsItsMode) {
  writeFileBytes(t.driveA() / "OLD.PLD", sampleList(3));
  for (mode_t mode : {0600, 0666}) {
    SCOPED_TRACE(mode);
    writeFileBytes(driveB / "NEW.PLD", sampleList(5));
    ASSERT_EQ(::chmod((driveB / "NEW.PLD").c_str(), mode), 0);
    mode_t mask = ::umask(022);
    TransferResult result = transfer(FileOperation::copy, "A:OLD.PLD", "B:NEW.PLD");
    ::umask(mask);
    EXPECT_EQ(result, TransferResult::done);
    struct stat st {};
    ASSERT_EQ(::stat((driveB / "NEW.PLD").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

// A target gone before the merge starts is made whole beside its name, never written in pieces:
// the source's entries under a new header, and no work file left.
TEST_F(TransferTest, MergeIntoAMissingListMakesItWhole) {
  std::string source = sampleList(4, "SOURCE LIST");
  writeFileBytes(t.driveA() / "OLD.PLD", source);
  EXPECT_EQ(transfer(FileOperation::merge, "A:OLD.PLD", "B:NEW.PLD"), TransferResult::done);
  std::string merged = readFileBytes(driveB / "NEW.PLD");
  EXPECT_EQ(merged.substr(0, 3), source.substr(0, 3));
  EXPECT_EQ(merged.substr(3, 16), std::string(1, '\0') + std::string(15, ' '));
  EXPECT_EQ(merged.substr(19, 10), "03-05-1990");
  EXPECT_EQ(merged.substr(128), source.substr(128));
  EXPECT_EQ(filesIn(driveB.path()), 1u);
}

// The list another program makes under the new target's name while a copy is written.
fs::path theirList;
int makesTheirList() {
  if (!fs::exists(theirList)) writeFileBytes(theirList, "THEIR LIST");
  return 0;
}

// A new target whose name another program takes while the copy is written is theirs: it stays
// as they made it, the copy says so on row 20 and goes back to the menu, and no work file stays.
TEST_F(TransferTest, ANewTargetMadeMeanwhileIsLeftToItsMaker) {
  writeFileBytes(t.driveA() / "OLD.PLD", sampleList(3));
  for (FileOperation op : {FileOperation::copy, FileOperation::merge}) {
    SCOPED_TRACE(std::string(operationWord(op)));
    theirList = driveB / "NEW.PLD";
    fs::remove(theirList);
    platform::fileops::setGate(makesTheirList);
    TransferResult result = transfer(op, "A:OLD.PLD", "B:NEW.PLD");
    platform::fileops::setGate(platform::fileops::faultPlanGate());
    EXPECT_EQ(result, TransferResult::aborted);
    EXPECT_TRUE(t.shows(20, 25, "FILE EXISTS.  " + std::string(operationWord(op)) + " ABORTED."));
    EXPECT_EQ(t.fg(20, 25), t.program().colours.alert);
    EXPECT_EQ(readFileBytes(theirList), "THEIR LIST");
    EXPECT_EQ(filesIn(driveB.path()), 1u);
  }
}

// A target list its user may not write (0444, in a folder the user may write) is never replaced
// by a copy: the write-protect message takes the key, Esc gives up, and the list is as it was.
TEST(TransferAsAUser, ACopyNeverReplacesAWriteProtectedList) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kUser = 1001;
  testing::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const std::string former = sampleList(2, "PROTECTED");
  writeFileBytes(dir / "OLD.PLD", sampleList(3));
  writeFileBytes(dir / "NEW.PLD", former);
  ASSERT_EQ(::chown(dir.path().c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chown((dir / "NEW.PLD").c_str(), kUser, kUser), 0);
  ASSERT_EQ(::chmod((dir / "NEW.PLD").c_str(), 0444), 0);
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kUser, kUser, kUser) != 0 ||
        ::setresuid(kUser, kUser, kUser) != 0) {
      ::_exit(100);
    }
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    int result = 0;
    {
      TestProgram t;
      t.mapDrive('B', dir.path());
      t.type(platform::keys::kEsc);
      TransferResult r = TransferResult::done;
      t.run([&](shell::Program& p) {
        r = transferRecords(p, FileOperation::copy, "B:OLD.PLD", "B:NEW.PLD");
      });
      // Only the write-protect message gives up with the not-done result: Esc was its key.
      result = r == TransferResult::notDone ? 0 : 1;
    }
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(readFileBytes(dir / "NEW.PLD"), former);
}

TEST_F(TransferTest, MergeNeverWritesOverAHeaderThatCountsNothing) {
  // A damaged count of 0 is taken as a list with no entries, as every reader takes it.
  std::string target = sampleList(0, "ZERO COUNT");
  target[0] = '\0';
  writeFileBytes(driveB / "TGT.PLD", target);
  writeFileBytes(t.driveA() / "SRC.PLD", sampleList(2));
  EXPECT_EQ(transfer(FileOperation::merge, "A:SRC.PLD", "B:TGT.PLD"), TransferResult::done);
  std::string merged = readFileBytes(driveB / "TGT.PLD");
  EXPECT_EQ(merged.substr(0, 3), std::string("\x03\x00 ", 3));
  EXPECT_EQ(merged.substr(29, 10), "ZERO COUNT");
  EXPECT_EQ(recordsOf(merged, 2, 3), recordsOf(sampleList(2), 2, 3));
}

TEST_F(TransferTest, MergeBeyondTheLargestCountMovesNothing) {
  std::string big = sampleList(20000);
  writeFileBytes(t.driveA() / "BIG.PLD", big);
  writeFileBytes(driveB / "TGT.PLD", big);
  EXPECT_EQ(transfer(FileOperation::merge, "A:BIG.PLD", "B:TGT.PLD"), TransferResult::notDone);
  EXPECT_TRUE(t.shows(19, 1, "Merged file would hold more than 32766 records."));
  EXPECT_EQ(readFileBytes(driveB / "TGT.PLD"), big);
}

}  // namespace
}  // namespace pelidor::files
