// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a realistic data file for the benchmarks: personal and business names, cities spelt
// with ST., MT., E. and the other abbreviations, some in small or mixed letters, postal codes
// and telephone numbers of every form, and a few deleted entries of both forms.
//
//   make_list OUT.PLD ENTRIES [SEED] [--lines ORDER LINES.TXT]
//
// With --lines it also writes every entry as one text line, its sort key first, for timing
// other sort programs on the same entries.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "sort/sort_keys.h"
#include "support/pld_fixture.h"

namespace {

using pelidor::testing::FixtureEntry;

// Some surnames hold spaces, an apostrophe or a period (DE LA CRUZ, O'BRIEN, ST. JOHN), so the
// lists also test names that are not one plain word.
const std::vector<std::string> kLast = {
    "SMITH",    "JOHNSON",   "WILLIAMS",  "BROWN",     "JONES",    "GARCIA",     "MILLER",
    "DAVIS",    "RODRIGUEZ", "MARTINEZ",  "HERNANDEZ", "LOPEZ",    "GONZALEZ",   "WILSON",
    "ANDERSON", "THOMAS",    "TAYLOR",    "MOORE",     "JACKSON",  "MARTIN",     "LEE",
    "PEREZ",    "THOMPSON",  "WHITE",     "HARRIS",    "SANCHEZ",  "CLARK",      "RAMIREZ",
    "LEWIS",    "ROBINSON",  "WALKER",    "YOUNG",     "ALLEN",    "KING",       "WRIGHT",
    "SCOTT",    "TORRES",    "NGUYEN",    "HILL",      "FLORES",   "GREEN",      "ADAMS",
    "NELSON",   "BAKER",     "HALL",      "RIVERA",    "CAMPBELL", "MITCHELL",   "CARTER",
    "ROBERTS",  "O'BRIEN",   "VAN BUREN", "ST. JOHN",  "MCDONALD", "DE LA CRUZ", "KOWALSKI"};
const std::vector<std::string> kFirst = {
    "JAMES",  "MARY",      "ROBERT",  "PATRICIA", "JOHN",    "JENNIFER", "MICHAEL", "LINDA",
    "DAVID",  "ELIZABETH", "WILLIAM", "BARBARA",  "RICHARD", "SUSAN",    "JOSEPH",  "JESSICA",
    "THOMAS", "SARAH",     "CHARLES", "KAREN",    "ANN",     "LUIS",     "CHEN",    "FATIMA"};
// Repeated empty strings are weights: five of the ten are empty, so about half the personal names
// have no title. The suffixes below work the same way with seven of ten.
const std::vector<std::string> kTitles = {"", "", "", "", "", "DR.", "MR.", "MRS.", "MS.", "REV."};
const std::vector<std::string> kSuffixes = {"", "", "", "", "", "", "", "JR.", "SR.", "III"};
const std::vector<std::string> kBusinessWords = {
    "ACME",   "GENERAL", "FIRST",  "ST. JUDE", "1ST",    "MT. HOPE", "PACIFIC", "ATLANTIC",
    "UNITED", "METRO",   "VALLEY", "HARBOR",   "SUMMIT", "PIONEER",  "LIBERTY", "CROWN"};
const std::vector<std::string> kBusinessKinds = {"HARDWARE", "BANK",     "INSURANCE", "BAKERY",
                                                 "MOTORS",   "HOSPITAL", "PRINTING",  "SUPPLY"};
// The empty string stands for a business without an ending; main tests for it so that the name
// gets no trailing space.
const std::vector<std::string> kBusinessEnds = {"INC", "CO.", "CORP", "& SONS", "LTD", ""};
struct Place {
  const char* city;
  const char* state;
};
// ST. LOUIS and SAINT LOUIS, or E. ORANGE and EAST ORANGE, put the short and the full spelling of
// one city into the same list.
const std::vector<Place> kPlaces = {
    {"ST. LOUIS", "MO"},      {"SAINT LOUIS", "MO"},    {"ST. PAUL", "MN"},
    {"MT. VERNON", "NY"},     {"E. ORANGE", "NJ"},      {"EAST ORANGE", "NJ"},
    {"FT. WORTH", "TX"},      {"N. LITTLE ROCK", "AR"}, {"W. PALM BEACH", "FL"},
    {"STE. GENEVIEVE", "MO"}, {"STA. BARBARA", "CA"},   {"PT. PLEASANT", "NJ"},
    {"S. BEND", "IN"},        {"NEW YORK", "NY"},       {"LOS ANGELES", "CA"},
    {"CHICAGO", "IL"},        {"HOUSTON", "TX"},        {"PHOENIX", "AZ"},
    {"PHILADELPHIA", "PA"},   {"SAN ANTONIO", "TX"},    {"SAN DIEGO", "CA"},
    {"DALLAS", "TX"},         {"SAN JOSE", "CA"},       {"AUSTIN", "TX"},
    {"BOSTON", "MA"},         {"SEATTLE", "WA"},        {"DENVER", "CO"},
    {"PORTLAND", "OR"},       {"TORONTO", "ON"},        {"MONTREAL", "QC"},
    {"VANCOUVER", "BC"},      {"SACRAMENTO", "CA"},     {"MIAMI", "FL"},
    {"ATLANTA", "GA"},        {"MINNEAPOLIS", "MN"},    {"CLEVELAND", "OH"}};

// Keeps a capital at the start and after a space, period, hyphen or '!', the mark between the
// parts of a name: SMITH!ANN becomes Smith!Ann. An apostrophe or a digit starts nothing, so
// O'BRIEN becomes O'brien and 1ST becomes 1st.
std::string mixedCase(const std::string& s) {
  std::string out = s;
  bool start = true;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z' && !start) c = static_cast<char>(c - 'A' + 'a');
    // Set after the letter is handled, so it speaks of the next character.
    start = c == ' ' || c == '.' || c == '-' || c == '!';
  }
  return out;
}

