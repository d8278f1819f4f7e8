// SPDX-License-Identifier: GPL-3.0-or-later
// Random keys: seeded streams of thousands of keys typed into the whole program, from the
// title screen on, with data files on drives A and B and the in-memory printer. Nothing may
// crash or trip a sanitizer, the program must come to the end of every stream (the stream
// running out ends it like a closed window), and every file left on the drives must be a
// sound data file: the header of one of the program's lists, a count of records that the
// file holds, and every record up to it an entry or a deleted entry.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"
#include "tools/check_list.h"
#include "tools/list_path.h"

namespace pelidor {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using testing::TestProgram;

// How often each option of the main menu ran, over all streams.
std::array<int, 12> optionRuns{};
std::array<shell::Command, 11> realCommands{};

template <int N>
void counted(shell::Program& p) {
  ++optionRuns[N];
  realCommands[N](p);
}

void countCommands(shell::Program& p) {
  shell::MenuCommands& c = p.commands;
  for (int n = 1; n <= 8; ++n) realCommands[static_cast<std::size_t>(n)] = c.records[n];
  realCommands[9] = c.selectFiles;
  realCommands[10] = c.manageFiles;
  c.records = {nullptr,    counted<1>, counted<2>, counted<3>, counted<4>,
               counted<5>, counted<6>, counted<7>, counted<8>};
  c.selectFiles = counted<9>;
  c.manageFiles = counted<10>;
}

std::string fixture(const std::string& name) {
  return testing::readFileBytes(fs::path(PELIDOR_FIXTURES) / name);
}

// Entries among deleted entries of both forms.
std::string withDeletedEntries() {
  testing::FixtureEntry ann{'P',  "ADAMS!ANN!!!", "",           "1 ELM ST.", "DOVER",
                            "DE", "19901",        "3025550100", "A1"};
  testing::FixtureEntry acme{'B',  "ACME TOOLS", "ACME TOOLS INC.", "PO BOX 9", "AUSTIN",
                             "TX", "78701",      "5125550101",      "T1"};
  testing::FixtureEntry older = ann;
  older.name = std::string(25, '~');
  testing::FixtureHeader h;
  h.description = "SOME GONE";
  return testing::pldFile(
      h, {testing::entryBytes(ann), testing::deletedBytes(), testing::entryBytes(older),
          testing::entryBytes(acme), testing::deletedBytes()});
}

// Not a list of this program, and shorter than a header: it must be left as it is.
const std::string kForeign = "Minutes of the meeting, 12 March.\r\nNothing to report.\r\n";

// A stream of keys: menu choices and file names now and then, so that the commands are
// reached, and otherwise single keys of every kind the keyboard sends.
class KeyStream {
 public:
  explicit KeyStream(unsigned seed) : rng_(seed) {}

