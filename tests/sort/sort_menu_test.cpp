// SPDX-License-Identifier: GPL-3.0-or-later
// SORT RECORDS: the menu, the capitals question, the footer and its "S".
#include "sort/sort_menu.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <random>

#include <filesystem>

#include "datafile/list_file.h"
#include "help/help_texts.h"
#include "platform/keys.h"
#include "sort/random_list.h"
#include "support/fault_plan.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::sort {
namespace {

using pelidor::testing::deletedBytes;
using pelidor::testing::entryBytes;
using pelidor::testing::FixtureEntry;
using pelidor::testing::pldFile;
using pelidor::testing::readFileBytes;
using pelidor::testing::TestProgram;
using platform::keys::kEnter;
using platform::keys::kEsc;

// Builds one entry for the list below. The telephone is the same for everyone, so under the
// telephone order the three people tie and only the deleted entry has a different key.
FixtureEntry person(const std::string& name, const std::string& city) {
  FixtureEntry e;
  e.name = name;
  e.city = city;
  e.telephone = "5551212";
  return e;
}

// smith sorts after SMITH unless letters are taken as capitals; a deleted entry sorts last.
const std::string kList = pldFile(
    {}, {entryBytes(person("smith!ann!!!", "boston")), deletedBytes(),
         entryBytes(person("SMITH!BOB!!!", "AUSTIN")), entryBytes(person("ADAMS!AL!!!", "ZION"))});

// Starts each test with the unsorted four-entry list in A:LIST.PLD, already selected. A sort
// rewrites that file, so tests that loop over answers or compare two sorts create their own
// TestProgram and write the list again, rather than reuse `t`.
struct SortMenu : ::testing::Test {
  TestProgram t;
  void SetUp() override {
    pelidor::testing::writeFileBytes(t.driveA() / "LIST.PLD", kList);
    t.program().selectedFile = "A:LIST.PLD";
  }
  int run() {
    return t.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); });
  }
  std::string file() const { return readFileBytes(t.driveA() / "LIST.PLD"); }
  // Entries count from 1: the 128-byte header comes first, so entry 2 starts at byte 256. The
  // added 1 skips the byte stored before the name.
  std::string nameAt(int entry) const { return file().substr(128 * entry + 1, 12); }
};

TEST_F(SortMenu, Layout) {
  t.type("\r");
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(t.shows(1, 33, " SORT RECORDS "));
  EXPECT_EQ(t.bg(1, 33), t.program().colours.accent);
  EXPECT_TRUE(t.shows(4, 35, "SORT MENU"));
  EXPECT_EQ(t.fg(4, 35), 14);
  EXPECT_TRUE(t.shows(6, 5, "1    NAME: Business & Personal Mixed"));
  EXPECT_TRUE(t.shows(7, 5, "2    NAME: Business, then Personal"));
  EXPECT_TRUE(t.shows(8, 5, "3    ORGANIZATION"));
  EXPECT_TRUE(t.shows(9, 5, "4    CITY"));
  EXPECT_TRUE(t.shows(6, 51, "5    STATE/PROVINCE"));
  EXPECT_TRUE(t.shows(7, 51, "6    POSTAL CODE"));
  EXPECT_TRUE(t.shows(8, 51, "7    TELEPHONE NUMBER"));
  EXPECT_TRUE(t.shows(9, 51, "8    ID CODE"));
  EXPECT_EQ(t.fg(9, 51), t.program().colours.text);
  EXPECT_TRUE(t.shows(12, 29, "ENTER OPTION NUMBER: "));
}

// Four ways out of the menu: Enter alone, Esc, a space with Enter, and 0 with Enter.
TEST_F(SortMenu, LeavingTheMenuSortsNothing) {
  for (const std::string& answer :
       {std::string("\r"), kEsc, std::string(" \r"), std::string("0\r")}) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", kList);
    u.program().selectedFile = "A:LIST.PLD";
    u.type(answer);
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1)
        << "answer " << answer;
    EXPECT_EQ(readFileBytes(u.driveA() / "LIST.PLD"), kList) << "answer " << answer;
    // Row 22 holds the footer's line once the capitals question has been passed, so an empty row
    // shows the footer was not reached.
    EXPECT_EQ(u.row(22), "") << "answer " << answer;
  }
}

// The first Enter submits the 9, which is refused; the second submits an empty answer and leaves.
TEST_F(SortMenu, NineAsksAgain) {
  t.type("9\r\r");
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(file(), kList);
  // The prompt starts at column 29 and is 21 characters long, so column 50 is the answer's place:
  // the refused 9 has been wiped from it.
  EXPECT_TRUE(t.shows(12, 50, " "));
}

