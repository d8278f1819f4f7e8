// SPDX-License-Identifier: GPL-3.0-or-later
// The stamp a command puts on a list's header: count, sort state, date and tag from what it
// did, and nothing else of the header touched.
#include "datafile/header_stamp.h"

#include <gtest/gtest.h>

#include <string>

namespace pelidor::datafile {
namespace {

using Date = HeaderChange::Date;

std::string bytes(const record::Record& r, record::Field f) {
  return record::getField(r, f);
}

TEST(HeaderStamp, SetsWhatTheCommandDidAndKeepsTheRest) {
  record::Record dated{};
  record::putLastRecord(dated, 7);
  putLeft(dated, record::header::sortState, "CITY");
  putLeft(dated, record::header::lastUpdate, "01-02-1989");
  putLeft(dated, record::header::description, "MY LIST");
  const record::Record undated{};  // a new list's header: NULs
  const std::string unsorted = record::unsortedState();
  // Each case: what the command did, and the count, sort state and date the header then holds.
  auto expectStamp = [](const char* what, const record::Record& before, const HeaderChange& change,
                        int lastRecord, const std::string& sortState,
                        const std::string& lastUpdate) {
    SCOPED_TRACE(what);
    record::Record h = before;
    stampHeader(h, change, "03-05-1990");
    EXPECT_EQ(record::getLastRecord(h), lastRecord);
    EXPECT_EQ(h[2], change.lastRecord ? ' ' : before[2]);
    EXPECT_EQ(bytes(h, record::header::sortState), sortState);
    EXPECT_EQ(bytes(h, record::header::lastUpdate), lastUpdate);
    EXPECT_EQ(bytes(h, record::header::programTag), "PELIDOR 3.21");
    EXPECT_EQ(bytes(h, record::header::description), bytes(before, record::header::description));
    EXPECT_EQ(bytes(h, record::header::reserved), bytes(before, record::header::reserved));
  };
  const std::string city = "CITY            ";
  expectStamp("nothing but the tag", dated, {}, 7, city, "01-02-1989");
  expectStamp("a new count", dated, {.lastRecord = 12}, 12, city, "01-02-1989");
  expectStamp("sorted", dated, {.sortState = "ZIP"}, 7, "ZIP             ", "01-02-1989");
  expectStamp("in no order, in any form", dated, {.sortState = std::string(1, '\0') + "X"}, 7,
              unsorted, "01-02-1989");
  expectStamp("entries changed", dated, {.date = Date::today}, 7, city, "03-05-1990");
  expectStamp("dated if undated, but dated", dated, {.date = Date::ifNone}, 7, city, "01-02-1989");
  expectStamp("dated if undated, and undated", undated, {.lastRecord = 1, .date = Date::ifNone}, 1,
              std::string(16, '\0'), "03-05-1990");
}

}  // namespace
}  // namespace pelidor::datafile
