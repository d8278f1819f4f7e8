// SPDX-License-Identifier: GPL-3.0-or-later
// MANAGE FILES on real failing disks: a read-only mount for a write-protected disk, a 64 KB
// tmpfs for a disk that fills up, a tmpfs without free inodes for a full directory. Each test
// mounts in a child process of its own; a machine that refuses the mounts skips them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "files/files_support.h"
#include "platform/keys.h"

namespace pelidor::files {
namespace {

using pelidor::testing::fileNamesIn;

namespace fs = std::filesystem;
using platform::keys::kEsc;
using test::inOwnMounts;
using test::runManageFiles;
using test::sampleList;
using testing::readFileBytes;
using testing::TempDir;
using testing::TestProgram;
using testing::writeFileBytes;

constexpr int kHungUp = 129;

// Drive A a read-only view of a folder holding OLD.PLD and NEW.PLD; every operation that would
// change it shows the write-protect message, and Esc there gives up with the not-done line.
TEST(WriteProtectedDisk, EscGivesUpAndLeavesEveryFileAsItWas) {
  struct Case {
    const char* keys;
    int messageRow;
    const char* notDone;
  };
  const Case cases[] = {
      {"3\rOLD\r\ry", 19, "DELETE NOT DONE"},       {"1\rOLD\r\rRENAMED\r", 19, "RENAME NOT DONE"},
      {"2\rOLD\r\rNEW\r\ry", 20, "COPY NOT DONE"},  {"2\rOLD\r\rFRESH\r\r", 20, "COPY NOT DONE"},
      {"4\rOLD\r\rNEW\r\ry", 20, "MERGE NOT DONE"},
  };
  TempDir root;
  fs::create_directories(root / "disk");
  writeFileBytes(root / "disk" / "OLD.PLD", sampleList(3));
  writeFileBytes(root / "disk" / "NEW.PLD", sampleList(6));
  inOwnMounts([&] {
    test::mountReadOnlyView(root / "disk", root / "protected");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.keys);
      TestProgram t;
      t.mapDrive('A', root / "protected");
      t.type(c.keys).type("x").key(kEsc);  // a key tries again, Esc gives up
      EXPECT_EQ(runManageFiles(t), kHungUp);
      // The message is blanked when a key is pressed.
      EXPECT_EQ(t.row(c.messageRow).find("write-protected"), std::string::npos);
      EXPECT_TRUE(t.shows(20, 33, c.notDone));
      EXPECT_EQ(fileNamesIn(root / "disk"), (std::vector<std::string>{"NEW.PLD", "OLD.PLD"}));
      EXPECT_EQ(readFileBytes(root / "disk" / "OLD.PLD"), sampleList(3));
      EXPECT_EQ(readFileBytes(root / "disk" / "NEW.PLD"), sampleList(6));
    }
    // The message itself, before any record of a copy has moved.
    TestProgram t;
    t.mapDrive('A', root / "protected");
    t.type("2\rOLD\r\rNEW\r\ry");
    EXPECT_EQ(runManageFiles(t), kHungUp);
    EXPECT_TRUE(t.shows(
        20, 1, "Disk is write-protected. Remove the write-protect tape. Press a key when ready."));
    EXPECT_EQ(t.fg(20, 1), t.program().colours.alert);
  });
}

