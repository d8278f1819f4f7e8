// SPDX-License-Identifier: GPL-3.0-or-later
// The MANAGE FILES screens: the menu, the source and target questions, and how each operation
// ends.
#include "files/manage_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "datafile/other_program.h"
#include "files/files_support.h"
#include "platform/keys.h"
#include "shell/main_menu.h"
#include "shell/texts.h"

namespace pelidor::files {
namespace {

namespace fs = std::filesystem;
using platform::keys::kEsc;
using test::runManageFiles;
using test::sampleList;
using testing::readFileBytes;
using testing::TestProgram;
using testing::writeFileBytes;

constexpr int kHungUp = 129;  // the key script ran out while the screen waited for a key

// How many files a folder holds.
long filesIn(const fs::path& folder) {
  // Counts folders, pipes and links as well as regular files, without following the links, so an
  // unchanged count also shows that no helper file was left behind.
  long count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// Every test starts with a fresh program whose drive A holds OLD.PLD, a list of three entries. A
// test that needs a second run makes another TestProgram, which has a drive folder of its own and
// must be given its lists again. Most runs let the key script run out, which freezes the screen at
// the question or footer being checked.
struct ManageFilesTest : ::testing::Test {
  TestProgram t;
  int alert() { return t.program().colours.alert; }
  int accent() { return t.program().colours.accent; }
  fs::path onA(const char* name) { return t.driveA() / name; }
  // A file is selected beforehand so that the tests can tell a selection that was kept from one
  // that was dropped.
  void SetUp() override {
    t.program().selectedFile = "A:CLIENTS.PLD";
    writeFileBytes(onA("OLD.PLD"), sampleList(3));
  }
  // The footer every operation past the menu ends with, and the selection gone.
  void expectCommonEnding() {
    EXPECT_TRUE(t.shows(23, 10, "TO CONTINUE MANAGING FILES"));
    EXPECT_TRUE(t.shows(23, 55, "PRESS <C>"));
    EXPECT_TRUE(t.shows(24, 10, "TO RETURN TO MAIN MENU"));
    EXPECT_EQ(t.program().selectedFile, "");
  }
};

// With no keys typed at all, the script ends at the first read and the untouched menu stays on the
// screen.
TEST_F(ManageFilesTest, MenuShowsFourModes) {
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(1, 1, "A:CLIENTS.PLD"));
  EXPECT_TRUE(t.shows(1, 33, " MANAGE FILES "));
  EXPECT_TRUE(t.shows(4, 37, "MODES"));
  EXPECT_EQ(t.fg(4, 37), 14);
  // Whole rows are compared, so the 17 blanks put the option number in column 18, the column whose
  // colour is checked below.
  EXPECT_EQ(t.row(6),
            std::string(17, ' ') + "1    RENAME FILES" + std::string(11, ' ') + "4    MERGE FILES");
  EXPECT_EQ(t.row(7), std::string(17, ' ') + "2    COPY FILES");
  EXPECT_EQ(t.row(8), std::string(17, ' ') + "3    DELETE FILES");
  EXPECT_EQ(t.fg(6, 18), t.program().colours.text);
  EXPECT_EQ(t.row(9), "");
  EXPECT_TRUE(t.shows(10, 29, "ENTER OPTION NUMBER: _"));
  EXPECT_EQ(t.row(11), "");
}

// An empty answer, a blank and 0 leave at once. 7, 8 and 9 are no options: the menu asks again
// after them, and only the empty answer at the end of that script leaves.
TEST_F(ManageFilesTest, LeavingFromTheMenuKeepsTheSelection) {
  for (const char* keys : {"\r", " \r", "0\r", "7\r8\r9\r\r"}) {
    SCOPED_TRACE(keys);
    TestProgram u;
    u.program().selectedFile = "A:CLIENTS.PLD";
    u.type(keys);
    // -1 means that the command returned by itself; had it still been waiting for a key, the
    // result would be kHungUp.
    EXPECT_EQ(runManageFiles(u), -1);
    EXPECT_EQ(u.program().selectedFile, "A:CLIENTS.PLD");
    EXPECT_EQ(u.row(12), "");
  }
}

// After Esc the menu takes no option number until C or Enter is pressed. Here "x" does nothing and
// Enter leaves with the selection intact.
TEST_F(ManageFilesTest, EscAtTheMenuWaitsForCOrEnter) {
  t.key(kEsc).type("x\r");
  EXPECT_EQ(runManageFiles(t), -1);
  EXPECT_EQ(t.program().selectedFile, "A:CLIENTS.PLD");

  TestProgram u;
  u.key(kEsc).type("xc5\r");  // "x" is ignored, "c" shows the menu again
  EXPECT_EQ(runManageFiles(u), kHungUp);
  EXPECT_TRUE(u.shows(12, 21, "EXPORT FILES option not yet available"));
}

TEST_F(ManageFilesTest, ExportAndImportAreNotYetAvailable) {
  for (const char* word : {"EXPORT", "IMPORT"}) {
    SCOPED_TRACE(word);
    TestProgram u;
    u.program().selectedFile = "A:CLIENTS.PLD";
    // Options 5 and 6 are accepted although the menu lists only 1 to 4.
    u.type(std::string(word) == "EXPORT" ? "5\r" : "6\r");
    EXPECT_EQ(runManageFiles(u), kHungUp);
    // The selected name, 13 characters long, must be gone from the top row along with the
    // selection itself.
    EXPECT_TRUE(u.shows(1, 1, std::string(14, ' ')));
    EXPECT_TRUE(u.shows(12, 21, std::string(word) + " FILES option not yet available"));
    EXPECT_EQ(u.fg(12, 21), 14);
    EXPECT_TRUE(u.shows(20, 33, std::string(word) + " NOT DONE"));
    EXPECT_EQ(u.fg(20, 33), u.program().colours.accent);
    EXPECT_EQ(u.text(22, 1, 80), shell::ruleLine);
    EXPECT_TRUE(u.shows(23, 10, "TO CONTINUE MANAGING FILES"));
    EXPECT_EQ(u.program().selectedFile, "");
  }
}

// Goes round the loop once: 5 ends at the footer, C brings the menu back, 6 ends at the footer
// again and Enter there returns to the caller.
TEST_F(ManageFilesTest, FooterCShowsTheMenuAgainAndEnterLeaves) {
  t.type("5\rc").type("6\r\r");
  EXPECT_EQ(runManageFiles(t), -1);
  EXPECT_TRUE(t.shows(12, 21, "IMPORT FILES option not yet available"));
}

// A name that starts with a digit is refused as soon as it is entered, before a drive is asked
// for. A well-formed name is looked for only after the drive is known, and a miss takes the user
// back to the name.
TEST_F(ManageFilesTest, SourceNameIsCheckedThenLookedForOnItsDrive) {
  t.type("2\r1LIST\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(12, 1, "ENTER NAME OF PELIDOR DATA FILE TO COPY:"));
  EXPECT_TRUE(t.shows(14, 1, "File name entered, `1LIST', is invalid."));
  EXPECT_TRUE(t.shows(12, 47, "________"));  // asked again

  TestProgram u;
  // The second Enter accepts the default drive A. The name typed in small letters comes back in
  // capitals in the message.
  u.type("2\rnofile\r\r");
  EXPECT_EQ(runManageFiles(u), kHungUp);
  // The drive question is wiped, since the name has to be answered first again.
  EXPECT_TRUE(u.shows(13, 1, shell::blankLine));
  EXPECT_TRUE(u.shows(
      14, 1, "`NOFILE' not found on disk in Drive A.  Re-enter file name, then drive name."));
  EXPECT_EQ(u.fg(14, 1), u.program().colours.alert);
  EXPECT_TRUE(u.shows(12, 47, "________"));
}

// No folder is mapped to drive B here. The drive is a single key without Enter, and a drive that
// is not ready brings back only the drive question, with its default A; the name OLD is kept.
TEST_F(ManageFilesTest, SourceOnADriveThatIsNotReadyAsksForTheDriveAgain) {
  t.type("2\rOLD\rb");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(13, 1, "FILE `OLD' IS ON DISK IN WHICH DRIVE?"));
  EXPECT_TRUE(t.shows(15, 1, "Drive B is not available or disk is not ready."));
  EXPECT_EQ(t.fg(15, 1), alert());
  EXPECT_TRUE(t.shows(13, 47, "A"));
  EXPECT_EQ(t.program().console().row, 13);
  EXPECT_EQ(t.program().console().column, 47);
}

TEST_F(ManageFilesTest, SourceHeaderIsReported) {
  // The count takes in deleted entries: sampleList marks every fifth one as deleted, so 5 of these
  // 25 are, and the line still says 25.
  writeFileBytes(onA("BIG.PLD"), sampleList(25, "SPRING MAILING"));
  t.type("3\rbig\r\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  // The 41 blanks fill the 14 characters of the description up to 55, so that a longer line shown
  // there before leaves no remains.
  EXPECT_TRUE(t.shows(15, 1, " 25 RECORDS -- SPRING MAILING" + std::string(41, ' ')));
  EXPECT_EQ(t.fg(15, 1), 14);
}

// A list with another program's tag ends the operation at once: the target is not asked for (row
// 17 is empty) and MERGE NOT DONE does not appear on row 20. The usual footer still follows.
TEST_F(ManageFilesTest, ForeignSourceIsRefusedWithoutTheNotDoneLine) {
  testing::FixtureHeader foreign;
  foreign.programTag = "LISTMAKER 2";
  writeFileBytes(onA("OTHER.PLD"), testing::pldFile(foreign, {}));
  t.type("4\rOTHER\r\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(15, 1, "OTHER found.  File is not a PELIDOR data file.  Operation aborted."));
  EXPECT_EQ(t.fg(15, 1), alert());
  EXPECT_EQ(t.row(17), "");
  EXPECT_EQ(t.row(20), "");
  expectCommonEnding();
}

// Esc at this question gives the default answer N, so the file stays and the operation ends as not
// done.
TEST_F(ManageFilesTest, DeleteAsksWithTheDefaultN) {
  t.type("3\rOLD\r\r").key(kEsc);
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(17, 1, "DELETE `A:OLD.PLD'? (Y/N)  N"));
  EXPECT_EQ(t.fg(17, 28), 7);
  EXPECT_TRUE(t.shows(20, 33, "DELETE NOT DONE"));
  EXPECT_TRUE(fs::exists(onA("OLD.PLD")));
  expectCommonEnding();

  TestProgram u;
  writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
  // The "x" leaves the question waiting; the "y" after it deletes without an Enter.
  u.type("3\rOLD\r\rx").type("y");  // other keys are ignored
  EXPECT_EQ(runManageFiles(u), kHungUp);
  EXPECT_TRUE(u.shows(17, 28, "Y"));
  EXPECT_TRUE(u.shows(19, 28, "DELETE OF `OLD' DONE"));
  EXPECT_EQ(u.fg(19, 28), u.program().colours.accent);
  EXPECT_FALSE(fs::exists(u.driveA() / "OLD.PLD"));
  EXPECT_EQ(u.row(20), "");
}

// The two refusals come in a fixed order. OLD.PLD exists too, so the check for the file's own name
// has to run before the check for an existing file, or the user would get the less fitting
// message.
TEST_F(ManageFilesTest, RenameRefusesItsOwnNameAndAnExistingFile) {
  writeFileBytes(onA("NEW.PLD"), sampleList(1));
  t.type("1\rOLD\r\rold\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(17, 1, "RENAME `OLD' FILE TO PELIDOR DATA FILE:"));
  // A rename has no drive question, because the file stays on its drive.
  EXPECT_EQ(t.row(18), "");
  EXPECT_TRUE(t.shows(
      19, 1, std::string(14, ' ') + "YOU CANNOT RENAME A FILE TO ITSELF!  Re-enter file name."));
  EXPECT_EQ(t.fg(19, 15), alert());
  EXPECT_EQ(t.terminal().beeps, 1);

  TestProgram u;
  writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
  // The name on disk is in small letters on purpose: it must still clash with NEW. A plain look
  // for NEW.PLD would miss it where the file system tells capitals from small letters, and the
  // drive would end up with two lists of one name.
  writeFileBytes(u.driveA() / "new.pld", sampleList(1));
  u.type("1\rOLD\r\rNEW\r");
  EXPECT_EQ(runManageFiles(u), kHungUp);
  EXPECT_TRUE(u.shows(19, 1, "`A:NEW.PLD' file exists.  Select another name."));
  EXPECT_EQ(u.fg(19, 1), u.program().colours.alert);
  EXPECT_TRUE(u.shows(17, 47, "________"));
}

// Slashes, colons and dots could turn a name into a path, so they are refused as an invalid name
// before anything on disk is touched.
TEST_F(ManageFilesTest, NamesThatWouldLeaveTheDriveFolderAreRefused) {
  for (const char* typed : {"../OUT", "A/B", "A:B", ".."}) {
    SCOPED_TRACE(typed);
    TestProgram u;
    writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
    u.type("1\rOLD\r\r").type(typed).type("\r");
    EXPECT_EQ(runManageFiles(u), kHungUp);
    // Only the start of the message is compared, since the rest quotes the typed name.
    EXPECT_TRUE(u.shows(19, 1, "File name entered, `"));
    EXPECT_TRUE(fs::exists(u.driveA() / "OLD.PLD"));
    // OLD.PLD is still the only entry of the folder, so the refused name left nothing on the
    // drive.
    EXPECT_EQ(filesIn(u.driveA().path()), 1);
  }
}

// The new file must hold the same bytes as the old one, the header with its date and description
// included.
TEST_F(ManageFilesTest, RenameStaysOnTheSourceDrive) {
  std::string before = readFileBytes(onA("OLD.PLD"));
  t.type("1\rOLD\r\rNEW\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_EQ(t.row(18), "");  // no drive question
  EXPECT_TRUE(t.shows(20, 14, "RENAME OF `A:OLD.PLD' TO `A:NEW.PLD' DONE"));
  EXPECT_EQ(t.fg(20, 14), accent());
  EXPECT_FALSE(fs::exists(onA("OLD.PLD")));
  EXPECT_EQ(readFileBytes(onA("NEW.PLD")), before);
  expectCommonEnding();
}

// The disk is taken out after the source was found (at the "Q" of the new name) and put back
// at the key that answers the message.
TEST_F(ManageFilesTest, RenameWaitsForTheDiskToComeBack) {
  for (bool putBack : {false, true}) {
    SCOPED_TRACE(putBack ? "disk put back" : "disk out");
    testing::TempDir root;
    fs::create_directories(root / "disk");
    writeFileBytes(root / "disk" / "OLD.PLD", sampleList(3));
    TestProgram u;
    u.mapDrive('A', root / "disk");
    // Moving the folder away makes the path mapped to drive A vanish, as an empty drive would. "Q"
    // is the last letter of the new name, so this happens after the source was found and before
    // Enter starts the rename.
    u.onKey("Q", [&] { fs::rename(root / "disk", root / "out"); });
    u.onKey("k", [&] { fs::rename(root / "out", root / "disk"); });
    u.type("1\rOLD\r\rNEWQ\r");
    if (putBack) u.type("k");
    EXPECT_EQ(runManageFiles(u), kHungUp);
    if (!putBack) {
      EXPECT_TRUE(
          u.shows(19, 1, "Insert disk with `OLD' file and close drive door.  Press any key"));
      EXPECT_EQ(u.fg(19, 1), u.program().colours.alert);
      // Without the "k" the folder is still away and the script is over, so there is no finished
      // rename to check.
      continue;
    }
    // The request for the disk is wiped once the rename has gone through, and the names are not
    // asked for again.
    EXPECT_EQ(u.row(19), "");
    EXPECT_TRUE(u.shows(20, 14, "RENAME OF `A:OLD.PLD' TO `A:NEWQ.PLD' DONE"));
    EXPECT_TRUE(fs::exists(root / "disk" / "NEWQ.PLD"));
  }
}

// Three runs for the three answers to the replace question: Esc keeps it waiting, N goes back to
// the target name, and Y copies. This differs from the delete question, where Esc counts as N.
TEST_F(ManageFilesTest, CopyOntoAnExistingListAsksReplace) {
  std::string kept = sampleList(1, "KEEP ME");
  writeFileBytes(onA("NEW.PLD"), kept);
  t.type("2\rOLD\r\rNEW\r\r").key(kEsc);
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(18, 1, "COPY TO `NEW' ON DISK IN WHICH DRIVE?         A"));
  EXPECT_TRUE(t.shows(20, 1, "`A:NEW.PLD' file exists.  Replace? (Y/N)   N"));
  EXPECT_EQ(t.fg(20, 1), 14);
  EXPECT_EQ(t.fg(20, 44), 14);  // Esc leaves the question waiting on its default
  EXPECT_EQ(t.program().console().column, 44);

  TestProgram u;  // N: the target is asked for again
  writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
  writeFileBytes(u.driveA() / "NEW.PLD", kept);
  u.type("2\rOLD\r\rNEW\r\rn");
  EXPECT_EQ(runManageFiles(u), kHungUp);
  // The drive question, the message row and the replace question are all cleared before the name
  // is asked for again.
  EXPECT_EQ(u.row(18) + u.row(19) + u.row(20), "");
  EXPECT_TRUE(u.shows(17, 47, "________"));
  EXPECT_EQ(readFileBytes(u.driveA() / "NEW.PLD"), kept);

  TestProgram w;  // Y: replaced
  writeFileBytes(w.driveA() / "OLD.PLD", sampleList(3));
  writeFileBytes(w.driveA() / "NEW.PLD", kept);
  w.type("2\rOLD\r\rNEW\r\ry");
  EXPECT_EQ(runManageFiles(w), kHungUp);
  // The 13 blanks in front belong to the check: the question started in column 1 and must be
  // overwritten by the closing line.
  EXPECT_TRUE(w.shows(20, 1, std::string(13, ' ') + "COPY OF `A:OLD.PLD' TO `A:NEW.PLD' DONE"));
  // The target of one entry is 2 * 128 bytes and the source 4 * 128, so the copy covers it
  // completely and the whole file, header included, equals the source.
  EXPECT_EQ(readFileBytes(w.driveA() / "NEW.PLD"), sampleList(3));
  EXPECT_EQ(w.program().selectedFile, "");
}

TEST_F(ManageFilesTest, CopyToAnotherDrive) {
  testing::TempDir driveB;
  t.mapDrive('B', driveB.path());
  t.type("2\rOLD\r\rBACKUP\rb");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(20, 14, "COPY OF `A:OLD.PLD' TO `B:BACKUP.PLD' DONE"));
  EXPECT_EQ(readFileBytes(driveB / "BACKUP.PLD"), readFileBytes(onA("OLD.PLD")));
  // The copy is the only entry in the folder of drive B, so no helper file stays behind.
  EXPECT_EQ(filesIn(driveB.path()), 1);

  TestProgram u;  // the same name on the same drive is the same file
  writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
  u.type("2\rOLD\r\rOLD\r\r");
  EXPECT_EQ(runManageFiles(u), kHungUp);
  EXPECT_TRUE(u.shows(19, 15, "YOU CANNOT COPY A FILE TO ITSELF!  Re-enter file name."));

  // So is a link or a hard link to it: a copy onto it would end in the file itself.
  for (bool hard : {false, true}) {
    TestProgram v;
    writeFileBytes(v.driveA() / "OLD.PLD", sampleList(3));
    if (hard) {
      fs::create_hard_link(v.driveA() / "OLD.PLD", v.driveA() / "ALIAS.PLD");
    } else {
      // The link holds a relative name, which the system resolves in the link's own folder, so it
      // leads to OLD.PLD on the same drive.
      fs::create_symlink("OLD.PLD", v.driveA() / "ALIAS.PLD");
    }
    v.type("2\rOLD\r\rALIAS\r\r");
    EXPECT_EQ(runManageFiles(v), kHungUp);
    EXPECT_TRUE(v.shows(19, 15, "YOU CANNOT COPY A FILE TO ITSELF!  Re-enter file name."));
    EXPECT_EQ(readFileBytes(v.driveA() / "OLD.PLD"), sampleList(3));
  }
}

// A source or target that is no regular file (a pipe, a folder, a link to nothing) is no data
// file: refused at once, never waited on, the program goes on and nothing is made.
TEST_F(ManageFilesTest, ANameThatIsNoFileIsRefused) {
  // The keys go just far enough to reach the planted name: for OLD.PLD that is the source
  // question, for NEW.PLD the target question. The row differs accordingly, 15 for a source and 20
  // for a target.
  struct Case {
    const char* keys;
    const char* planted;
    int row;
    const char* message;
  };
  const Case cases[] = {
      {"1\rOLD\r\r", "OLD.PLD", 15, "OLD found.  File is not a PELIDOR data file."},
      {"2\rOLD\r\rNEW\r\r", "NEW.PLD", 20, "NEW found.  File is not a PELIDOR data file."},
      {"4\rOLD\r\rNEW\r\r", "NEW.PLD", 20, "NEW found.  File is not a PELIDOR data file."},
  };
  for (const Case& c : cases) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(std::string(c.keys) + " " + std::to_string(kind));
      TestProgram u;
      fs::path at = u.driveA() / c.planted;
      // When OLD.PLD itself is the planted name, its place must stay free, or the pipe, folder or
      // link could not be made there.
      if (std::string(c.planted) != "OLD.PLD")
        writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
      // The kinds are 0 for a pipe, 1 for a folder and 2 for a link to nothing. A pipe without a
      // writer would block a plain open for reading, so a program that failed to look first would
      // hang this test.
      if (kind == 0) {
        ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
      }
      if (kind == 1) fs::create_directory(at);
      if (kind == 2) fs::create_symlink("/nonexistent/X.PLD", at);
      // Taken after planting, so the planted entry is part of the count and any further entry
      // would show.
      long before = filesIn(u.driveA().path());
      u.type(c.keys);
      EXPECT_EQ(runManageFiles(u), kHungUp);
      EXPECT_TRUE(u.shows(c.row, 1, c.message));
      EXPECT_EQ(u.fg(c.row, 1), u.program().colours.alert);
      EXPECT_EQ(filesIn(u.driveA().path()), before);
    }
  }
}

// A source or target another program has open is refused where the step's other messages
// stand, and the question the name came from is asked again; no file changes.
TEST_F(ManageFilesTest, AListInUseByAnotherProgramIsRefused) {
  struct Case {
    const char* keys;
    const char* held;
    int row;
    const char* message;
    // The cursor returns to the last question that named the list: row 13 for the source drive and
    // row 18 for the target drive. A rename has no drive question, so it returns to the new name
    // on row 17.
    int askRow, askColumn;  // where the cursor waits afterwards
  };
  const Case cases[] = {
      {"3\rOLD\r\r", "A:OLD.PLD", 15, "`OLD' is in use by another PELIDOR.", 13, 47},
      {"2\rOLD\r\r", "A:OLD.PLD", 15, "`OLD' is in use by another PELIDOR.", 13, 47},
      {"2\rOLD\r\rNEW\r\r", "A:NEW.PLD", 20, "`NEW' is in use by another PELIDOR.", 18, 47},
      {"4\rOLD\r\rNEW\r\r", "A:NEW.PLD", 20, "`NEW' is in use by another PELIDOR.", 18, 47},
      {"1\rOLD\r\rNEW\r", "A:NEW.PLD", 19, "`NEW' is in use by another PELIDOR.", 17, 47},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram u;
    // The two lists differ in length and description, so a copy or merge that went ahead in spite
    // of the refusal would show in the bytes compared below.
    std::string old = sampleList(3), other = sampleList(2, "THEIRS");
    writeFileBytes(u.driveA() / "OLD.PLD", old);
    writeFileBytes(u.driveA() / "NEW.PLD", other);
    // The holder lives until the end of the loop body, so the list stays in use for the whole run.
    testing::OtherProgram holder(u.program().platform.drives, c.held);
    ASSERT_TRUE(holder.holds());
    u.type(c.keys);
    EXPECT_EQ(runManageFiles(u), kHungUp);
    EXPECT_TRUE(u.shows(c.row, 1, c.message));
    EXPECT_EQ(u.fg(c.row, 1), u.program().colours.alert);
    EXPECT_EQ(u.program().console().row, c.askRow);
    EXPECT_EQ(u.program().console().column, c.askColumn);
    EXPECT_EQ(readFileBytes(u.driveA() / "OLD.PLD"), old);
    EXPECT_EQ(readFileBytes(u.driveA() / "NEW.PLD"), other);
    EXPECT_FALSE(fs::exists(u.driveA() / "NEXT.PLD"));
  }

  // Once the other program has left, the same answers go through.
  testing::OtherProgram holder(t.program().platform.drives, "A:OLD.PLD");
  t.type("2\rOLD\r\r");
  // The other program leaves as the "X" is handed out, while the drive question is waiting after
  // the refusal. The Enter behind it takes drive A, and OLD need not be typed a second time.
  t.onKey("X", [&] { holder.leave(); });
  t.type("X\rNEW\r\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(20, 14, "COPY OF `A:OLD.PLD' TO `A:NEW.PLD' DONE"));
}

// From the moment a list is found to the end of the operation, both lists are held.
TEST_F(ManageFilesTest, TheListsAreHeldUntilTheOperationEnds) {
  writeFileBytes(onA("NEW.PLD"), sampleList(1, "KEEP ME"));
  const platform::Drives& drives = t.program().platform.drives;
  std::string atReplace, atFooter;
  // Asks for both lists as another program would, OLD.PLD first. The two askers are temporaries
  // and are gone when the lambda returns, before the operation goes on.
  auto seen = [&] {
    return std::string{testing::OtherProgram(drives, "A:OLD.PLD").state(),
                       testing::OtherProgram(drives, "A:NEW.PLD").state()};
  };
  t.onKey("y", [&] { atReplace = seen(); });
  t.onKey("x", [&] { atFooter = seen(); });
  // The "y" answers the replace question, when both lists were found but nothing was copied yet.
  // The "x" arrives at the footer, which ignores it, so it serves only to look at the lists after
  // the copy.
  t.type("2\rOLD\r\rNEW\r\ryx");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  // The state is U for a list the program holds and H for one that another program can have, so
  // both lists must be given up by the time the footer waits, not only when the command returns.
  EXPECT_EQ(atReplace, "UU");
  EXPECT_EQ(atFooter, "HH");
  EXPECT_EQ(readFileBytes(onA("NEW.PLD")), readFileBytes(onA("OLD.PLD")));
}

// Two drive letters for one folder: the same list, not one held by another program.
TEST_F(ManageFilesTest, TheSameListUnderAnotherDriveLetterIsItself) {
  // The list is already held by this very program as the source. Its identity must be settled
  // before the in-use check, or the program would take its own hold for that of another.
  t.mapDrive('B', t.driveA().path());
  t.type("2\rOLD\r\rOLD\rb");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(19, 15, "YOU CANNOT COPY A FILE TO ITSELF!  Re-enter file name."));
}

// Drive C has no folder here. As with the source, only the drive is asked for again and the target
// name NEW stands.
TEST_F(ManageFilesTest, TargetDriveNotReadyAsksForTheDriveAgain) {
  t.type("2\rOLD\r\rNEW\rc");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(20, 1, "Drive C is not available or disk is not ready."));
  EXPECT_EQ(t.fg(20, 1), alert());
  EXPECT_EQ(t.program().console().row, 18);
  EXPECT_EQ(t.program().console().column, 47);
}

