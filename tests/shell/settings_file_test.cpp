// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: where it is, what its lines set, and bad lines.
#include "shell/settings_file.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace pelidor::shell {
namespace {

// An XDG folder counts only when it is an absolute path: unset, empty and relative values all fall
// back to .config in the home folder. With neither variable set the path is empty.
TEST(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
  EXPECT_EQ(settingsFilePath("/cfg", "/home/ann"), "/cfg/pelidor/pelidor.conf");
  EXPECT_EQ(settingsFilePath(nullptr, "/home/ann"), "/home/ann/.config/pelidor/pelidor.conf");
  EXPECT_EQ(settingsFilePath("", "/home/ann"), "/home/ann/.config/pelidor/pelidor.conf");
  EXPECT_EQ(settingsFilePath("relative/cfg", "/home/ann"),
            "/home/ann/.config/pelidor/pelidor.conf");
  EXPECT_EQ(settingsFilePath(nullptr, nullptr), "");
}

// Drive A, unless named, is the data folder, made when missing; a folder named stays as it is.
TEST(SettingsFile, DriveAIsTheDataFolderUnlessNamed) {
  testing::TempDir dir;
  // These are only names: none of the folders exists yet. The first case therefore needs the whole
  // chain down to home/.local/share/pelidor made, and the next two must accept the same folder
  // when it is already there.
  const std::string home = (dir / "home").string();
  const std::string data = (dir / "data").string();
  const std::string elsewhere = (dir / "elsewhere").string();
  struct Case {
    const char* xdgDataHome;
    std::string named;  // drive A as the options left it
    std::string folder;
  };
  // The first three rows show an unusable XDG value falling back to the home folder. The last two
  // show that a named folder wins over a usable one, and that "." is kept as written, not made
  // absolute.
  const Case cases[] = {
      {nullptr, "", home + "/.local/share/pelidor"},
      {"", "", home + "/.local/share/pelidor"},
      {"relative/data", "", home + "/.local/share/pelidor"},
      {data.c_str(), "", data + "/pelidor"},
      {data.c_str(), ".", "."},
      {data.c_str(), elsewhere, elsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    platform::Drives drives;
    drives.folders[0] = c.named;
    ASSERT_EQ(settleDriveA(drives, c.xdgDataHome, home.c_str()), "");
    EXPECT_EQ(drives.folders[0], c.folder);
    if (c.named.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.folder));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(elsewhere));  // a folder named is not made

  // With no XDG folder and no home there is nowhere to put the data folder, so the message tells
  // the user which option to give.
  platform::Drives homeless;
  EXPECT_NE(settleDriveA(homeless, nullptr, nullptr).find("give --drive A=FOLDER"),
            std::string::npos);
  // A regular file stands where the parent folder should be, so pelidor cannot be made below it.
  // The drive's folder must stay empty after the failure.
  testing::writeFileBytes(dir / "file", "");
  platform::Drives blocked;
  EXPECT_NE(settleDriveA(blocked, (dir / "file").c_str(), home.c_str())
                .find("cannot make the folder of drive A, " + (dir / "file").string() + "/pelidor"),
            std::string::npos);
  EXPECT_EQ(blocked.folders[0], "");
}

TEST(SettingsFile, LinesSetTheOptionsOfTheSameNames) {
  Settings s;
  // The text mixes CRLF and LF endings, indented lines, keys in either case and spaces around "="
  // or none, and its last line has no line end. Spaces inside a value stay, as in /srv/old lists.
  // Spaces at its ends are dropped unless quotes hold them, as on the drive C line.
  std::string text =
      "# my lists\r\n"
      "\n"
      "   drive A = ~/lists\r\n"
      "Drive  b=/srv/old lists\n"
      "printer = |lp -o raw\n"
      "machine = ti\n"
      "model = 253\n"
      "monochrome = yes\n"
      "  # indented comment\n"
      "drive C = \"  spaced  \"";
  ASSERT_EQ(applySettingsText(text, "pelidor.conf", "/home/ann", s), "");
  EXPECT_EQ(s.drives.folders[0], "/home/ann/lists");
  EXPECT_EQ(s.drives.folders[1], "/srv/old lists");
  EXPECT_EQ(s.drives.folders[2], "  spaced  ");
  EXPECT_EQ(s.printer, "|lp -o raw");
  EXPECT_EQ(s.machine, platform::MachineKind::ti);
  EXPECT_EQ(s.model, 253);
  EXPECT_TRUE(s.monochrome);

  Settings off;
  ASSERT_EQ(applySettingsText("monochrome = no\n", "f", "", off), "");
  EXPECT_FALSE(off.monochrome);
}

TEST(SettingsFile, TildeStandsForTheHomeFolderInEveryPath) {
  struct Case {
    const char* line;
    std::string printer;
    std::string driveB;
  };
  // Both fields are compared in every case, so a line must set its own option and leave the other
  // empty. The slash at the end of pdf:~/printouts/ has to survive the replacement.
  for (const Case& c :
       {Case{"printer = pdf:~/labels.pdf", "pdf:/home/ann/labels.pdf", ""},
        Case{"printer = pdf:~/printouts/", "pdf:/home/ann/printouts/", ""},
        Case{"printer = ~/out.prn", "/home/ann/out.prn", ""},
        Case{"printer = pdf:|lp", "pdf:|lp", ""}, Case{"drive B = ~", "", "/home/ann"}}) {
    Settings s;
    ASSERT_EQ(applySettingsText(c.line, "pelidor.conf", "/home/ann", s), "") << c.line;
    EXPECT_EQ(s.printer, c.printer) << c.line;
    EXPECT_EQ(s.drives.folders[1], c.driveB) << c.line;
  }
}

TEST(SettingsFile, AMalformedLineIsReportedWithItsNumber) {
  const std::pair<std::string, std::string> cases[] = {
      {"# fine\nprinter |lp\n", "pelidor.conf:2: expected a setting as key = value"},
      {"colour = red\n", "pelidor.conf:1: there is no setting \"colour\""},
      {"machine = unknown\n", "pelidor.conf:1: machine takes compatible, ibm or ti, not unknown"},
      {"\n\ndrive K = /tmp\n", "pelidor.conf:3: drive letters are A to J, not K"},
      {"drive = /tmp\n", "pelidor.conf:1: a drive is set as drive X = FOLDER, X from A to J"},
      {"machine = mac\n", "pelidor.conf:1: machine takes compatible, ibm or ti, not mac"},
      {"model = 999\n", "pelidor.conf:1: model takes a number from 0 to 255"},
      {"monochrome = maybe\n", "pelidor.conf:1: monochrome takes yes or no, not maybe"},
      {"printer =\n", "pelidor.conf:1: printer needs a value after the ="},
      {" = x\n", "pelidor.conf:1: no setting is named before the ="},
      {"help = yes\n", "pelidor.conf:1: there is no setting \"help\""},
      {"\x1b[2J = 1\n", "pelidor.conf:1: there is no setting \"\\x1b[2j\""},
      {"monochrome = \x1b]0;x\x07\n",
       "pelidor.conf:1: monochrome takes yes or no, not \\x1b]0;x\\x07"},
      {"machine = \xc2\x9b"
       "2J\n",
       "pelidor.conf:1: machine takes compatible, ibm or ti, not \\xc2\\x9b2J"},
  };
  for (const auto& [text, error] : cases) {
    Settings s;
    EXPECT_EQ(applySettingsText(text, "pelidor.conf", "/home/ann", s), error);
  }
}

TEST(SettingsFile, OptionsOnTheCommandLineWin) {
  testing::TempDir dir;
  testing::writeFileBytes(dir / "pelidor.conf",
                          "drive A = /from/file\ndrive B = /file/b\nprinter = file.prn\n"
                          "machine = ti\n");
  Settings s;
  // The order matters: the file is read first and the options are then parsed into the same
  // settings, so whatever is typed overwrites. Drive B and the machine keep the file's values
  // because the command line does not name them.
  ASSERT_EQ(readSettingsFile(dir / "pelidor.conf", "/home/ann", s), "");
  ASSERT_EQ(parseOptions({"--drive", "A=/typed", "--printer", "|lp"}, s), "");
  EXPECT_EQ(s.drives.folders[0], "/typed");
  EXPECT_EQ(s.drives.folders[1], "/file/b");
  EXPECT_EQ(s.printer, "|lp");
  EXPECT_EQ(s.machine, platform::MachineKind::ti);

  // A missing file is no error: the message is empty and the settings stay as they were.
  Settings none;
  EXPECT_EQ(readSettingsFile(dir / "missing.conf", "/home/ann", none), "");
  EXPECT_EQ(none.drives.folders[0], "");  // not named: the data folder, once settled
}

// Only a regular file of a few lines is read; anything else is refused at once, without
// waiting on it or reading it whole.
TEST(SettingsFile, OnlyARegularFileOfSaneSizeIsRead) {
  testing::TempDir dir;
  std::filesystem::path fifo = dir / "fifo.conf";
  // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a reader that
  // did not check the kind of file first would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::path zero = dir / "zero.conf";
  // Reading /dev/zero never reaches an end, so this must be refused by its kind, seen through the
  // link, and not by counting bytes.
  std::filesystem::create_symlink("/dev/zero", zero);
  std::filesystem::path big = dir / "big.conf";
  testing::writeFileBytes(big, std::string(kMostSettingsBytes, '#') + "\nmachine = ti\n");
  std::filesystem::path folder = dir / "folder.conf";
  std::filesystem::create_directory(folder);
  std::filesystem::path fits = dir / "fits.conf";
  // The line end and "machine = ti" take 13 bytes, so this file is exactly kMostSettingsBytes long
  // and must still be accepted. The setting stands last, after one long comment, so it takes
  // effect only if the file is read to its end.
  testing::writeFileBytes(fits, std::string(kMostSettingsBytes - 13, '#') + "\nmachine = ti");
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {fifo, ": it is not a regular file"},
      {zero, ": it is not a regular file"},
      {big, ": it is larger than 64 KiB; a settings file is a few lines"},
      {folder, ": it is a folder"},
      {fits, ""},
  };
  for (const auto& [path, error] : cases) {
    Settings s;
    EXPECT_EQ(readSettingsFile(path, "/home/ann", s), error.empty() ? "" : path.string() + error);
    // The machine becomes ti only in the case without an error, so a refused file must not have
    // set it.
    EXPECT_EQ(s.machine == platform::MachineKind::ti, error.empty()) << path;
  }
}

}  // namespace
}  // namespace pelidor::shell
