// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading of a header's stored count against the records a file holds.
#include "record/layout.h"

#include <gtest/gtest.h>

namespace pelidor::record {
namespace {

TEST(StoredCount, DamageIsACountPastTheRecordsOrBelowOneWithEntries) {
  struct Case {
    int stored, present;
    int lastRecord;
    bool damaged;
  };
  const Case cases[] = {
      {4, 4, 4, false},  // every record counted
      {2, 4, 2, false},  // records beyond the count, left by a sort: no entries
      {1, 1, 1, false},  // a header alone
      {9, 3, 3, true},   // past the end: the records present
      {5, 0, 1, true},   // past the end of an empty file
      {0, 0, 1, false},  // a new list, never written
      {0, 1, 1, false},  // a header that counts nothing, and nothing after it
      {0, 3, 3, true},   // below 1 with entries present: the records present
      {-1, 2, 2, true}, {-32768, 32767, 32767, true},
  };
  for (const Case& c : cases) {
    StoredCount read = readStoredCount(c.stored, c.present);
    EXPECT_EQ(read.lastRecord, c.lastRecord) << c.stored << " of " << c.present;
    EXPECT_EQ(read.damaged, c.damaged) << c.stored << " of " << c.present;
  }
}

}  // namespace
}  // namespace pelidor::record