TEST_F(SortMenu, CapitalsAnswers) {
  struct Case {
    std::string keys;
    const char* shown;  // at row 14, column 58
    const char* first;  // name of entry 1 afterwards
  };
  // The y takes effect without Enter and is shown as a capital; Enter alone means N. ADAMS comes
  // first either way, so these cases check the question, not the order.
  const std::vector<Case> cases = {
      {"1\ry", "Y", "ADAMS!AL!!! "},
      {"1\r\r", "N", "ADAMS!AL!!! "},
  };
  for (const Case& c : cases) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", kList);
    u.program().selectedFile = "A:LIST.PLD";
    // The pause keeps the last Enter from being used up by the sort, so that it reaches the footer
    // and leaves.
    u.type(c.keys).pause(10).type("\r");
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1);
    EXPECT_TRUE(u.shows(14, 20, "TREAT ALL LETTERS AS UPPERCASE? (Y/N) "));
    EXPECT_TRUE(u.shows(14, 58, c.shown));
    EXPECT_EQ(u.fg(14, 58), 7);
    std::string bytes = readFileBytes(u.driveA() / "LIST.PLD");
    EXPECT_EQ(bytes.substr(128 + 1, 12), c.first);
    EXPECT_TRUE(u.shows(22, 1, std::string(80, '\xC4')));
    EXPECT_TRUE(u.shows(23, 10, "TO SORT AGAIN"));
    EXPECT_TRUE(u.shows(23, 55, "PRESS <S>"));
  }
}

// The keys first differ in letter case: as capitals, SMITH!ANN comes before SMITH!BOB, but as
// typed a small m (109) comes after a capital M (77). ADAMS is entry 1 both times, which puts the
// two smiths at 2 and 3.
TEST_F(SortMenu, CapitalsDecideWhereSmallLettersGo) {
  // With "Y", smith and SMITH compare alike (ann before BOB); with "N", SMITH comes first.
  t.type("1\ry\r");
  run();
  EXPECT_EQ(nameAt(2), "smith!ann!!!");
  EXPECT_EQ(nameAt(3), "SMITH!BOB!!!");
  TestProgram u;
  pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", kList);
  u.program().selectedFile = "A:LIST.PLD";
  u.type("1\rn\r");
  u.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); });
  std::string bytes = readFileBytes(u.driveA() / "LIST.PLD");
  EXPECT_EQ(bytes.substr(2 * 128 + 1, 12), "SMITH!BOB!!!");
  EXPECT_EQ(bytes.substr(3 * 128 + 1, 12), "smith!ann!!!");
}

// With small letters sorted as capitals an accented letter sorts with its plain letter, a tie
// going by the byte (E, then é, then É); without, the order is the bytes', accented letters
// after every plain one.
TEST(SortMenuAccents, AccentedNamesInBothCapitalOptions) {
  const std::vector<std::string> names = {
      "ZOLA!EMILE!!!",    "\x90THIER!ANNE!!!", "ETHRIDGE!BOB!!!", "ETHERIDGE!CY!!!",
      "\x82thier!dan!!!", "ETHIER!ED!!!",      "Eaton!fay!!!",    "MU\xa5OZ!GUY!!!",
      "MUNOZ!HAL!!!",     "mu\xa4oz!ivy!!!",   "\x90THIER!ED!!!", "\x82thier!ed!!!",
  };
  // Written out by hand: 1-based places in `names`.
  const struct {
    char capitals;
    std::vector<int> order;
  } cases[] = {
      {'y', {7, 4, 2, 5, 6, 12, 11, 3, 8, 9, 10, 1}},
      {'n', {4, 6, 3, 7, 9, 8, 10, 1, 5, 12, 2, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("capitals ") + c.capitals);
    std::vector<std::string> entries;
    for (const std::string& name : names) entries.push_back(entryBytes(person(name, "X")));
    TestProgram t;
    pelidor::testing::writeFileBytes(t.driveA() / "LIST.PLD", pldFile({}, entries));
    t.program().selectedFile = "A:LIST.PLD";
    t.type(std::string("1\r") + c.capitals).pause(10).type("\r");
    EXPECT_EQ(t.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1);
    std::string bytes = readFileBytes(t.driveA() / "LIST.PLD");
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      const std::string& want = names[static_cast<std::size_t>(c.order[i] - 1)];
      EXPECT_EQ(bytes.substr(128 * (i + 1) + 1, want.size()), want) << "place " << i + 1;
    }
  }
}

