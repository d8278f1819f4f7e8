// SPDX-License-Identifier: GPL-3.0-or-later
// Readable forms of records: name line, postal code, telephone, and the two screen lines.
#include "present/record_format.h"

#include <gtest/gtest.h>

#include <random>

#include "record/names.h"
#include "shell/screen.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::present {
namespace {

using pelidor::testing::FixtureEntry;
using pelidor::testing::recordOf;

record::Record recordOf(const FixtureEntry& e) {
  return recordOf(pelidor::testing::entryBytes(e));
}

TEST(RecordFormat, NameLine) {
  using namespace std::string_literals;
  struct Case {
    char mode;
    std::string stored, want;
  };
  const std::vector<Case> cases = {
      {'P', "SMITH!JOHN!A.!!DR.", "SMITH, JOHN A. DR."},
      {'P', "SMITH!JOHN!!JR.!DR.", "SMITH, JOHN JR. DR."},
      {'P', "SMITH!JOHN!!, PHD!DR.", "SMITH, JOHN DR., PHD"},
      {'P', "SMITH!JOHN!!JR., PHD!DR.", "SMITH, JOHN JR. DR., PHD"},
      {'P', "DOE!JANE!!!MRS.", "DOE, JANE MRS."},
      {'P', "SMITH!JOHN!!!", "SMITH, JOHN "},
      {'P', "SMITH!JOHN!!JR.!", "SMITH, JOHN JR."},
      {'P', "SMITH!JOHN!!, PHD!", "SMITH, JOHN, PHD"},
      {'P', "VAN BUREN!MARTIN!!III!", "VAN BUREN, MARTIN III"},
      // The longest line: a full 28-character field with middle name, suffix and title.
      {'P', "ABCDEFGH!KLMNOP!QRSTU!JR.!DR", "ABCDEFGH, KLMNOP QRSTU JR. DR"},
      // Business names exactly as stored, trailing spaces and title-like words included.
      {'B', "DR. JOHN SMITH, JR. & SONS", "DR. JOHN SMITH, JR. & SONS  "},
      // Damaged personal names. No "!": the whole field, without its filling spaces, is the
      // last name.
      {'P', "ONLY A NAME", "ONLY A NAME,  "},
      // A "!" missing: the rest without its filling spaces, and code 0 counts as filling too.
      {'P', "SMITH!JOHN", "SMITH, JOHN "},
      {'P', "SMITH!JOHN \0 \0"s, "SMITH, JOHN "},
      // The title stops at an accented letter.
      {'P', "SMITH!JOHN!A.!!D\x82R", "SMITH, JOHN A. D"},
      // Any kind but "B" is personal.
      {'X', "SMITH!JOHN!!!", "SMITH, JOHN "},
      // A field without its four "!" can make a line longer than 29: it is cut.
      {'P', "ABCDEFGHIJKLMNOPQRSTUVWXYZ!A", "ABCDEFGHIJKLMNOPQRSTUVWXYZ, A"},
  };
  for (const Case& c : cases) {
    FixtureEntry e;
    e.nameMode = c.mode;
    e.name = c.stored;
    EXPECT_EQ(formatNameLine(recordOf(e)), c.want) << c.stored;
  }
}

// The name line as the name rules read the field: the parts of record::splitPersonalName put
// together last name first. For every form of stored name, damaged ones included.
std::string referenceNameLine(const record::Record& record) {
  std::string nameField = record::getField(record, record::fields::name);
  if (record[0] == 'B') return nameField;
  record::PersonalName name = record::splitPersonalName(nameField);
  std::string line = name.last + ", " + name.first;
  if (!name.middle.empty()) line += " " + name.middle;
  const std::string& suffix = name.suffix;
  const std::string& title = name.title;
  auto comma = suffix.find(", ");
  if (suffix.empty()) {
    line += " " + title;
  } else if (title.empty()) {
    line += comma == 0 ? suffix : " " + suffix;
  } else if (comma == std::string::npos) {
    line += " " + suffix + " " + title;
  } else if (comma == 0) {
    line += " " + title + suffix;
  } else {
    line += " " + suffix.substr(0, comma) + " " + title + suffix.substr(comma);
  }
  if (line.size() > 29) line.resize(29);
  return line;
}

TEST(RecordFormat, NameLineOfEveryStoredForm) {
  using namespace std::string_literals;
  std::vector<std::pair<char, std::string>> names = {
      {'P', "SMITH!JOHN!A.!JR.!DR."},
      {'P', "SMITH!JOHN!!, PHD!DR."},
      {'P', "SMITH!JOHN!!JR., PHD!DR."},
      {'P', "SMITH!JOHN!!, PHD!"},
      {'P', "SMITH!JOHN!!!"},
      {'P', "ABCDEFGH!KLMNOP!QRSTU!JR.!DR"},
      {'P', "ONLY A NAME"},
      {'P', "SMITH!JOHN"},
      {'P', "SMITH!JOHN \0 \0"s},
      {'P', "SMITH!JOHN!A.!!D\x82R"},
      {'X', "SMITH!JOHN!!!"},
      {'B', "DR. JOHN SMITH, JR. & SONS"},
  };
  std::mt19937 rng(17);
  // Random fields, with plenty of "!" and with few.
  const std::string alphabets[] = {"AB!!!, .\0\xF9\x82"s, "AAB!, .\0\0\x82"s};
  for (int i = 0; i < 4000; ++i) {
    const std::string& alphabet = alphabets[i % 2];
    std::string name;
    for (int c = 0; c < 28; ++c) name += alphabet[rng() % alphabet.size()];
    names.push_back({rng() % 4 == 0 ? 'B' : 'P', name});
  }
  for (const auto& [kind, name] : names) {
    record::Record record;
    record.fill(' ');
    record[0] = static_cast<unsigned char>(kind);
    std::copy(name.begin(), name.end(), record.begin() + 1);
    NameLineBuffer buffer;
    EXPECT_EQ(formatNameLine(record, buffer), referenceNameLine(record)) << kind << name;
  }
}

TEST(RecordFormat, PostalCodeAndTelephone) {
  const std::vector<std::pair<std::string, std::string>> postal = {
      {"958141234", "95814-1234"},
      {"95814    ", "95814"},
      {"K1A0B1   ", "K1A 0B1   "},
      {"         ", "     "},
  };
  for (const auto& [field, want] : postal) EXPECT_EQ(formatPostalCode(field), want) << field;
  const std::vector<std::pair<std::string, std::string>> phones = {
      {"8055551212", "(805) 555-1212"},
      {"   5551212", "      555-1212"},
      {"          ", "          "},
  };
  for (const auto& [field, want] : phones) EXPECT_EQ(formatPhone(field), want) << field;
}

TEST(RecordFormat, TwoScreenLines) {
  pelidor::testing::TestProgram t;
  FixtureEntry e;
  e.name = "SMITH!JOHN!A.!JR.!DR.";
  e.organization = "ACME CORPORATION";
  e.street = "12 MAIN ST.";
  e.city = "SACRAMENTO";
  e.state = "CA";
  e.postalCode = "958141234";
  e.telephone = "9165551212";
  e.idCode = "VIP";
  record::Record r = recordOf(e);
  t.run([&](shell::Program& p) {
    shell::locate(p, 5, 1);
    showRecordLines(p, 2, r);
  });
  const shell::ColourRoles& c = t.program().colours;
  EXPECT_TRUE(t.shows(5, 1, " 1 "));
  EXPECT_EQ(t.fg(5, 2), 14);
  EXPECT_TRUE(t.shows(5, 8, "SMITH, JOHN A. JR. DR."));
  EXPECT_EQ(t.fg(5, 8), c.accent);
  EXPECT_TRUE(t.shows(5, 37, "ACME CORPORATION"));
  EXPECT_TRUE(t.shows(5, 66, "CODE: VIP    "));
  EXPECT_TRUE(t.shows(6, 8, "12 MAIN ST."));
  EXPECT_EQ(t.fg(6, 8), c.text);
  EXPECT_TRUE(t.shows(6, 30, "SACRAMENTO"));
  EXPECT_TRUE(t.shows(6, 50, "CA"));
  EXPECT_TRUE(t.shows(6, 54, "95814-1234"));
  EXPECT_TRUE(t.shows(6, 66, "(916) 555-1212"));
}

TEST(RecordFormat, DeletedRecordsInBothForms) {
  FixtureEntry older;
  older.name = std::string(25, '~');
  older.city = "STILL HERE";
  for (const std::string& bytes :
       {pelidor::testing::deletedBytes(), pelidor::testing::entryBytes(older)}) {
    pelidor::testing::TestProgram t;
    record::Record r = recordOf(bytes);
    t.run([&](shell::Program& p) {
      shell::locate(p, 5, 1);
      showRecordLines(p, 13, r);
      shell::printText(p, "NEXT", shell::newline);
    });
    EXPECT_EQ(t.row(5), " 12    ~~~~~~~~ DELETED ~~~~~~~~");
    EXPECT_EQ(t.row(6), "");
    EXPECT_TRUE(t.shows(7, 1, "NEXT"));
  }
}

}  // namespace
}  // namespace pelidor::present
