// SPDX-License-Identifier: GPL-3.0-or-later
// Duplicates: the matcher on pairs of entries, lists with planted duplicates and near-misses,
// the report, and --delete with its copy, its lock and a kill at every write.
#include "tools/duplicates_list.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/fault_plan.h"
#include "tools/duplicate_matcher.h"
#include "tools/list_tool_fixture.h"
#include "tools/list_tools.h"

namespace pelidor::tools {
namespace {

using testing::entry;
using testing::pldFile;

// Both halves of a pair below get the same number, so the verdicts rest on the records and not on
// where they stand in a list.
MatchEntry matched(const std::string& bytes, int number = 1) {
  return matchEntry(testing::recordOf(bytes), 0, number);
}

TEST(DuplicateMatcher, PairsOfEntries) {
  struct Case {
    std::string a, b;
    // The reasons are bits that can be combined: the entries of WU!LI that share both address and
    // telephone expect two at once.
    unsigned reasons;  // without --household
    unsigned household;
  };
  const unsigned kAddress = kSameNameAndAddress;
  const unsigned kPhone = kSameTelephoneAndNames;
  // The household reason is expected just where the stronger ones fail. A pair that already has
  // the same name and address keeps that reason alone when the option is on.
  const unsigned kHouse = kSameHousehold;
  // Names are compared loosely, but not past a contradiction. BOB agrees with ROBERT and J. with
  // JOHN, while JR. against SR., or III against no suffix, keeps two people apart even with one
  // address and one telephone; a ", PHD" in the same place does not. ZIP codes agree on their
  // first five digits, so 68102 fits 681021234. Different apartments are different addresses, and
  // two entries without an address do not match on the name alone.
  const Case cases[] = {
      // Planted duplicates, one variation each.
      {entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "Smith!John!!!", "", "123 main st", "Salem", "OR", "97301"), kAddress, kAddress},
      {entry('P', "M\x81LLER!REN\x90!!!", "", "4 ELM ST", "AUSTIN", "TX", "73301"),
       entry('P', "MULLER!RENE!!!", "", "4 ELM ST", "AUSTIN", "TX", "73301"), kAddress, kAddress},
      {entry('P', "O'BRIEN!PAT!!!DR.", "", "9 OAK AVE", "BOSTON", "MA", "02134"),
       entry('P', "OBRIEN!PATRICK!!, PHD!", "", "9 OAK AVE", "BOSTON", "MA", "02134"), kAddress,
       kAddress},
      {entry('P', "JONES!BOB!!!", "", "7 PINE RD", "RENO", "NV", "89501"),
       entry('P', "JONES!ROBERT!!!", "", "7 PINE RD", "RENO", "NV", "89501"), kAddress, kAddress},
      {entry('P', "LEE!J.!Q.!!", "", "7 PINE RD", "RENO", "NV", "89501"),
       entry('P', "LEE!JOHN!QUINCY!!", "", "7 PINE RD", "RENO", "NV", "89501"), kAddress, kAddress},
      {entry('P', "KIM!ANN!!!", "", "12 North Main Street", "OMAHA", "NE", "68102"),
       entry('P', "KIM!ANN!!!", "", "12 N MAIN ST", "OMAHA", "NE", "68102"), kAddress, kAddress},
      {entry('P', "KIM!ANN!!!", "", "5 OAK ST APT 4", "OMAHA", "NE", "68102"),
       entry('P', "KIM!ANN!!!", "", "5 Oak Street #4", "OMAHA", "NE", "681021234"), kAddress,
       kAddress},
      {entry('P', "ROY!GUY!!!", "", "1 RUE PRINCIPALE", "HULL", "QC", "J8Y3Y7"),
       entry('P', "ROY!GUY!!!", "", "1 RUE PRINCIPALE", "HULL", "QC", "J8Y 3Y7"), kAddress,
       kAddress},
      // A postal code on one side only: the city tells.
      {entry('P', "ROY!GUY!!!", "", "1 RUE PRINCIPALE", "HULL", "QC", "J8Y3Y7"),
       entry('P', "ROY!GUY!!!", "", "1 RUE PRINCIPALE", "HULL", "QC", ""), kAddress, kAddress},
      // Moved, same telephone, with and without its area code.
      {entry('P', "WU!LI!!!", "", "1 A ST", "ERIE", "PA", "16501", "8145551234"),
       entry('P', "WU!LI!!!", "", "2 B ST", "ERIE", "PA", "16502", "5551234"), kPhone, kPhone},
      {entry('P', "WU!LI!!!", "", "1 A ST", "ERIE", "PA", "16501", "8145551234"),
       entry('P', "WU!LI!!!", "", "1 A STREET", "ERIE", "PA", "16501", "8145551234"),
       kAddress | kPhone, kAddress | kPhone},
      {entry('B', "ACME WIDGETS INC", "", "1 MILL RD", "TROY", "NY", "12180"),
       entry('B', "Acme Widgets, L.L.C.", "", "1 MILL ROAD", "TROY", "NY", "12180"), kAddress,
       kAddress},
      {entry('B', "THE ACME CORP", "", "1 MILL RD", "TROY", "NY", "12180"),
       entry('B', "ACME CORPORATION", "", "1 MILL RD", "TROY", "NY", "12180"), kAddress, kAddress},
      // Near-misses.
      {entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!!!", "", "99 ELM ST", "SALEM", "OR", "97301"), 0, 0},
      {entry('P', "SMITH!JOHN!!JR.!", "", "123 MAIN ST", "SALEM", "OR", "97301", "5035551234"),
       entry('P', "SMITH!JOHN!!SR.!", "", "123 MAIN ST", "SALEM", "OR", "97301", "5035551234"), 0,
       kHouse},
      {entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!!III!", "", "123 MAIN ST", "SALEM", "OR", "97301"), 0, kHouse},
      {entry('P', "SMITH!JOHN!!!", "", "5 OAK ST APT 4", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!!!", "", "5 OAK ST APT 5", "SALEM", "OR", "97301"), 0, 0},
      {entry('P', "SMITH!JANE!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"), 0, kHouse},
      {entry('P', "SMITH!JOHN!A.!!", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!B.!!", "", "123 MAIN ST", "SALEM", "OR", "97301"), 0, kHouse},
      {entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "MA", "01970"), 0, 0},
      {entry('P', "WU!LI!!!", "", "1 A ST", "ERIE", "PA", "16501", "8145551234"),
       entry('P', "WU!LI!!!", "", "2 B ST", "ERIE", "PA", "16502", "8145551235"), 0, 0},
      {entry('B', "ACME WIDGETS", "", "1 MILL RD", "TROY", "NY", "12180"),
       entry('B', "ACME GADGETS", "", "1 MILL RD", "TROY", "NY", "12180"), 0, 0},
      {entry('B', "SMITH JOHN", "", "123 MAIN ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!JOHN!!!", "", "123 MAIN ST", "SALEM", "OR", "97301"), 0, 0},
      {entry('P', "SMITH!JOHN!!!"), entry('P', "SMITH!JOHN!!!"), 0, 0},  // no address at all
  };
  for (const Case& c : cases) {
    MatchEntry a = matched(c.a), b = matched(c.b);
    EXPECT_EQ(matchReasons(a, b, false), c.reasons) << c.a << "\n" << c.b;
    // The same two entries are judged again with the household option, so the first call must not
    // leave anything behind that changes the second.
    EXPECT_EQ(matchReasons(a, b, true), c.household) << c.a << "\n" << c.b;
    // Every pair that matches shares a key, so the index offers it.
    MatchIndex index;
    // The index holds one side and is asked with the other, the way a search through a list would
    // meet them.
    index.add(a, 0);
    // A pair with any reason in this table also has one in its household column, so this condition
    // covers both columns. Pairs without a reason are not checked: the index may offer them, as
    // matchReasons turns them down.
    if (c.household != 0) {
      // The candidate must come back exactly once, also for a pair that agrees on address and
      // telephone together.
      EXPECT_EQ(index.candidates(b), std::vector<int>{0}) << c.b;
    }
  }
  EXPECT_EQ(reasonsText(kAddress | kPhone),
            "same name and address; same telephone and names that agree");
}

// A list of `size` entries of people and businesses that are all apart, with duplicates and
// near-misses planted among them; the groups that must be found, as record indexes.
struct PlantedList {
  std::vector<std::string> records;
  // Sets of sets, so the order in which groups or their members are found does not matter in a
  // comparison.
  std::set<std::set<int>> groups;           // without --household
  // Holds every group of the other set as well, plus the father and son pairs.
  std::set<std::set<int>> householdGroups;  // with it
};

// Builds the list by a fixed rule from the step number, without random numbers, so a failure at
// some size can be repeated. Planted pairs take two records in one step; the other steps add one
// record each.
PlantedList plantedList(int size) {
  static const char* const kSyllables[] = {"KA", "LO", "MI", "NU", "PE", "RA", "SO", "TI",
                                           "VA", "BE", "DO", "FU", "GA", "HE", "JO", "ZI"};
  static const char* const kStreets[] = {"OAK", "ELM", "PINE", "CEDAR", "MAPLE", "BIRCH"};
  PlantedList p;
  // Writes the step number in base 16 with a syllable for each digit, lowest digit first: 18 gives
  // MI, LO, KA, KA. Four syllables make 65536 different surnames, more than the largest list
  // tested needs, so entries of different steps never share one.
  auto last = [](int i) {
    std::string s;
    for (int k = 0; k < 4; ++k, i /= 16) s += kSyllables[i % 16];
    return s;
  };
  // Returns the 0-based index of the new record, the form in which the expected groups are kept.
  auto add = [&](const std::string& r) {
    p.records.push_back(r);
    return static_cast<int>(p.records.size()) - 1;
  };
  // The last argument is false for pairs that belong together as a household but must stay apart
  // otherwise.
  auto pair = [&](int a, int b, bool alsoAlone) {
    if (alsoAlone) p.groups.insert({a, b});
    p.householdGroups.insert({a, b});
  };
  // The loop counts steps while its condition counts records, since a step may add two.
  for (int i = 0; static_cast<int>(p.records.size()) < size; ++i) {
    const std::string name = last(i);
    const std::string number = std::to_string(i % 997 + 1);
    const std::string street = std::string(kStreets[i % 6]);
    // The remainder is taken before the addition, so the result runs from 10000 to 99998 and has
    // five digits throughout.
    const std::string zip = std::to_string(10000 + i * 7 % 89999);
    const std::string phone = std::to_string(5550000 + i);
    const int kind = i % 40;
    // A pair is planted only if both halves fit. Otherwise the step falls through to the single
    // entry at the end, which lets the list reach exactly the size asked for.
    const bool room = static_cast<int>(p.records.size()) + 2 <= size;
    if (kind == 1 && room) {  // business, with and without its suffix, case and punctuation
      int a = add(
          entry('B', name + " WIDGETS INC", "", number + " " + street + " ST", "TROY", "NY", zip));
      // The second half differs in the article, the case, the company suffix, the spelling of the
      // street and the longer ZIP code, yet must still match.
      int b = add(entry('B', "The " + name + " Widgets, L.L.C.", "",
                        number + " " + street + " Street", "Troy", "NY", zip + "1234"));
      pair(a, b, true);
    } else if (kind == 3 && room) {  // nickname and directional
      int a =
          add(entry('P', name + "!ROBERT!!!", "", number + " NORTH OAK STREET", "RENO", "NV", zip));
      int b = add(entry('P', name + "!BOB!!!", "", number + " N OAK ST", "RENO", "NV", zip));
      pair(a, b, true);
    } else if (kind == 5 && room) {  // initial, title and accents
      // The city is split into two literals because a hex escape takes in every hex digit that
      // follows it: written in one piece, \x90 would swallow the B, E and C after it.
      int a = add(entry('P', name + "!ELIZABETH!!!DR.", "", number + " " + street + " AVE",
                        "QU\x90"
                        "BEC",
                        "QC", "G1R4P5"));
      // Differs in the initial for the first name, the missing title, the plain E in the city, the
      // spelled-out AVENUE and the blank in the postal code.
      int b = add(entry('P', name + "!E.!!!", "", number + " " + street + " AVENUE", "QUEBEC", "QC",
                        "G1R 4P5"));
      pair(a, b, true);
    } else if (kind == 7 && room) {  // moved, telephone with and without its area code
      int a = add(entry('P', name + "!WILLIAM!!!", "", number + " " + street + " RD", "ERIE", "PA",
                        zip, "814" + phone));
      // All the moved entries share this one address, so only their surnames keep them from
      // matching each other. The telephone, seven digits against ten, is what ties each to its
      // first half.
      int b = add(entry('P', name + "!BILL!!!", "", "1 NEW ST", "ERIE", "PA", "16501", phone));
      pair(a, b, true);
    } else if (kind == 9 && room) {  // near-miss: the same name at another address
      add(entry('P', name + "!ANN!!!", "", number + " " + street + " ST", "OMAHA", "NE", zip,
                "402" + phone));
      // The telephone is the same for all these second halves. It would equal that of a first half
      // only at step 1234, and that step is of kind 34, not 9.
      add(entry('P', name + "!ANN!!!", "", number + " " + street + " ST", "LINCOLN", "NE", "68508",
                "4025551234"));
    } else if (kind == 11 && room) {  // near-miss: father and son by suffix
      int a = add(entry('P', name + "!JOHN!!JR.!", "", number + " " + street + " ST", "SALEM", "OR",
                        zip, "503" + phone));
      int b = add(entry('P', name + "!JOHN!!SR.!", "", number + " " + street + " STREET", "SALEM",
                        "OR", zip, "503" + phone));
      // Address and telephone are the same, so the suffixes alone must keep the two apart without
      // the household option.
      pair(a, b, false);
    } else if (kind == 13 && room) {  // near-miss: two units of one house
      // No pair is recorded for these two: they must stay apart with the household option too,
      // because the units differ.
      add(entry('P', name + "!MARY!!!", "", number + " " + street + " ST APT 4", "SALEM", "OR",
                zip));
      add(entry('P', name + "!MARY!!!", "", number + " " + street + " ST APT 5", "SALEM", "OR",
                zip));
    } else {
      static const char* const kFirst[] = {"ANN", "JOHN", "MARY", "PAUL", "RUTH", "OMAR"};
      // The filler: every third step gives a business, the others a person. Many share the town
      // and the street names, so the matcher has plenty of partial agreement to reject.
      add(entry(i % 3 ? 'P' : 'B',
                i % 3 ? name + "!" + kFirst[i % 6] + "!!!" : name + " AND SONS LTD", "",
                number + " " + street + " ST", "SALEM", "OR", zip, "503" + phone));
    }
  }
  return p;
}

// Runs the same stages as a search for duplicates: records to entries, entries to matching pairs,
// pairs to groups. Members are positions in the vector and start at 0, like the planted indexes,
// while the entry numbers passed along start at 1.
std::set<std::set<int>> groupsFound(const std::vector<std::string>& records, bool household) {
  std::vector<MatchEntry> entries;
  for (std::size_t i = 0; i < records.size(); ++i) {
    entries.push_back(matchEntry(testing::recordOf(records[i]), 0, static_cast<int>(i + 1)));
  }
  std::set<std::set<int>> out;
  for (const DuplicateGroup& g : groupPairs(entries.size(), matchingPairs(entries, household))) {
    out.insert(std::set<int>(g.members.begin(), g.members.end()));
  }
  return out;
}

TEST(DuplicateMatcher, PlantedDuplicatesAreFoundAndNearMissesAreNot) {
  // At size 2 there is no room for a pair, so no group may be found. At 41 the list holds one pair
  // of each kind: four groups, and a fifth with the household option.
  for (int size : {2, 41, 500, 32766}) {
    PlantedList p = plantedList(size);
    ASSERT_EQ(p.records.size(), static_cast<std::size_t>(size));
    EXPECT_EQ(groupsFound(p.records, false), p.groups) << size;
    EXPECT_EQ(groupsFound(p.records, true), p.householdGroups) << size;
    if (size >= 500) {
      // Guards against a comparison of two empty sets. 40 steps make 47 records and four groups;
      // 500 records reach into the eleventh round far enough for all its pairs, which gives 44.
      EXPECT_GE(p.groups.size(), 40u) << size;
    }
  }
}

// Runs a whole command line, its first word naming the tool, and returns what went to standard
// output.
std::string run(const std::vector<std::string>& args, int expected, std::string* err = nullptr) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runListTool(args), expected);
  // Taken even when the caller does not want it, because a capture has to be ended before the next
  // call can start one.
  std::string e = ::testing::internal::GetCapturedStderr();
  if (err) *err = e;
  return ::testing::internal::GetCapturedStdout();
}

TEST(DuplicatesCommand, ReportsGroupsWithinAndAcrossLists) {
  testing::TempDir dir;
  const std::string a = (dir / "A.PLD").string(), b = (dir / "B.PLD").string();
  testing::writeFileBytes(
      a, pldFile({}, {entry('P', "SMITH!ROBERT!!!", "", "12 North Oak Street", "SALEM", "OR",
                            "97301", "5035551234"),
                      entry('P', "DOE!JANE!!!", "", "1 ELM ST", "BEND", "OR", "97701"),
                      entry('P', "SMITH!BOB!!!", "", "12 N OAK ST", "SALEM", "OR", "973011234")}));
  // The deleted record keeps its place, so the entry after it is reported as number 2, but it does
  // not count among the 4 entries searched.
  testing::writeFileBytes(
      b, pldFile({}, {testing::deletedBytes(), entry('P', "SMITH!R.!!!", "", "500 NEW RD", "EUGENE",
                                                     "OR", "97401", "5551234")}));
  // The group forms through ROBERT: BOB shares his address, and R. in the other list shares his
  // telephone without the area code. BOB and R. have nothing but the name in common. The first
  // line joins the reasons of both links.
  EXPECT_EQ(run({"duplicates", a, b}, 0),
            "Group 1: same name and address; same telephone and names that agree\n"
            "  " +
                a +
                " entry 1: ROBERT SMITH, 12 North Oak Street, SALEM, OR 97301 "
                "((503) 555-1234)\n"
                "  " +
                a +
                " entry 3: BOB SMITH, 12 N OAK ST, SALEM, OR 97301-1234\n"
                "  " +
                b +
                " entry 2: R. SMITH, 500 NEW RD, EUGENE, OR 97401 (555-1234)\n"
                "1 group of likely duplicates among 4 entries.\n");
  // With one entry left in the list there is nothing to pair, and the output is still valid JSON.
  EXPECT_EQ(run({"duplicates", "--json", b}, 0), "{\"groups\": []}\n");
  // Without the second list the telephone link is gone, so a single reason remains.
  std::string json = run({"duplicates", "--json", a}, 0);
  EXPECT_EQ(json,
            "{\"groups\": [\n  {\"reasons\": [\"same name and address\"], \"entries\": [\n"
            "    {\"list\": \"" +
                a +
                "\", \"record\": 1, \"name\": \"ROBERT SMITH\", \"street\": "
                "\"12 North Oak Street\", \"city\": \"SALEM\", \"state\": \"OR\", \"postalCode\": "
                "\"97301\", \"telephone\": \"(503) 555-1234\"},\n"
                "    {\"list\": \"" +
                a +
                "\", \"record\": 3, \"name\": \"BOB SMITH\", \"street\": "
                "\"12 N OAK ST\", \"city\": \"SALEM\", \"state\": \"OR\", \"postalCode\": "
                "\"97301-1234\", \"telephone\": \"\"}]}\n]}\n");
  std::string err;
  run({"duplicates", a, (dir / "NONE.PLD").string()}, 1, &err);
  EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
  // The same list twice is a wrong command line, status 2, since each entry would turn up as a
  // duplicate of itself.
  run({"duplicates", a, a}, 2, &err);
  EXPECT_NE(err.find("is given twice"), std::string::npos) << err;
  run({"duplicates"}, 2, &err);
}

TEST(DuplicatesCommand, DeleteKeepsTheFullestEntryOfEachListAndACopy) {
  testing::TempDir dir;
  const std::string a = (dir / "A.PLD").string(), b = (dir / "B.PLD").string();
  // Entry 2 is the fullest of the three Smiths, with a telephone that has its area code. Entry 1
  // has none and entry 4 has seven digits, so those two go.
  const std::string aBytes =
      pldFile(testing::header(0, "CITY"),
              {entry('P', "SMITH!BOB!!!", "", "12 N OAK ST", "SALEM", "OR", "97301"),
               entry('P', "SMITH!ROBERT!!!", "", "12 North Oak Street", "SALEM", "OR", "97301",
                     "5035551234"),
               entry('P', "DOE!JANE!!!", "", "1 ELM ST", "BEND", "OR", "97701"),
               entry('P', "SMITH!R.!!!", "", "12 N OAK ST", "SALEM", "OR", "97301", "5551234")});
  // Only a duplicate of an entry of A: nothing of B is deleted.
  const std::string bBytes =
      pldFile({}, {entry('P', "DOE!JANE!!!", "", "1 ELM STREET", "BEND", "OR", "97701")});
  testing::writeFileBytes(a, aBytes);
  testing::writeFileBytes(b, bBytes);
  std::string out = run({"duplicates", "--delete", a, b}, 0);
  EXPECT_NE(out.find(a + ": deleted 2 entries (1, 4); the old list is kept as " +
                     (dir / "A.BAK").string()),
            std::string::npos)
      << out;
  EXPECT_EQ(testing::readFileBytes(dir / "A.BAK"), aBytes);
  EXPECT_EQ(testing::readFileBytes(b), bBytes);
  // A list in which nothing is deleted gets no copy.
  EXPECT_FALSE(std::filesystem::exists(dir / "B.BAK"));
  const std::string now = testing::readFileBytes(a);
  // Deleting marks records in place and does not shorten the file. The offsets below rely on that:
  // entry n starts at 128 times n.
  ASSERT_EQ(now.size(), aBytes.size());
  EXPECT_EQ(now.substr(128, 128), testing::deletedBytes());
  // Entries 2 and 3, one kept as the fullest and one without a partner in its own list, must be
  // untouched to the last byte.
  EXPECT_EQ(now.substr(256, 256), aBytes.substr(256, 256));
  EXPECT_EQ(now.substr(512, 128), testing::deletedBytes());
  EXPECT_EQ(now.substr(0, 19), aBytes.substr(0, 19));  // count and sort order kept
  EXPECT_NE(now.substr(19, 10), "03-05-1990");         // today's date
  // Run again: nothing more to delete, and the copy stays.
  EXPECT_EQ(run({"duplicates", "--delete", a, b}, 0),
            "Group 1: same name and address\n"
            "  " +
                a +
                " entry 3: JANE DOE, 1 ELM ST, BEND, OR 97701\n"
                "  " +
                b +
                " entry 1: JANE DOE, 1 ELM STREET, BEND, OR 97701\n"
                "1 group of likely duplicates among 3 entries.\n");
  // A copy that exists already is not written over, and nothing is deleted.
  testing::writeFileBytes(a, aBytes);
  std::string err;
  run({"duplicates", "--delete", a}, 1, &err);
  EXPECT_NE(err.find("A.BAK exists already; move it away first; nothing deleted"),
            std::string::npos)
      << err;
  EXPECT_EQ(testing::readFileBytes(a), aBytes);
}

// --delete killed before each of its file-changing calls in turn: each list is as it was, or
// has exactly its duplicates marked.
TEST(DuplicatesCommand, AKillAtAnyWriteLeavesEachListBeforeOrAfter) {
  testing::TempDir dir;
  const std::string a = (dir / "A.PLD").string(), b = (dir / "B.PLD").string();
  const std::string aBytes = pldFile(
      {},
      {entry('P', "SMITH!BOB!!!", "", "12 N OAK ST", "SALEM", "OR", "97301"),
       entry('P', "SMITH!ROBERT!!!", "", "12 NORTH OAK ST", "SALEM", "OR", "97301", "5035551234")});
  const std::string bBytes =
      pldFile({}, {entry('B', "ACME INC", "", "1 MILL RD", "TROY", "NY", "12180"),
                   entry('B', "ACME CORP", "", "1 MILL ROAD", "TROY", "NY", "12180", "5551234")});
  // Clears the folder before writing the lists, because a copy left by the previous round would
  // make the next run refuse to delete.
  auto reset = [&] {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove(e.path());
    testing::writeFileBytes(a, aBytes);
    testing::writeFileBytes(b, bBytes);
  };
  reset();
  platform::fileops::setFaultPlan("");
  // An undisturbed run first: it gives the number of calls to try and the contents each list must
  // have once its duplicates are marked.
  run({"duplicates", "--delete", a, b}, 0);
  const std::uint64_t calls = platform::fileops::callCount();
  const std::string aAfter = testing::readFileBytes(a), bAfter = testing::readFileBytes(b);
  // If the run changed nothing, before and after would be the same bytes and the loop below would
  // prove nothing.
  ASSERT_NE(aAfter, aBytes);
  ASSERT_NE(bAfter, bBytes);
  ASSERT_GE(calls, 4u);
  // Goes one past the last call, so the final round is not killed and shows that the command still
  // completes under this arrangement.
  for (std::uint64_t k = 1; k <= calls + 1; ++k) {
    reset();
    // The result is read with WIFEXITED, so it is the wait status of a child process: the kill
    // ends the child and the test goes on to look at the files.
    const int status = platform::fileops::runKilledAt(k, [&] {
      return duplicatesCommand({"--delete", a, b});
    });
    ASSERT_NE(status, -1);
    const std::string aNow = testing::readFileBytes(a), bNow = testing::readFileBytes(b);
    // Each list is judged by itself. A kill between the two may leave the first with its
    // duplicates marked and the second as it was; a mixture within one list is what must not
    // occur.
    EXPECT_TRUE(aNow == aBytes || aNow == aAfter) << "kill:" << k;
    EXPECT_TRUE(bNow == bBytes || bNow == bAfter) << "kill:" << k;
    if (k > calls) {
      // In the round without a kill the child must end by itself, and both lists must be finished.
      EXPECT_TRUE(WIFEXITED(status) && aNow == aAfter && bNow == bAfter);
    }
  }
}

}  // namespace
}  // namespace pelidor::tools
