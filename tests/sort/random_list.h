// SPDX-License-Identifier: GPL-3.0-or-later
// Random data files for the sort tests: entries drawn from small pools so that keys repeat,
// with abbreviations in all their spellings, small letters, accented letters, deleted entries
// in both forms (including an older-form name with something after its 25 "~"), and now and
// then records beyond the last record in use, which a sort must leave as they are.
#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include "support/pld_fixture.h"

namespace pelidor::sort::testing {

inline std::string randomList(std::mt19937& rng, int entries, bool tail) {
  using pelidor::testing::FixtureEntry;
  auto pick = [&](const auto& pool) { return pool[rng() % pool.size()]; };
  static const std::array<std::string, 12> personal = {
      "SMITH!JOHN!A.!JR.!DR.", "SMITH!JOHN!!!",   "Smith!John!!!",   "smith!john!!!",
      "DOE!JANE!!!MRS.",       "ST. JOHN!ANN!!!", "St. John!Ann!!!", "VAN BUREN!MARTIN!!!",
      "\x82LAN!MARIE!!!",      "MT. EDEN!JO!!!",  "1ST!ONE!!!",      "SMITH!JOHN!!!"};
  static const std::array<std::string, 10> business = {"ST. JUDE HOSPITAL", "Saint Jude Hospital",
                                                       "1st Avenue Bank",   "FIRST AVENUE BANK",
                                                       "Ft. Knox Storage",  "acme corp",
                                                       "ACME CORP",         "PT. REYES DAIRY",
                                                       "STA. ANA CAFE",     "ACME CORP"};
  static const std::array<std::string, 18> cities = {
      "ST. LOUIS", "SAINT LOUIS", "St. Louis", "st. louis",      "E. ORANGE",    "East ORANGE",
      "N. Platte", "MT. VERNON",  "FT. WORTH", "STE. GENEVIEVE", "Sta. Barbara", "1ST CITY",
      "PT. ARENA", "W. COVINA",   "S. BEND",   "BOSTON",         "boston",       "ST.PAUL"};
  static const std::array<std::string, 6> states = {"MO", "NJ", "CA", "ny", "Ma", ""};
  static const std::array<std::string, 5> postal = {"63101", "021081234", "K1A0B1", "", "63101"};
  static const std::array<std::string, 5> phones = {"5551212", "8055551212", "", "2125550000",
                                                    "5551212"};
  static const std::array<std::string, 6> ids = {"A1", "a1", "ZZ", "", "b2", "A1"};
  static const std::array<std::string, 3> olderTails = {"   ", "ABC", "~~~"};

  std::vector<std::string> records;
  for (int i = 0; i < entries; ++i) {
    unsigned kind = rng() % 20;
    FixtureEntry e;
    e.nameMode = rng() % 2 ? 'P' : 'B';
    e.name = e.nameMode == 'P' ? pick(personal) : pick(business);
    e.organization = rng() % 3 ? pick(business) : "";
    e.street = "12 MAIN ST.";
    e.city = pick(cities);
    e.state = pick(states);
    e.postalCode = pick(postal);
    e.telephone = pick(phones);
    e.idCode = pick(ids);
    if (kind == 0) {
      records.push_back(pelidor::testing::deletedBytes());
      continue;
    }
    if (kind == 1) {
      // The older deletion mark: 25 "~" in the name, the rest of the entry as it was.
      e.name = std::string(25, '~') + pick(olderTails);
    }
    records.push_back(pelidor::testing::entryBytes(e));
  }
  pelidor::testing::FixtureHeader header;
  header.sortState = "CITY";
  header.lastUpdate = "01-02-1989";
  header.description = "RANDOM LIST";
  header.programTag = "OLDPROG 1.00";
  std::string bytes = pelidor::testing::pldFile(header, records);
  if (tail) {
    // Records left beyond the last one in use, and a piece of one.
    bytes += pelidor::testing::deletedBytes();
    FixtureEntry left;
    left.name = "LEFT!BEHIND!!!";
    bytes += pelidor::testing::entryBytes(left);
    bytes += "PARTIAL RECORD";
  }
  return bytes;
}

}  // namespace pelidor::sort::testing