std::string smallLetters(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Returns text rather than a number, so leading zeros survive, as in 02110. Each digit takes one
// draw from the shared generator, so a change of length shifts everything drawn later.
std::string digits(std::mt19937& rng, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + rng() % 10);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_list OUT.PLD ENTRIES [SEED] [--lines ORDER LINES.TXT]\n");
    return 2;
  }
  std::string out = argv[1];
  int entries = std::atoi(argv[2]);
  // The seed is optional: a third argument that begins with '-' is taken for an option, and the
  // seed is then 1.
  unsigned seed = argc > 3 && argv[3][0] != '-' ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  int linesOrder = 0;
  std::string linesPath;
  // The bound i + 2 < argc makes sure that both values after --lines exist before they are read.
  // The search starts at 3 because the option may stand where the seed would.
  for (int i = 3; i + 2 < argc; ++i) {
    if (std::string(argv[i]) == "--lines") {
      linesOrder = std::atoi(argv[i + 1]);
      linesPath = argv[i + 2];
    }
  }
  // atoi gives 0 for text that is not a number, so such a count passes here and makes an empty
  // list.
  if (entries < 0 || entries > 32766) {
    std::fprintf(stderr, "make_list: ENTRIES is 0 to 32766\n");
    return 2;
  }

  std::mt19937 rng(seed);
  // Returns a reference into the pool, not a copy; the pools live as long as the program, so main
  // may hold on to it. A pool must not be empty, as its size is the divisor.
  auto pick = [&](const auto& pool) -> const auto& {
    return pool[rng() % pool.size()];
  };
  std::vector<std::string> records;
  for (int i = 0; i < entries; ++i) {
    // One roll settles whether an entry is deleted and in which form: 0 to 2 (about 3 in 100) give
    // deletedBytes() at once, 3 (about 1 in 100) gets the older mark at the end of the loop.
    unsigned roll = rng() % 100;
    if (roll < 3) {
      records.push_back(pelidor::testing::deletedBytes());
      continue;
    }
    FixtureEntry e;
    if (rng() % 4 == 0) {
      e.nameMode = 'B';
      e.name = pick(kBusinessWords) + " " + pick(kBusinessKinds);
      if (const std::string& end = pick(kBusinessEnds); !end.empty()) e.name += " " + end;
    } else {
      e.nameMode = 'P';
      std::string middle =
          rng() % 3 == 0 ? std::string(1, static_cast<char>('A' + rng() % 26)) + "." : "";
      // The five parts are last name, first name, middle initial, suffix and title. Empty parts
      // keep their separators, so a name with only the first two is SMITH!ANN!!!.
      e.name = pick(kLast) + "!" + pick(kFirst) + "!" + middle + "!" + pick(kSuffixes) + "!" +
               pick(kTitles);
    }
    e.organization = rng() % 2 ? pick(kBusinessWords) + " " + pick(kBusinessKinds) : "";
    e.street = std::to_string(1 + rng() % 9999) + " MAIN ST.";
    const Place& place = pick(kPlaces);
    e.city = place.city;
    e.state = place.state;
    // One roll for both fields, so an entry has altered letters in its city or its name but not in
    // both; seven in ten stay in capitals.
    unsigned letters = rng() % 10;
    if (letters == 0) e.city = mixedCase(e.city);
    if (letters == 1) e.city = smallLetters(e.city);
    if (letters == 2) e.name = mixedCase(e.name);
    // About 10 in 100 get the code with letters, 30 nine digits and 60 five digits. The choice
    // does not look at the state.
    e.postalCode = rng() % 10 == 0 ? "K1A0B1" : digits(rng, rng() % 3 == 0 ? 9 : 5);
    // 0 leaves the number out, 1 and 2 give seven digits, and 3 to 9 give ten.
    unsigned phone = rng() % 10;
    e.telephone = phone == 0 ? "" : digits(rng, phone < 3 ? 7 : 10);
    e.idCode = rng() % 3 == 0 ? ""
                              : std::string(1, static_cast<char>('A' + rng() % 5)) +
                                    std::to_string(rng() % 10);
    // Comes after the change of letter case and replaces the finished name; the other fields stay
    // filled in.
    if (roll == 3) e.name = std::string(25, '~');  // the older deletion mark
    records.push_back(pelidor::testing::entryBytes(e));
  }
  pelidor::testing::FixtureHeader header;
  header.description = "BENCHMARK LIST OF " + std::to_string(entries) + " ENTRIES";
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  std::string bytes = pelidor::testing::pldFile(header, records);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "make_list: cannot write %s\n", out.c_str());
    return 1;
  }

  // linesOrder stays 0 without --lines, so this also skips the text file when none was asked for.
  // The range check has to precede the cast to SortOrder.
  if (linesOrder >= 1 && linesOrder <= 8) {
    std::ofstream lines(linesPath, std::ios::binary | std::ios::trunc);
    auto order = static_cast<pelidor::sort::SortOrder>(linesOrder);
    for (const std::string& r : records) {
      pelidor::record::Record record;
      // std::copy does not check the room, so a record's bytes must fit into Record.
      std::copy(r.begin(), r.end(), record.begin());
      // The key stands first so that a program comparing whole lines orders them by it; the
      // entry's bytes follow with no separator. Deleted entries are written too.
      lines << pelidor::sort::buildSortKey(record, order) << r << '\n';
    }
    if (!lines) {
      std::fprintf(stderr, "make_list: cannot write %s\n", linesPath.c_str());
      return 1;
    }
  }
  return 0;
}