// Esc during a sort leaves what its help page says: the records where the sort had moved them
// (all of them still there, deleted ones included) and the list marked unsorted.
TEST(SortMenuHelp, EscDuringTheSortLeavesWhatTheHelpSays) {
  std::string said;
  for (const std::string& line : help::helpPage(shell::HelpTopic::sortOrder).lines) {
    said += line + " ";
  }
  EXPECT_NE(said.find("THE RECORDS STAY WHERE THE SORT HAS MOVED THEM SO FAR, AND THE FILE IS "
                      "MARKED UNSORTED"),
            std::string::npos)
      << said;
  std::mt19937 rng(23);
  const std::string list = sort::testing::randomList(rng, 800, false);
  TestProgram t;
  pelidor::testing::writeFileBytes(t.driveA() / "LIST.PLD", list);
  t.program().selectedFile = "A:LIST.PLD";
  // The sort's first look at the keyboard takes "x"; the next one, Esc.
  t.type("1\rn").key("x").key(kEsc).pause(10).type("\r");
  EXPECT_EQ(t.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1);
  EXPECT_TRUE(t.shows(18, 30, "  SORTING ABORTED  "));
  const std::string after = readFileBytes(t.driveA() / "LIST.PLD");
  ASSERT_EQ(after.size(), list.size());
  EXPECT_EQ(after.substr(3, 16), std::string(1, '\0') + std::string(15, ' '));
  EXPECT_EQ(after.substr(0, 3), list.substr(0, 3));  // the count of records stays
  // The same live records, moved: none removed, none lost.
  auto live = [](const std::string& file) {
    std::vector<std::string> records;
    for (std::size_t at = 128; at + 128 <= file.size(); at += 128) {
      record::Record r;
      std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), 128, r.begin());
      if (!record::isDeletedForSort(r)) records.push_back(file.substr(at, 128));
    }
    return records;
  };
  std::vector<std::string> before = live(list), now = live(after);
  EXPECT_NE(now, before);
  std::sort(before.begin(), before.end());
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, before);
}

// Skipping the question still leads to the footer, where the final Enter leaves. No sort runs in
// between, so no pause is needed.
TEST_F(SortMenu, EscOrSpaceAtTheCapitalsQuestionSkipsTheSort) {
  for (const std::string& answer : {kEsc, std::string(" ")}) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", kList);
    u.program().selectedFile = "A:LIST.PLD";
    u.type("4\r" + answer + "\r");
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1);
    EXPECT_TRUE(u.shows(14, 58, " "));
    // Row 18 would carry the total of a finished sort.
    EXPECT_EQ(u.row(18), "");
    EXPECT_TRUE(u.shows(23, 10, "TO SORT AGAIN"));
    EXPECT_EQ(readFileBytes(u.driveA() / "LIST.PLD"), kList);
  }
}

TEST_F(SortMenu, TelephoneOrderAsksNothing) {
  // Keys typed during a sort are discarded; the pause lets the sort finish first.
  t.type("7\r").pause(10).type("\r");
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(t.row(14), "");
  // The total is 4 because the deleted entry is counted too, although the sort then removes it.
  EXPECT_TRUE(t.shows(18, 25, "TOTAL RECORDS SORTED:     4      "));
  EXPECT_EQ(file().substr(3, 16), "TELEPHONE NUMBER");
}

TEST_F(SortMenu, SortAgainWorksOnTheShortenedFile) {
  // The first run drops the deleted entry; "s" sorts again over the three left.
  t.type("4\r\r").pause(10).type("s6\r").pause(10).type("\r");
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(t.shows(18, 25, "TOTAL RECORDS SORTED:     3      "));
  // Row 19 reports removed entries; it must be empty now, with nothing left over from the first
  // run's report.
  EXPECT_EQ(t.row(19), "");
  EXPECT_EQ(file().substr(3, 16), "POSTAL CODE     ");
  // The count is stored low byte first and includes the header: 3 entries plus 1 gives 4, then 0.
  // The explicit length 3 is needed because the text contains a NUL, which would otherwise end it.
  EXPECT_EQ(file().substr(0, 3), std::string("\x04\x00 ", 3));  // lastRecord 4
}

// The sort with a full disk from the first write of the sorted list on.
void sortOnAFullDisk(shell::Program& p) {
  platform::fileops::setFaultPlan("enospc:2");  // the work file is made; its first write fails
  sortRecords(p);
  platform::fileops::setFaultPlan("");
}

