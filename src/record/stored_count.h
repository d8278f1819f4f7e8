// How a list's header count is read against the records its file holds: the one reading every
// command and tool makes of it. A count is damage when it counts past the records present, or
// when it is below 1 while entries are present; either way the list is its records present,
// never an empty or a new list.
#pragma once

namespace pelidor::record {

struct StoredCount {
  int lastRecord = 1;    // the records to work on, the header included
  bool damaged = false;  // the stored count is not what the file holds
};

// The reading of `stored` (the header's count as stored) for a file holding `present` records,
// the header included (a last record cut short counts).
StoredCount readStoredCount(int stored, int present);

}  // namespace pelidor::record
