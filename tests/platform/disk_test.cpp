// SPDX-License-Identifier: GPL-3.0-or-later
// Drive folders, case-insensitive names, record input/output at the file level, the mapping
// of system errors onto conditions, and the directory listing.
#include "platform/disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "datafile/write_protect.h"
#include "platform/file_ops.h"
#include "support/test_program.h"

namespace pelidor::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteProtect;

TEST(Conditions, FromErrno) {
  // creating tells whether the failed call was making a new file. It decides the case of ENOSPC:
  // directoryFull when creating, diskFull when not.
  struct Case {
    int err;
    bool creating;
    int number;
  };
  const Case cases[] = {
      {ENOENT, false, condition::fileNotFound},     {ENOTDIR, false, condition::driveNotReady},
      {ENOMEDIUM, false, condition::driveNotReady}, {ENOTCONN, false, condition::driveNotReady},
      {ENXIO, false, condition::driveNotReady},     {EIO, false, condition::driveNotReady},
      {ENODEV, false, condition::driveNotReady},    {EROFS, false, condition::writeProtected},
      {EROFS, true, condition::writeProtected},     {EPERM, false, condition::writeProtected},
      {EACCES, true, condition::writeProtected},    {ENOSPC, true, condition::directoryFull},
      {ENOSPC, false, condition::diskFull},         {EDQUOT, false, condition::diskFull},
      {EFBIG, false, condition::diskFull},          {EISDIR, false, condition::fileAccessError},
      {EINVAL, true, condition::fileAccessError},   {EMFILE, false, condition::fileAccessError},
  };
  for (const Case& c : cases) {
    Condition got = conditionFromErrno(c.err, c.creating, "/tmp");
    EXPECT_EQ(got.number, c.number) << c.err << " creating=" << c.creating;
    // Several errors share one condition, such as EIO and ENXIO under driveNotReady, so the
    // system's own number must be kept for the cause to remain known.
    EXPECT_EQ(got.sysError, c.err);
  }
}

// GoogleTest builds a new fixture for each test, so files and drive mappings do not carry over.
// Index 0 of folders is drive A:, 1 is B: and so on; SetUp maps A: alone, and a test that needs
// another drive maps it itself.
struct DiskTest : ::testing::Test {
  TempDir a;
  Drives drives;
  void SetUp() override { drives.folders[0] = a.path().string(); }
};

TEST_F(DiskTest, DrivesThatAreNotReady) {
  TempDir other;
  fs::path file = other / "PLAIN";
  testing::writeFileBytes(file, "x");
  drives.folders[1] = "";                            // B: not mapped
  drives.folders[2] = (other / "missing").string();  // C: folder missing
  drives.folders[3] = file.string();                 // D: a file, not a folder
  // The three mappings fail for different reasons but must give one condition, from the read test
  // and from the open alike.
  for (const char* name : {"B:LIST.PLD", "C:LIST.PLD", "D:LIST.PLD"}) {
    EXPECT_EQ(testForReading(drives, name).number, condition::driveNotReady) << name;
    DiskFile f;
    EXPECT_EQ(openRandom(drives, name, f).number, condition::driveNotReady) << name;
  }
  // The folder is checked before the file: a missing folder is not a missing file.
  EXPECT_EQ(testForReading(drives, "A:LIST.PLD").number, condition::fileNotFound);
  EXPECT_EQ(deleteFile(drives, "A:LIST.PLD").number, condition::fileNotFound);
  EXPECT_EQ(testForAppending(drives, "A:LIST.PLD").number, condition::fileNotFound);
  // openRandom makes a file that is not there, but it must not make the drive's folder along with
  // it.
  EXPECT_FALSE(fs::exists(other / "missing"));
}