// Unlike a target in use, a foreign target ends the whole operation, and it does so before any
// replace question. The file must keep its 0 bytes.
TEST_F(ManageFilesTest, ForeignTargetIsRefused) {
  writeFileBytes(onA("EMPTY.PLD"), "");  // an existing file of 0 bytes is no data file
  t.type("2\rOLD\r\rEMPTY\r\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(20, 1, "EMPTY found.  File is not a PELIDOR data file.  Operation aborted."));
  EXPECT_EQ(readFileBytes(onA("EMPTY.PLD")), "");
  expectCommonEnding();
}

// A merge does not create its target, so a missing one is reported and asked for again, where a
// copy would have made it.
TEST_F(ManageFilesTest, MergeNeedsAnExistingOtherTarget) {
  t.type("4\rOLD\r\rNOPE\r\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(17, 1, "MERGE `OLD' FILE INTO PELIDOR DATA FILE:"));
  // Row 19 is compared at its full width of 80 blanks, so nothing of the message may stand there.
  EXPECT_TRUE(t.shows(19, 1, std::string(80, ' ')));
  // Too long for the rest of row 19, the message starts on row 20.
  EXPECT_TRUE(
      t.shows(20, 1, "`NOPE' not found on disk in Drive A.  Re-enter file name, then drive name."));
  EXPECT_EQ(t.fg(20, 1), alert());
  EXPECT_FALSE(fs::exists(onA("NOPE.PLD")));
  EXPECT_TRUE(t.shows(17, 47, "________"));

  TestProgram u;
  writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
  u.type("4\rOLD\r\rOLD\r\r");
  EXPECT_EQ(runManageFiles(u), kHungUp);
  EXPECT_TRUE(u.shows(19, 15, "YOU CANNOT MERGE A FILE INTO ITSELF!  Re-enter file name."));
}

// Shows the question first with its default N, then answers it with Y in a second run.
TEST_F(ManageFilesTest, MergeIntoAnExistingListAsksContinue) {
  writeFileBytes(onA("MAIN.PLD"), sampleList(2));
  t.type("4\rOLD\r\rMAIN\r\r");
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(18, 1, "MERGE INTO `MAIN' ON DISK IN WHICH DRIVE?"));
  EXPECT_TRUE(t.shows(20, 1, "`A:MAIN.PLD' file exists.  Continue? (Y/N)  N"));

  TestProgram u;
  writeFileBytes(u.driveA() / "OLD.PLD", sampleList(3));
  writeFileBytes(u.driveA() / "MAIN.PLD", sampleList(2));
  u.type("4\rOLD\r\rMAIN\r\ry");
  EXPECT_EQ(runManageFiles(u), kHungUp);
  EXPECT_TRUE(u.shows(20, 14, "MERGE OF `A:OLD.PLD' INTO `A:MAIN.PLD' DONE"));
  // The merged file has one header, the 2 entries of MAIN and the 3 of OLD, which makes 6 records
  // of 128 bytes. The header of the source is not carried over.
  EXPECT_EQ(readFileBytes(u.driveA() / "MAIN.PLD").size(), 6u * 128);
}

// Esc at the name gives up the whole operation, whereas Esc at the replace question of a copy
// keeps waiting.
TEST_F(ManageFilesTest, EscAtTheTargetNameIsNotDone) {
  t.type("1\rOLD\r\r").key(kEsc);
  EXPECT_EQ(runManageFiles(t), kHungUp);
  EXPECT_TRUE(t.shows(20, 33, "RENAME NOT DONE"));
  EXPECT_TRUE(fs::exists(onA("OLD.PLD")));
  expectCommonEnding();
}

TEST_F(ManageFilesTest, MainMenuAfterwardsHasNoFileSelected) {
  // The main menu opens MANAGE FILES with 10, the rename runs to its footer, and the last Enter
  // goes back to the main menu, where the script ends.
  t.type("10\r").type("1\rOLD\r\rNEW\r").type("\r");
  EXPECT_EQ(t.runMenu(), kHungUp);
  EXPECT_TRUE(t.shows(6, 36, "MAIN MENU"));
  EXPECT_EQ(t.fg(16, 28), 14);  // option 9 highlighted
  EXPECT_TRUE(fs::exists(onA("NEW.PLD")));
}

}  // namespace
}  // namespace pelidor::files
