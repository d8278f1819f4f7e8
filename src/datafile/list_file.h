// The data file (.PLD): 128-byte records, record 1 the FileHeader, records 2 to lastRecord
// the entries. ListFile is the open data file of a record command, with its one record buffer
// and the header values read when it was opened.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "datafile/list_lock.h"
#include "platform/disk.h"
#include "shell/program.h"

namespace pelidor::datafile {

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

struct ListFile {
  std::string path;  // "A:NAME.PLD"
  ListLock lock;     // on the list while a command has it; outlasts the file's descriptor
  platform::DiskFile file;
  Record buffer{};
  int lastRecord = 1;         // from the header; 1 when it holds no entries
  int storedCount = 0;        // the header's count as stored
  bool damagedCount = false;  // the stored count is damage (see record::readStoredCount)
  std::string lastUpdate;     // MM-DD-YYYY; today when the stored date begins with code 0
  std::string sortState;      // the stored text up to its first pair of spaces
};

// Reads record 1 of an open file into the buffer and takes the header values from it, the
// count read against the records the file holds (record::readStoredCount): a count past them,
// or one below 1 while entries are present, is damage, not entries, so the list is taken to
// hold the records present, and damagedCount is set.
platform::Condition loadHeader(ListFile& file, const std::string& today);
// Derives lastRecord, lastUpdate and sortState from a header record read alone, as if the
// file held the records it counts: a count below 1 is a list without entries.
void readHeaderValues(const Record& headerRecord, const std::string& today, ListFile& file);

// The records a file of `size` bytes holds, header included; a last record cut short counts,
// as it reads with NULs in place of what is missing.
int recordsPresent(std::uint64_t size);

// Whole records between the file and the buffer; n >= 1. Reading past the end gives NULs.
platform::Condition tryReadRecord(ListFile& file, int n);
platform::Condition tryWriteRecord(ListFile& file, int n);
// The same under the recovery rule in force: a failure ends the program.
void readRecord(shell::Program& p, ListFile& file, int n);
void writeRecord(shell::Program& p, ListFile& file, int n);
// Flushes what was written to the disk itself.
void syncListFile(shell::Program& p, ListFile& file);

// Deletes the file when it was never written (its header still reads as 128 NULs); closes it.
void removeIfEmpty(shell::Program& p, ListFile& file);

// Opens the selected file, runs a record command on it, removes it when it stayed empty and
// closes it; the list is locked against other programs all the while. The main menu runs
// options 1 to 8 through this. Returns false, running nothing, when another program holds the
// list; when the name no longer names a file, or no longer names the list that was on the disk
// when it was selected, nothing runs and the selection is cleared.
bool withSelectedFile(shell::Program& p, shell::Command command);

// The open file of the record command under way.
ListFile& openFile(shell::Program& p);

namespace location {
inline constexpr int openSelected = 200;
inline constexpr int readRecord = 201;
inline constexpr int writeRecord = 202;
inline constexpr int removeEmpty = 203;
}  // namespace location

}  // namespace pelidor::datafile