TEST_F(DiskTest, UnreadableFolderIsNotReady) {
  // Permission bits do not hold back the superuser, so the folder would stay readable and the
  // check below would fail for no fault of the code.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder";
  TempDir locked;
  fs::permissions(locked.path(), fs::perms::none);
  drives.folders[1] = locked.path().string();
  EXPECT_EQ(testForReading(drives, "B:LIST.PLD").number, condition::driveNotReady);
  // Access is given back before locked goes out of scope, because a folder without permissions
  // cannot be listed. The check above is an EXPECT, so this line is reached even when it fails.
  fs::permissions(locked.path(), fs::perms::owner_all);
}

TEST_F(DiskTest, NamesMatchInAnyCaseAndNewFilesAreUpperCase) {
  testing::writeFileBytes(a / "clients.pld", "old");
  // A Condition tests true when it holds an error, so EXPECT_FALSE and ASSERT_FALSE around these
  // calls mean that the call succeeded.
  EXPECT_FALSE(testForReading(drives, "A:CLIENTS.PLD"));
  DiskFile f;
  ASSERT_FALSE(openRandom(drives, "a:Clients.Pld", f));
  // The path keeps the spelling found on the disk, not the one asked for: a:Clients.Pld opens
  // clients.pld.
  EXPECT_EQ(f.path().filename(), "clients.pld");
  f.close();
  // No spelling of this name exists yet, so the open makes the file, and the name is put in upper
  // case on the way.
  ASSERT_FALSE(openRandom(drives, "A:new.pld", f));
  EXPECT_EQ(f.path().filename(), "NEW.PLD");
  f.close();
  EXPECT_EQ(fs::file_size(a / "NEW.PLD"), 0u);
  // An exact match wins over another spelling of the same name.
  testing::writeFileBytes(a / "CLIENTS.PLD", "new");
  ASSERT_FALSE(openRandom(drives, "A:CLIENTS.PLD", f));
  EXPECT_EQ(f.path().filename(), "CLIENTS.PLD");
  f.close();
  // Deleting matches names in the same way, so new.PLD removes NEW.PLD.
  EXPECT_FALSE(deleteFile(drives, "A:new.PLD"));
  EXPECT_FALSE(fs::exists(a / "NEW.PLD"));
  // Names that would leave the drive's folder are refused.
  for (const char* name : {"A:../X.PLD", "A:SUB/X.PLD", "A:..", "A:", "AX.PLD"}) {
    EXPECT_TRUE(openRandom(drives, name, f)) << name;
  }
}

TEST_F(DiskTest, OnlyRegularFilesAreDataFiles) {
  fs::create_directory(a / "FOLDER.PLD");
  // The pipe has no process at its other end, where a plain blocking open for reading would wait
  // for a writer.
  ASSERT_EQ(::mkfifo((a / "PIPE.PLD").c_str(), 0600), 0);
  for (const char* name : {"A:FOLDER.PLD", "A:PIPE.PLD"}) {
    EXPECT_EQ(testForReading(drives, name).number, condition::fileAccessError) << name;
    EXPECT_EQ(testForAppending(drives, name).number, condition::fileAccessError) << name;
    DiskFile f;  // a named pipe without a writer must not hold the open up
    EXPECT_EQ(openRandom(drives, name, f).number, condition::fileAccessError) << name;
    EXPECT_FALSE(f.isOpen());
  }
}

TEST_F(DiskTest, ReadingPastTheEndGivesNuls) {
  testing::writeFileBytes(a / "SHORT.PLD", "abc");
  DiskFile f;
  ASSERT_FALSE(openRandom(drives, "A:SHORT.PLD", f));
  std::array<unsigned char, 8> buf{};
  // The buffer is filled with a value other than zero so that the NULs found afterwards must have
  // been written by readAt.
  buf.fill(0xAA);
  ASSERT_FALSE(readAt(f, 1, buf));
  // Reading 8 bytes from offset 1 of "abc" finds two, b and c, and the other six become NULs. The
  // call still counts as a success.
  EXPECT_EQ(std::string(buf.begin(), buf.end()), std::string("bc") + std::string(6, '\0'));
  buf.fill(0xAA);
  ASSERT_FALSE(readAt(f, 1000, buf));
  EXPECT_EQ(std::string(buf.begin(), buf.end()), std::string(8, '\0'));
  const unsigned char data[] = {'X', 'Y'};
  ASSERT_FALSE(writeAt(f, 5, data));
  f.close();
  // Writing two bytes at offset 5 of a 3-byte file leaves bytes 3 and 4 as NULs and makes the
  // length 7. The length is given to the string because a literal alone would end at the first
  // NUL. The read at offset 1000 has not lengthened the file.
  EXPECT_EQ(testing::readFileBytes(a / "SHORT.PLD"), std::string("abc\0\0XY", 7));
}