  void typeInto(TestProgram& t, int count) {
    for (int i = 0; i < count; ++i) next(t);
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char pick(std::string_view from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

  void next(TestProgram& t) {
    int roll = below(1000);
    if (roll < 100) {  // a main-menu option (and, as often, an answer to another question)
      int option = 1 + below(11);
      if (option == 11 && below(3) != 0) option = 1 + below(10);
      t.type(std::to_string(option) + "\r");
    } else if (roll < 140) {  // a file name, on the drives or new
      const char* names[] = {"CLIENTS\r\r", "DELETED\r\r", "FRIENDS\rB", "NOTES\r\r",
                             "NEWLIST\r\r", "COPY1\rB",    "CLIENTS\r",  "FRIENDS\r"};
      t.type(names[below(8)]);
    } else if (roll < 200) {  // answers that take a screen further: ranges, fields, defaults
      const char* answers[] = {
          "1\r\r",
          "1\r99\r",
          "2\r4\r",
          "\r\r\r",
          "\r\r\r\r\r\r",
          "SMITH JOHN\r",
          "ACME INC.\r",
          "12 MAIN ST\r",
          "St. Louis\r",
          "mo\r",
          "63101\r",
          "K1A 0B1\r",
          "5551212\r",
          "A1\r",
          "YD\r",
          "N3DS\r",
          "JANE DOE\r\r\r\r\r\r\r\r\r",
          "b\rACME TOOLS\rSALES\r12 MAIN ST\rFRESNO\rca\r93721\r5595550000\rB-7\r\r",
          "1\r99\rYD\r\r",
          "1\r99\rN2L\r\r"};
      t.type(answers[below(20)]);
    } else if (roll < 290) {
      t.type(std::string(1, pick("0123456789")));
    } else if (roll < 440) {
      t.type(std::string(1, pick("YNSDCPABLVXMyn")));
    } else if (roll < 510) {
      t.type(std::string(1, pick("abcdefghijklmnopqrstuvwxyzEFGHIJKOQRTUWZ")));
    } else if (roll < 660) {
      t.key(keys::kEnter);
    } else if (roll < 710) {
      t.key(keys::kEsc);
    } else if (roll < 750) {
      t.key(keys::kBackspace);
    } else if (roll < 770) {
      t.key(keys::kHome);
    } else if (roll < 810) {
      const int scans[] = {keys::kScanUp,     keys::kScanDown,   keys::kScanLeft,
                           keys::kScanRight,  keys::kScanPageUp, keys::kScanPageDown,
                           keys::kScanInsert, keys::kScanDelete, keys::kScanEnd};
      t.key(keys::special(scans[below(9)]));
    } else if (roll < 830) {
      t.key(keys::special(keys::kScanF1 + below(10)));
    } else if (roll < 880) {
      t.type(" ");
    } else if (roll < 910) {
      t.type(std::string(1, pick("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")));
    } else if (roll < 950) {  // code page 437 beyond ASCII: accents, box drawing, 249, 255
      t.type(std::string(1, static_cast<char>(128 + below(128))));
    } else if (roll < 970) {  // other control characters
      t.type(std::string(1, pick("\x01\x02\x03\x07\x09\x0a\x0c\x10\x1a\x1c\x1f\x7f")));
    } else {  // a moment without keys: the clock moves on
      t.pause(1 + below(3000));
    }
  }

  std::mt19937 rng_;
};

// What is wrong with a file left on a drive, or an empty text.
std::string problemOf(const fs::path& path) {
  std::string name = path.filename().string();
  std::string bytes = testing::readFileBytes(path);
  if (bytes == kForeign) return {};
  if (name.size() < 5 || name.substr(name.size() - 4) != ".PLD") return "a file left behind";
  if (bytes.size() < 128) return "shorter than a header (" + std::to_string(bytes.size()) + ")";
  if (bytes.size() % 128 != 0) return "ends in part of a record";
  record::Record header{};
  std::copy(bytes.begin(), bytes.begin() + 128, header.begin());
  if (!tools::isDataFileHeader(header)) return "its header is not one of a data file";
  auto last = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[0]) |
                                        (static_cast<unsigned char>(bytes[1]) << 8));
  const long present = static_cast<long>(bytes.size() / 128);
  if (last < 1 || last > present) {
    return "it counts " + std::to_string(last) + " records and holds " + std::to_string(present);
  }
  for (long r = 2; r <= last; ++r) {
    std::string record = bytes.substr(static_cast<std::size_t>((r - 1) * 128), 128);
    std::string nameField = record.substr(1, 28);
    bool deleted = record == std::string(128, '\xF9') || nameField == std::string(25, '~') + "   ";
    bool entry = (record[0] == 'B' || record[0] == 'P') && record.find('\0') >= 120 &&
                 nameField.find_first_not_of(' ') != std::string::npos;
    if (!deleted && !entry) return "record " + std::to_string(r) + " is neither entry nor deleted";
  }
  // The list tools' check knows every field the entry form could have stored.
  tools::PathList list;
  tools::readPathList(path, list);
  tools::CheckReport report = tools::checkList(list, name);
  if (!report.problems.empty()) return report.text;
  return {};
}

TEST(RandomKeys, EveryStreamEndsAndLeavesSoundFiles) {
  const unsigned seeds[] = {1, 2, 3, 5, 8, 13, 21, 34};
  const int keysPerStream = 4000;
  optionRuns.fill(0);
  int exits = 0;
  for (unsigned seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestProgram t;
    testing::TempDir driveB;
    t.mapDrive('B', driveB.path());
    testing::writeFileBytes(t.driveA() / "CLIENTS.PLD", fixture("datafile/CLIENTS.PLD"));
    testing::writeFileBytes(t.driveA() / "DELETED.PLD", withDeletedEntries());
    testing::writeFileBytes(t.driveA() / "NOTES.PLD", kForeign);
    testing::writeFileBytes(driveB / "FRIENDS.PLD", fixture("print/FRIENDS.PLD"));
    for (const fs::path& folder : {t.driveA().path(), driveB.path()}) {
      for (const auto& f : fs::directory_iterator(folder)) {
        ASSERT_EQ(problemOf(f.path()), "") << "fixture " << f.path();
      }
    }
    countCommands(t.program());
    KeyStream(seed).typeInto(t, keysPerStream);

    // Option 11 ends a run; the menu then starts again on the rest of the stream.
    int status = t.runAll();
    while (status == 0 && !t.terminal().scriptEmpty()) {
      ++exits;
      t.program().rule = shell::Rule::errorTrap;
      status = t.runMenu();
    }
    EXPECT_TRUE(status == 129 || status == 0)
        << "status " << status << ": " << t.lastEnd.report << "\n"
        << t.screenDump();
    EXPECT_TRUE(t.terminal().scriptEmpty());

    for (const fs::path& folder : {t.driveA().path(), driveB.path()}) {
      for (const auto& f : fs::directory_iterator(folder)) {
        EXPECT_EQ(problemOf(f.path()), "") << f.path();
      }
    }
  }
  // The streams reach every option of the main menu.
  for (int n = 1; n <= 10; ++n) EXPECT_GT(optionRuns[static_cast<std::size_t>(n)], 0) << n;
  EXPECT_GT(exits, 0);
}

}  // namespace
}  // namespace pelidor
