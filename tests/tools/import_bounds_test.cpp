// SPDX-License-Identifier: GPL-3.0-or-later
// Import of endless or oversized input: the reading stops with a refusal of the whole file once
// a row is longer than any entry could use or there are more rows than a list can hold, having
// read only a bounded part of the input; a header of very many unknown columns names a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "tools/import_list.h"

namespace pelidor::tools {
namespace {

// An endless input: `head` once, then `repeated` for ever. Counts the bytes given.
struct Endless {
  std::string head;
  std::string repeated;
  std::size_t given = 0;

  std::size_t read(char* to, std::size_t most) {
    for (std::size_t i = 0; i < most; ++i, ++given) {
      to[i] = given < head.size() ? head[given] : repeated[(given - head.size()) % repeated.size()];
    }
    return most;
  }
};

TEST(ImportBounds, EndlessInputStopsWithARefusalAfterABoundedRead) {
  const std::string card = "BEGIN:VCARD\nVERSION:3.0\nN:DOE;JOHN;;;\nFN:JOHN DOE\nEND:VCARD\n";
  struct Case {
    std::string head, repeated, error;
  } cases[] = {
      {"", std::string(1, '\0'),
       "line 1: a row of more than 1048576 characters, more than any entry could use"},
      {"Name,City\n", "x",
       "line 2: a row of more than 1048576 characters, more than any entry could use"},
      {"Name\n", ",",
       "line 2: a row of more than 1048576 characters, more than any entry could use"},
      {"Name\n\"", "quoted\n",
       "line 2: a row of more than 1048576 characters, more than any entry could use"},
      {"Name\n", "JOHN DOE\n", "line 32768: more than 32766 rows, more than a list can hold"},
      {"Name\n", "BAD\n", "line 32768: more than 32766 rows, more than a list can hold"},
      {"Name,City\n", ",\n", "line 32769: more than 32767 empty rows, more than any table needs"},
      {"Name\n", "\n", "line 32769: more than 32767 empty rows, more than any table needs"},
      {"", card, "line 163831: more than 32766 rows, more than a list can hold"},
      {"BEGIN:VCARD\nNOTE:", "x",
       "line 1: more than 8388608 characters without the end of a vCard, more than any entry "
       "could use"},
      {card, "\n",
       "line 6: more than 8388608 characters without the end of a vCard, more than any entry "
       "could use"},
  };
  for (const Case& c : cases) {
    Endless input{c.head, c.repeated};
    ImportRows rows =
        readImportRows([&input](char* to, std::size_t most) { return input.read(to, most); });
    EXPECT_EQ(rows.error, c.error) << c.head << "|" << c.repeated;
    EXPECT_TRUE(rows.records.empty());
    // Not more than the longest row or card allowed, and a block, past where it stopped.
    EXPECT_LT(input.given, std::size_t{12} << 20) << c.head << "|" << c.repeated;
  }
}

TEST(ImportBounds, AListsWorthOfRowsAndARowJustWithinTheBoundAreRead) {
  std::string table = "Name,Organization\n";
  for (int i = 0; i < 32766; ++i) table += "JOHN DOE,\n";
  ImportRows full = readImportRows(table);
  EXPECT_EQ(full.error, "");
  EXPECT_EQ(full.records.size(), 32766u);

  // 1 MiB of fields and separators in one row: refused for its organization only.
  std::string wide = "Name,Organization\nJOHN DOE," + std::string((1 << 20) - 9, 'A') + "\n";
  ImportRows row = readImportRows(wide);
  EXPECT_EQ(row.error, "");
  ASSERT_EQ(row.refused.size(), 1u);
  EXPECT_EQ(row.refused[0].line, 2);
  ImportRows longer = readImportRows("Name,Organization\nJOHN DOE,A" + wide.substr(27));
  EXPECT_EQ(longer.error,
            "line 2: a row of more than 1048576 characters, more than any entry could use");
}

TEST(ImportBounds, AHeaderOfManyUnknownColumnsNamesTwentyAndCountsTheRest) {
  std::string header = "Name";
  for (int i = 0; i < 100000; ++i) header += ",c" + std::to_string(i);
  ImportRows rows = readImportRows(header + "\nJOHN DOE" + std::string(100000, ',') + "\n");
  ASSERT_EQ(rows.error, "");
  ASSERT_EQ(rows.warnings.size(), 1u);
  std::string names;
  for (int i = 0; i < 20; ++i) names += (i ? ", \"c" : "\"c") + std::to_string(i) + "\"";
  EXPECT_EQ(rows.warnings[0].reason,
            "the columns " + names + " and 99980 more are skipped: a list has no such field");
  EXPECT_EQ(rows.records.size(), 1u);

  ImportOptions strict;
  strict.strict = true;
  ImportRows refused = readImportRows(header + "\n", strict);
  EXPECT_EQ(refused.error, "line 1: the header names columns " + names +
                               " and 99980 more that a list does not have");
}

}  // namespace
}  // namespace pelidor::tools