// The user takes the protection off and presses a key: the operation is tried again and done.
TEST(WriteProtectedDisk, AKeyTriesAgainOnceTheProtectionIsOff) {
  TempDir root;
  fs::create_directories(root / "disk");
  inOwnMounts([&] {
    test::mountReadOnlyView(root / "disk", root / "protected");
    {
      writeFileBytes(root / "disk" / "OLD.PLD", sampleList(3));
      TestProgram t;
      t.mapDrive('A', root / "protected");
      t.onKey("x", [&] { EXPECT_TRUE(test::makeWritable(root / "protected")); });
      t.type("3\rOLD\r\ry").type("k").type("x");  // still protected at "k"
      EXPECT_EQ(runManageFiles(t), kHungUp);
      EXPECT_TRUE(t.shows(19, 28, "DELETE OF `OLD' DONE"));
      EXPECT_FALSE(fs::exists(root / "disk" / "OLD.PLD"));
    }
    {
      ASSERT_EQ(::mount(nullptr, (root / "protected").c_str(), nullptr,
                        MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
                0);
      writeFileBytes(root / "disk" / "OLD.PLD", sampleList(3));
      writeFileBytes(root / "disk" / "NEW.PLD", sampleList(6));
      TestProgram t;
      t.mapDrive('A', root / "protected");
      t.onKey("x", [&] { EXPECT_TRUE(test::makeWritable(root / "protected")); });
      t.type("2\rOLD\r\rNEW\r\ry").type("k").type("x");
      EXPECT_EQ(runManageFiles(t), kHungUp);
      EXPECT_TRUE(t.shows(20, 14, "COPY OF `A:OLD.PLD' TO `A:NEW.PLD' DONE"));
      std::string copied = readFileBytes(root / "disk" / "NEW.PLD");
      EXPECT_EQ(copied.substr(0, 4 * 128), sampleList(3));
      EXPECT_EQ(copied.size(), sampleList(6).size());  // the longer list's tail stays
      EXPECT_EQ(fileNamesIn(root / "disk"), (std::vector<std::string>{"NEW.PLD", "OLD.PLD"}));
    }
  });
}

// A list of 1000 entries (about 128 KB) does not fit on the 64 KB drive B.
TEST(FullDisk, CopyLeavesTheTargetAsItWasOrNotAtAll) {
  TempDir root;
  inOwnMounts([&] {
    test::mountTmpfs(root / "small", "size=64k");
    std::string smallList = sampleList(3, "SMALL LIST");
    for (bool replace : {false, true}) {
      SCOPED_TRACE(replace ? "replacing a list" : "a new list");
      if (replace) writeFileBytes(root / "small" / "NEW.PLD", smallList);
      TestProgram t;
      writeFileBytes(t.driveA() / "BIG.PLD", sampleList(1000));
      t.mapDrive('B', root / "small");
      t.type(replace ? "2\rBIG\r\rNEW\rby" : "2\rBIG\r\rNEW\rb");
      EXPECT_EQ(runManageFiles(t), kHungUp);
      EXPECT_TRUE(t.shows(20, 25, "DISK IS FULL.  COPY ABORTED."));
      EXPECT_EQ(t.fg(20, 25), t.program().colours.alert);
      EXPECT_FALSE(t.shows(20, 33, "COPY NOT DONE"));
      EXPECT_TRUE(t.shows(23, 10, "TO CONTINUE MANAGING FILES"));
      if (replace) {
        EXPECT_EQ(fileNamesIn(root / "small"), std::vector<std::string>{"NEW.PLD"});
        EXPECT_EQ(readFileBytes(root / "small" / "NEW.PLD"), smallList);
      } else {
        EXPECT_EQ(fileNamesIn(root / "small"), std::vector<std::string>{});
      }
    }
  });
}

TEST(FullDisk, MergeCutsOffWhatItAppended) {
  TempDir root;
  inOwnMounts([&] {
    test::mountTmpfs(root / "small", "size=64k");
    std::string target = sampleList(10, "TARGET LIST");
    writeFileBytes(root / "small" / "TGT.PLD", target);
    TestProgram t;
    writeFileBytes(t.driveA() / "BIG.PLD", sampleList(1000));
    t.mapDrive('B', root / "small");
    t.type("4\rBIG\r\rTGT\rby");
    EXPECT_EQ(runManageFiles(t), kHungUp);
    EXPECT_TRUE(t.shows(20, 25, "DISK IS FULL.  MERGE ABORTED."));
    EXPECT_EQ(readFileBytes(root / "small" / "TGT.PLD"), target);
    EXPECT_EQ(fileNamesIn(root / "small"), std::vector<std::string>{"TGT.PLD"});
  });
}

// Drive B holds one list and has no free inode left: a new list cannot be entered there, and
// the copy asks for another drive.
TEST(FullDirectory, CopyAsksForAnotherDrive) {
  TempDir root;
  TempDir driveC;
  inOwnMounts([&] {
    test::mountTmpfs(root / "full", "nr_inodes=2");
    writeFileBytes(root / "full" / "ONLY.PLD", sampleList(1));
    TestProgram t;
    writeFileBytes(t.driveA() / "OLD.PLD", sampleList(3));
    t.mapDrive('B', root / "full");
    t.mapDrive('C', driveC.path());
    t.type("2\rOLD\r\rNEW\rb");
    EXPECT_EQ(runManageFiles(t), kHungUp);
    EXPECT_TRUE(t.shows(20, 1, "No space in disk directory for new file.  Copy to another disk."));
    EXPECT_EQ(t.program().console().row, 18);  // the drive question again
    EXPECT_EQ(t.program().console().column, 47);
    EXPECT_EQ(fileNamesIn(root / "full"), std::vector<std::string>{"ONLY.PLD"});

    TestProgram u;
    writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
    u.mapDrive('B', root / "full");
    u.mapDrive('C', driveC.path());
    u.type("2\rOLD\r\rNEW\rbc");
    EXPECT_EQ(runManageFiles(u), kHungUp);
    EXPECT_TRUE(u.shows(20, 14, "COPY OF `A:OLD.PLD' TO `C:NEW.PLD' DONE"));
    EXPECT_EQ(readFileBytes(driveC / "NEW.PLD"), sampleList(3));
  });
}

}  // namespace
}  // namespace pelidor::files