TEST_F(DiskTest, WriteProtectedDisk) {
  testing::writeFileBytes(a / "OLD.PLD", "header");
  WriteProtect protect(a.path());
  // Protection may not take hold where the tests run, and the failures expected below would then
  // not occur.
  if (!protect.active()) GTEST_SKIP() << "cannot write-protect a folder here";
  DiskFile f;
  EXPECT_EQ(openRandom(drives, "A:NEW.PLD", f).number, condition::writeProtected);
  EXPECT_EQ(deleteFile(drives, "A:OLD.PLD").number, condition::writeProtected);
  EXPECT_EQ(renameFile(drives, "A:OLD.PLD", "A:OTHER.PLD").number, condition::writeProtected);
  EXPECT_FALSE(fs::exists(a / "NEW.PLD"));
  EXPECT_TRUE(fs::exists(a / "OLD.PLD"));

  // A protected file still opens, for reading; the first write reports the protection.
  protect.restore();
  // The folder was made writable again first, so what follows depends on the protection of the
  // file alone.
  WriteProtect protectFile(a / "OLD.PLD");
  if (!protectFile.active()) GTEST_SKIP() << "cannot write-protect a file here";
  ASSERT_FALSE(openRandom(drives, "A:OLD.PLD", f));
  EXPECT_TRUE(f.readOnly());
  std::array<unsigned char, 6> buf{};
  ASSERT_FALSE(readAt(f, 0, buf));
  EXPECT_EQ(std::string(buf.begin(), buf.end()), "header");
  // Opening succeeded, so a caller that goes straight to writing learns of the protection here.
  // testForAppending below reports it without a write.
  EXPECT_EQ(writeAt(f, 0, buf).number, condition::writeProtected);
  EXPECT_EQ(testForAppending(drives, "A:OLD.PLD").number, condition::writeProtected);
  EXPECT_FALSE(testForReading(drives, "A:OLD.PLD"));
}

TEST_F(DiskTest, RenameStaysOnTheDrive) {
  TempDir b;
  drives.folders[1] = b.path().string();
  testing::writeFileBytes(a / "OLD.PLD", "x");
  testing::writeFileBytes(a / "TAKEN.PLD", "y");
  EXPECT_EQ(renameFile(drives, "A:OLD.PLD", "B:OLD.PLD").number, condition::fileAccessError);
  // The new name is matched in any case too: taken.pld counts as the existing TAKEN.PLD, so the
  // rename is refused and both files stay as they were.
  EXPECT_EQ(renameFile(drives, "A:OLD.PLD", "A:taken.pld").number, condition::fileAccessError);
  EXPECT_EQ(renameFile(drives, "A:NONE.PLD", "A:X.PLD").number, condition::fileNotFound);
  EXPECT_FALSE(renameFile(drives, "A:old.pld", "A:NEW.PLD"));
  EXPECT_EQ(testing::readFileBytes(a / "NEW.PLD"), "x");
  EXPECT_EQ(testing::readFileBytes(a / "TAKEN.PLD"), "y");
}

