// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of a list's records: 128-byte records, record 1 the header, records 2 to
// lastRecord the entries; the fields of each, and the reading and writing of a field's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelidor::record {

inline constexpr int kRecordSize = 128;
// The largest record number a header can count (a 16-bit count): the header and 32 766
// entries.
inline constexpr int kMostRecords = 32767;
using Record = std::array<unsigned char, kRecordSize>;

// A field of a record: byte offset and width.
struct Field {
  int offset;
  int width;
};

// FileHeader, record 1.
namespace header {
inline constexpr Field lastRecord{0, 3};     // 16-bit little-endian signed, then a space
inline constexpr Field sortState{3, 16};     // sort-order text, or code 0 and 15 spaces
inline constexpr Field lastUpdate{19, 10};   // MM-DD-YYYY
inline constexpr Field description{29, 55};  // upper case; 55 NULs when none was entered
inline constexpr Field reserved{84, 32};     // 32 spaces
inline constexpr Field programTag{116, 12};  // "PELIDOR 3.21"
}  // namespace header

// EntryRecord, records 2 to lastRecord.
namespace fields {
inline constexpr Field nameMode{0, 1};  // "B" business, "P" personal
inline constexpr Field name{1, 28};
inline constexpr Field organization{29, 25};
inline constexpr Field street{54, 20};
inline constexpr Field city{74, 18};
inline constexpr Field state{92, 2};
inline constexpr Field postalCode{94, 9};
inline constexpr Field telephone{103, 10};  // right-justified
inline constexpr Field idCode{113, 7};
inline constexpr Field filler{120, 8};
}  // namespace fields

inline constexpr unsigned char kDeletedByte = 249;  // "∙", the deletion mark

// The raw bytes of a field.
std::string getField(const Record& record, Field field);
// Writes a value cut to the field's width and padded with spaces on the right (left) or on
// the left (right).
void putLeft(Record& record, Field field, std::string_view value);
void putRight(Record& record, Field field, std::string_view value);
// The header's lastRecord as the stored 16-bit signed value; putLastRecord also writes the
// space that follows it.
int getLastRecord(const Record& record);
void putLastRecord(Record& record, int lastRecord);

// Unsorted: one byte of code 0 and 15 spaces.
std::string unsortedState();

// Deleted in either form: all 128 bytes code 249, or a name of 25 "~" and 3 spaces.
bool isDeletedRecord(const Record& record);
// The sort's looser test: all code 249, or a name beginning with 25 "~".
bool isDeletedForSort(const Record& record);
bool isAllNul(const Record& record);

// The records a file of `size` bytes holds, header included; a last record cut short counts,
// as it reads with NULs in place of what is missing.
int recordsPresent(std::uint64_t size);

// How a header's count is read against the records its file holds: the one reading every
// command and tool makes of it. A count is damage when it counts past the records present, or
// when it is below 1 while entries are present; either way the list is its records present,
// never an empty or a new list.
struct StoredCount {
  int lastRecord = 1;    // the records to work on, the header included
  bool damaged = false;  // the stored count is not what the file holds
};

// The reading of `stored` (the header's count as stored) for a file holding `present` records,
// the header included (a last record cut short counts).
StoredCount readStoredCount(int stored, int present);

}  // namespace pelidor::record
