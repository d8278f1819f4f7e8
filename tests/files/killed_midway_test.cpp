// COPY and MERGE with the program killed just before each of its file-changing calls in turn
// (PELIDOR_FAULT=kill:K in a fresh copy of this test program): whatever the moment, the target
// holds either its former list or the finished result, never something in between.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "files/files_support.h"
#include "files/transfer.h"

namespace pelidor::files {
namespace {

namespace fs = std::filesystem;
using test::sampleList;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

// Runs the transfer named by PELIDOR_KILL_OP on drive A = PELIDOR_KILL_DIR. Only ever run by
// the tests below, in a child process.
TEST(KilledMidwayChild, DISABLED_Transfer) {
  const char* op = std::getenv("PELIDOR_KILL_OP");
  const char* dir = std::getenv("PELIDOR_KILL_DIR");
  ASSERT_TRUE(op && dir);
  testing::TestProgram t;
  t.mapDrive('A', dir);
  FileOperation operation = std::string(op) == "copy" ? FileOperation::copy : FileOperation::merge;
  TransferResult result = TransferResult::notDone;
  t.run(
      [&](shell::Program& p) { result = transferRecords(p, operation, "A:SRC.PLD", "A:TGT.PLD"); });
  EXPECT_EQ(result, TransferResult::done);
}

// Runs the child with the program killed before its k-th changing call. True when the child was
// killed, false when it finished first.
bool killedAt(int k, const char* op, const fs::path& dir) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::string fault = "kill:" + std::to_string(k);
    ::setenv("PELIDOR_FAULT", fault.c_str(), 1);
    ::setenv("PELIDOR_KILL_OP", op, 1);
    ::setenv("PELIDOR_KILL_DIR", dir.c_str(), 1);
    // The killed child cannot remove its own temporary folder: keep it inside the test's.
    ::setenv("TMPDIR", dir.c_str(), 1);
    ::execl("/proc/self/exe", "pelidor_tests", "--gtest_filter=KilledMidwayChild.*",
            "--gtest_also_run_disabled_tests", "--gtest_brief=1", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed at k = " << k;
  return false;
}

TEST(KilledMidway, CopyOntoAListLeavesTheFormerListOrTheCopy) {
  const std::string source = sampleList(4, "SOURCE", "SRC");
  const std::string former = sampleList(7, "FORMER", "TGT");
  const std::string copied = source + former.substr(source.size());
  int k = 1;
  for (; k < 100; ++k) {
    SCOPED_TRACE("killed before call " + std::to_string(k));
    TempDir dir;
    writeFileBytes(dir / "SRC.PLD", source);
    writeFileBytes(dir / "TGT.PLD", former);
    bool killed = killedAt(k, "copy", dir.path());
    std::string now = readFileBytes(dir / "TGT.PLD");
    EXPECT_TRUE(now == former || now == copied);
    EXPECT_EQ(readFileBytes(dir / "SRC.PLD"), source);
    if (!killed) {
      EXPECT_EQ(now, copied);
      break;
    }
  }
  EXPECT_GT(k, 5);  // the copy was interrupted at several points before it finished
}

TEST(KilledMidway, MergeLeavesTheFormerEntriesCountedOrTheWholeMerge) {
  const std::string source = sampleList(4, "SOURCE", "SRC");  // lastRecord 5
  const std::string former = sampleList(6, "FORMER", "TGT");  // lastRecord 7
  int k = 1;
  for (; k < 100; ++k) {
    SCOPED_TRACE("killed before call " + std::to_string(k));
    TempDir dir;
    writeFileBytes(dir / "SRC.PLD", source);
    writeFileBytes(dir / "TGT.PLD", former);
    bool killed = killedAt(k, "merge", dir.path());
    std::string now = readFileBytes(dir / "TGT.PLD");
    ASSERT_GE(now.size(), former.size());
    EXPECT_EQ(now.substr(128, former.size() - 128), former.substr(128));  // former entries
    int count = static_cast<unsigned char>(now[0]) | static_cast<unsigned char>(now[1]) << 8;
    if (count == 7) {
      EXPECT_EQ(now.substr(0, 128), former.substr(0, 128));
    } else {
      EXPECT_EQ(count, 11);
      ASSERT_GE(now.size(), 11u * 128);
      EXPECT_EQ(now.substr(7 * 128, 4 * 128), source.substr(128));  // all of them, in order
    }
    if (!killed) {
      EXPECT_EQ(count, 11);
      break;
    }
  }
  EXPECT_GT(k, 5);
}

}  // namespace
}  // namespace pelidor::files