// The move under the new name never replaces a file that appeared there after the check.
TEST_F(DiskTest, RenameNeverReplacesAFileMadeUnderTheNewName) {
  testing::writeFileBytes(a / "OLD.PLD", "x");
  testing::writeFileBytes(a / "NEW.PLD", "made meanwhile");
  // Cleared so that the EEXIST checked below must come from this call.
  errno = 0;
  // The move is called directly because renameFile would refuse the taken name at its own check,
  // before trying the move.
  EXPECT_EQ(fileops::renameNoReplace((a / "OLD.PLD").c_str(), (a / "NEW.PLD").c_str()), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(testing::readFileBytes(a / "OLD.PLD"), "x");
  EXPECT_EQ(testing::readFileBytes(a / "NEW.PLD"), "made meanwhile");
  EXPECT_EQ(fileops::renameNoReplace((a / "OLD.PLD").c_str(), (a / "FREE.PLD").c_str()), 0);
  EXPECT_EQ(testing::readFileBytes(a / "FREE.PLD"), "x");
}

// Reads screen rows from through to, both included, so element 0 is row from. Trailing blanks are
// cut, which turns a blank row into an empty string.
std::vector<std::string> rowsOf(const Console& con, int from, int to) {
  std::vector<std::string> rows;
  for (int r = from; r <= to; ++r) {
    std::string s = rowText(con, r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    rows.push_back(s);
  }
  return rows;
}

TEST_F(DiskTest, ListingShowsTheDataFileNames) {
  // The first seven names are listed, small letters shown as capitals. The others fail on the
  // extension, a base name over eight characters, a leading digit, a blank, a second dot, a hyphen
  // or an empty base name.
  for (const char* name : {"clients.pld", "ZED.PLD", "A.PLD", "B2.pld", "C_3.PLD", "DD.PLD",
                           "EEEEEEEE.PLD", "notes.txt", "TOOLONGER.PLD", "1BAD.PLD", "MY LIST.PLD",
                           "A.B.PLD", "X-Y.PLD", ".PLD", "PLD"}) {
    testing::writeFileBytes(a / name, "x");
  }
  // The name fits the pattern, so it is left out for being a folder.
  fs::create_directory(a / "FOLDER.PLD");
  Console con;
  locate(con, 8, 1);
  ASSERT_FALSE(listFiles(con, drives, "A:*.PLD"));
  std::vector<std::string> rows = rowsOf(con, 8, 11);
  EXPECT_EQ(rows[0], "A:\\");
  // Each entry is the name padded to 8, the 4 characters of .PLD and 4 blanks, 16 in all, so five
  // fill the 80 columns and the other two go to the next row. CLIENTS comes before C_3 because L
  // sorts before the underscore.
  EXPECT_EQ(rows[1],
            "A       .PLD    B2      .PLD    CLIENTS .PLD    C_3     .PLD    DD      .PLD");
  EXPECT_EQ(rows[2], "EEEEEEEE.PLD    ZED     .PLD");
  EXPECT_TRUE(rows[3].starts_with(" ") && rows[3].ends_with(" Bytes free")) << rows[3];
  // Takes off the leading blank and the 11 characters of " Bytes free", 12 in all, which should
  // leave just the digits.
  std::string number = rows[3].substr(1, rows[3].size() - 12);
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << rows[3];
  EXPECT_EQ(con.row, 12);
  EXPECT_EQ(con.column, 1);
}

TEST_F(DiskTest, ListingFailures) {
  testing::writeFileBytes(a / "notes.txt", "x");
  Console con;
  locate(con, 8, 1);
  // The folder holds a file, but none that matches, and that gives fileNotFound rather than an
  // empty listing.
  EXPECT_EQ(listFiles(con, drives, "A:*.PLD").number, condition::fileNotFound);
  EXPECT_EQ(rowsOf(con, 8, 9), (std::vector<std::string>{"A:\\", ""}));
  EXPECT_EQ(con.row, 9);  // the message follows the directory line

  Console notReady;
  locate(notReady, 8, 1);
  EXPECT_EQ(listFiles(notReady, drives, "B:*.PLD").number, condition::driveNotReady);
  // B: is not mapped in this test. Its failure is found before the directory line is printed, so
  // the row stays blank, unlike the case above.
  EXPECT_EQ(rowsOf(notReady, 8, 8)[0], "");
}

}  // namespace
}  // namespace pelidor::platform