// A disk that refuses the sorted list gets a message under the sort, never an ending: the list
// is as it was, and the footer offers to sort again.
TEST_F(SortMenu, ASortTheDiskRefusesLeavesTheListAsItWas) {
  t.type("4\r\r").pause(10).type("\r");
  EXPECT_EQ(t.run([](shell::Program& p) { datafile::withSelectedFile(p, sortOnAFullDisk); }), -1);
  EXPECT_TRUE(t.shows(20, 25, "DISK IS FULL.  SORT ABORTED."));
  EXPECT_EQ(t.fg(20, 25), t.program().colours.alert);
  EXPECT_EQ(t.row(18), "");
  EXPECT_TRUE(t.shows(23, 10, "TO SORT AGAIN"));
  EXPECT_EQ(file(), kList);
  EXPECT_EQ(pelidor::testing::fileNamesIn(t.driveA().path()), std::vector<std::string>{"LIST.PLD"});
}

// A sorted list is the same list as before, reached by the same names: the file a symbolic link
// leads to is sorted and the link stays, a second name (a hard link) reads the sorted list too,
// and the mode, owner and group are kept exactly.
TEST(SortMenuList, TheSortedListKeepsItsLinksModeAndOwner) {
  enum class Name { plain, symlink, hardLink };
  struct Case {
    const char* what;
    Name name;
    mode_t mode;
    uid_t owner;
  };
  const Case cases[] = {
      {"reached by a symbolic link", Name::symlink, 0644, 0},
      {"with a second name", Name::hardLink, 0644, 0},
      {"a 0666 list", Name::plain, 0666, 0},
      {"a 0600 list", Name::plain, 0600, 0},
      {"another user's list", Name::plain, 0640, 1002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram u;
    pelidor::testing::TempDir elsewhere;
    std::filesystem::path list = u.driveA() / "LIST.PLD";
    std::filesystem::path file = list;
    if (c.name == Name::symlink) {
      file = elsewhere / "REAL.PLD";
      std::filesystem::create_symlink(file, list);
    }
    pelidor::testing::writeFileBytes(file, kList);
    std::filesystem::path other = elsewhere / "OTHER.PLD";
    if (c.name == Name::hardLink) std::filesystem::create_hard_link(file, other);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (c.owner != 0 && ::chown(file.c_str(), c.owner, c.owner) != 0) {
      GTEST_SKIP() << "needs root to give a list away";
    }
    u.program().selectedFile = "A:LIST.PLD";
    u.type("4\r\r").pause(10).type("\r");
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1);
    std::string sorted = readFileBytes(file);
    EXPECT_EQ(sorted.substr(3, 4), "CITY");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.owner);
    if (c.name == Name::symlink) {
      EXPECT_TRUE(std::filesystem::is_symlink(list));
    }
    if (c.name == Name::hardLink) {
      EXPECT_EQ(readFileBytes(other), sorted);
      EXPECT_EQ(st.st_nlink, 2u);
    }
  }
}

// F1 pressed while the sort runs waits its turn like any other key and is used up by the
// sort: the sorted file is byte for byte the one sorted without it, and the footer's Enter
// still returns.
TEST(SortMenuHelp, F1DuringTheSortLeavesItsResult) {
  // The fixed seed makes the list repeatable, and both runs start from the same bytes, so the help
  // keys are the only difference between them.
  std::mt19937 rng(17);
  const std::string list = sort::testing::randomList(rng, 3000, false);
  auto sortWith = [&](bool help) {
    TestProgram u;
    pelidor::testing::writeFileBytes(u.driveA() / "LIST.PLD", list);
    u.program().selectedFile = "A:LIST.PLD";
    u.type("1\ry");
    if (help) {
      // The keys are queued right behind the y, with no pause, so they are already waiting when
      // the sort looks for Esc.
      for (int i = 0; i < 3; ++i) u.key(platform::keys::kF1);
    }
    u.pause(10).type("\r");
    EXPECT_EQ(u.run([](shell::Program& p) { datafile::withSelectedFile(p, sortRecords); }), -1);
    EXPECT_TRUE(u.shows(18, 25, "TOTAL RECORDS SORTED:"));
    return readFileBytes(u.driveA() / "LIST.PLD");
  };
  const std::string plain = sortWith(false);
  // Without this check, two runs that both left the list unsorted would also compare equal.
  EXPECT_NE(plain, list);
  EXPECT_EQ(sortWith(true), plain);
}

}  // namespace
}  // namespace pelidor::sort
