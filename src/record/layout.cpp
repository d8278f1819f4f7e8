// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of a record read and written, and the tests of a record's state.
#include "record/layout.h"

#include <algorithm>

#include "record/names.h"

namespace pelidor::record {

// Moves values in and out of a record by offset and width, and judges the state of a record or
// list from the result. Reads return the full width, padding included, so comparisons must count
// the spaces. Both writers fill the whole field, leaving nothing of an older value behind.
std::string getField(const Record& record, Field field) {
  return std::string(reinterpret_cast<const char*>(record.data()) + field.offset,
                     static_cast<std::size_t>(field.width));
}

void putLeft(Record& record, Field field, std::string_view value) {
  for (int i = 0; i < field.width; ++i) {
    auto index = static_cast<std::size_t>(i);
    record[static_cast<std::size_t>(field.offset + i)] =
        index < value.size() ? static_cast<unsigned char>(value[index]) : ' ';
  }
}

void putRight(Record& record, Field field, std::string_view value) {
  // A value too wide keeps its first characters: 12 digits in a field of 10 lose the last two.
  if (static_cast<int>(value.size()) >= field.width) {
    putLeft(record, field, value);
    return;
  }
  std::string padded(static_cast<std::size_t>(field.width) - value.size(), ' ');
  padded += value;
  putLeft(record, field, padded);
}

int getLastRecord(const Record& record) {
  auto value = static_cast<std::uint16_t>(record[0] | (record[1] << 8));
  // The 16-bit step keeps the sign: bytes 255 and 255 give -1, not 65535.
  return static_cast<std::int16_t>(value);
}

void putLastRecord(Record& record, int lastRecord) {
  auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(lastRecord));
  record[0] = static_cast<unsigned char>(value & 0xFF);
  record[1] = static_cast<unsigned char>(value >> 8);
  record[2] = ' ';
}

std::string unsortedState() {
  std::string state(16, ' ');
  state[0] = '\0';
  return state;
}

bool isAllNul(const Record& record) {
  return std::all_of(record.begin(), record.end(), [](unsigned char b) { return b == 0; });
}

bool isDeletedRecord(const Record& record) {
  if (std::all_of(record.begin(), record.end(),
                  [](unsigned char b) { return b == kDeletedByte; })) {
    return true;
  }
  return getField(record, fields::name) == std::string(25, '~') + "   ";
}

bool isDeletedForSort(const Record& record) {
  if (std::all_of(record.begin(), record.end(),
                  [](unsigned char b) { return b == kDeletedByte; })) {
    return true;
  }
  return readsAsDeleted(getField(record, fields::name));
}

int recordsPresent(std::uint64_t size) {
  // Rounds up: 128 bytes make 1 record, 129 make 2.
  std::uint64_t records = (size + kRecordSize - 1) / kRecordSize;
  // The cap is applied before narrowing, so a huge file cannot overflow the int.
  return static_cast<int>(std::min<std::uint64_t>(records, kMostRecords));
}

StoredCount readStoredCount(int stored, int present) {
  const int held = std::max(present, 1);
  // With 5 present, a stored 0 or 7 reads as 5, damaged, and 3 stands. With none present, 0 reads
  // as 1, undamaged.
  if (stored < 1) return present >= 2 ? StoredCount{present, true} : StoredCount{1, false};
  if (stored > held) return {held, true};
  return {stored, false};
}

}  // namespace pelidor::record
