// The sort engine. Every entry is read once; the passes, comparisons and exchanges are those
// of the method run on the file itself, record by record, so the order that comes out is the
// same; then the whole new list is written back in one step.
#include "sort/sort_engine.h"

#include <cstring>
#include <vector>

#include "datafile/list_file.h"
#include "shell/error_trap.h"
#include "shell/screen.h"
#include "shell/texts.h"
#include "sort/replace_file.h"

namespace pelidor::sort {
namespace {

using datafile::kRecordSize;
using datafile::Record;

// One position of the file during the sort: the key of the entry standing there, packed for
// quick comparison (big-endian words, padded with code 0, then the length), and which entry
// it is.
struct Slot {
  std::uint64_t words[4];
  std::uint16_t length;
  std::uint16_t entry;  // index into the entries as read
  bool olderForm;       // a deleted entry in its older form, not yet rewritten
};
static_assert(kMaxKeyLength <= 4 * 8);

// Character by character by code; a key that is the beginning of the other is the smaller.
// Padding with code 0 and then comparing lengths gives exactly that.
bool greater(const Slot& a, const Slot& b) {
  for (int w = 0; w < 4; ++w) {
    if (a.words[w] != b.words[w]) return a.words[w] > b.words[w];
  }
  return a.length > b.length;
}

void packKey(const unsigned char* key, int length, Slot& slot) {
  unsigned char padded[32] = {};
  std::memcpy(padded, key, static_cast<std::size_t>(length));
  for (int w = 0; w < 4; ++w) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word = (word << 8) | padded[w * 8 + b];
    slot.words[w] = word;
  }
  slot.length = static_cast<std::uint16_t>(length);
}

Record deletedRecord() {
  Record r;
  r.fill(datafile::kDeletedByte);
  return r;
}

// The entries of one run: the file's records 1 to L as read, the positions, and which entries
// have been rewritten as current-form deleted entries.
struct SortTable {
  int lastRecord = 1;
  std::vector<unsigned char> records;  // record n at (n - 1) * 128
  std::vector<Slot> slots;             // position n (2..L) at n - 2
  std::vector<bool> rewritten;         // by entry index
  Slot deletedKey{};

  const unsigned char* entry(int index) const {
    return records.data() + static_cast<std::size_t>(index + 1) * kRecordSize;
  }
  // The record that stands at position n now.
  Record recordAt(int n) const {
    const Slot& s = slots[static_cast<std::size_t>(n - 2)];
    if (rewritten[s.entry]) return deletedRecord();
    Record r;
    std::memcpy(r.data(), entry(s.entry), kRecordSize);
    return r;
  }
};

void loadTable(shell::Program& p, datafile::ListFile& file, SortOrder order, char capitals,
               SortTable& t) {
  t.lastRecord = file.lastRecord;
  auto count = static_cast<std::size_t>(t.lastRecord);
  t.records.assign(count * kRecordSize, 0);
  if (platform::Condition c = platform::readAt(file.file, 0, t.records)) {
    shell::failure(p, c, location::sortRead);
  }
  t.slots.resize(count - 1);
  t.rewritten.assign(count - 1, false);
  unsigned char key[kMaxKeyLength];
  Record record;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    std::memcpy(record.data(), t.entry(static_cast<int>(i)), kRecordSize);
    Slot& s = t.slots[i];
    packKey(key, sortKeyInto(record, order, capitals, key), s);
    s.entry = static_cast<std::uint16_t>(i);
    s.olderForm = datafile::isDeletedForSort(record);
  }
  packKey(key, sortKeyInto(deletedRecord(), order, capitals, key), t.deletedKey);
}

// An exchanged entry is written in its new place as it was fetched: an older-form deleted
// entry as 128 bytes of code 249, which from then on keys as one.
void fetchForExchange(SortTable& t, Slot& s) {
  if (!s.olderForm) return;
  std::uint16_t entry = s.entry;
  s = t.deletedKey;
  s.entry = entry;
  s.olderForm = false;
  t.rewritten[entry] = true;
}

void showComparing(shell::Program& p, int j, int k) {
  using namespace shell;
  locate(p, 19, 30);
  setColour(p, p.colours.accent);
  printText(p, "COMPARING", join);
  printNumber(p, j, join);
  printText(p, "AND", join);
  printNumber(p, k, join);
  printText(p, "        ", join);
}

// Shell's method on positions 2 to L. Returns false when Esc stopped it.
bool runPasses(shell::Program& p, SortTable& t, SortStats& stats) {
  const int last = t.lastRecord;
  Slot* slots = t.slots.data();  // position n at n - 2
  int untilKeyCheck = 0;
  for (int gap = last / 2; gap > 0; gap /= 2) {
    for (int i = 2; i <= last - gap; ++i) {
      for (int j = i;;) {
        int k = j + gap;
        if (untilKeyCheck == 0) {
          untilKeyCheck = kKeyCheckEvery;
          showComparing(p, j, k);
          if (shell::readKey(p) == platform::keys::kEsc) return false;
        }
        --untilKeyCheck;
        ++stats.comparisons;
        Slot& a = slots[j - 2];
        Slot& b = slots[k - 2];
        if (!greater(a, b)) break;
        fetchForExchange(t, a);
        fetchForExchange(t, b);
        std::swap(a, b);
        ++stats.exchanges;
        j -= gap;
        if (j < 2) break;
      }
    }
  }
  return true;
}

// Drops the run of deleted entries (either form) at the end of the file; returns how many.
int removeTrailingDeleted(shell::Program& p, const SortTable& t, int& lastRecord) {
  using namespace shell;
  int removed = 0;
  for (int r = lastRecord; r >= 2; --r) {
    if (!datafile::isDeletedForSort(t.recordAt(r))) {
      for (int row = 18; row <= 20; ++row) {
        locate(p, row, 1);
        printText(p, blankLine, join);
      }
      break;
    }
    ++removed;
    --lastRecord;
  }
  return removed;
}

// Records 1 to L in their new order, the header first.
std::vector<unsigned char> newRecords(const SortTable& t, const Record& header) {
  std::vector<unsigned char> out(t.records.size());
  std::memcpy(out.data(), header.data(), kRecordSize);
  for (int n = 2; n <= t.lastRecord; ++n) {
    Record r = t.recordAt(n);
    std::memcpy(out.data() + static_cast<std::size_t>(n - 1) * kRecordSize, r.data(), kRecordSize);
  }
  return out;
}

void writeBack(shell::Program& p, datafile::ListFile& file, const SortTable& t,
               const Record& header) {
  if (platform::Condition c = replaceRecords(file, newRecords(t, header))) {
    shell::failure(p, c, location::sortWrite);
  }
  file.buffer = header;
}

Record headerOf(const SortTable& t) {
  Record h;
  std::memcpy(h.data(), t.records.data(), kRecordSize);
  return h;
}

void showResults(shell::Program& p, int sorted, int removed, int remaining) {
  using namespace shell;
  beep(p);
  setColour(p, p.colours.accent);
  locate(p, 18, 25);
  printText(p, "TOTAL RECORDS SORTED:    ", join);
  printNumber(p, sorted, join);
  printText(p, "     ", join);
  if (removed > 0) {
    locate(p, 19, 25);
    printText(p, "DELETED RECORDS REMOVED: ", join);
    printNumber(p, removed, join);
    locate(p, 20, 25);
    printText(p, "VALID RECORDS REMAINING: ", join);
    printNumber(p, remaining, join);
  }
}

void showAborted(shell::Program& p) {
  using namespace shell;
  setColour(p, p.colours.frame);
  for (int row : {16, 17}) {
    locate(p, row, 1);
    printText(p, blankLine, join);
  }
  locate(p, 18, 30);
  printText(p, "  SORTING ABORTED  ", join);
  for (int row : {19, 20}) {
    locate(p, row, 1);
    printText(p, blankLine, join);
  }
}

}  // namespace

SortOutcome sortFile(shell::Program& p, SortOrder order, char capitalsOption, SortStats* stats) {
  using namespace shell;
  datafile::ListFile& file = datafile::openFile(p);
  SortStats local;
  SortStats& s = stats ? *stats : local;
  s = SortStats{};

  locate(p, 16, 29);
  setColour(p, 14);
  printText(p, "TO ABORT, PRESS <ESC>.", join);
  locate(p, 18, 30);
  setColour(p, p.colours.accent);
  printText(p, "SORTING", join);
  printNumber(p, file.lastRecord - 1, join);
  printText(p, "RECORDS", join);
  if (file.lastRecord < 2) {
    showResults(p, 0, 0, 0);
    return SortOutcome::completed;
  }

  SortTable t;
  loadTable(p, file, order, capitalsOption, t);
  if (!runPasses(p, t, s)) {
    showAborted(p);
    Record header = headerOf(t);
    datafile::putLeft(header, datafile::header::sortState, datafile::unsortedState());
    datafile::putLeft(header, datafile::header::programTag, programTitle);
    writeBack(p, file, t, header);
    return SortOutcome::aborted;
  }

  locate(p, 16, 1);
  printText(p, blankLine, join);
  int last = t.lastRecord;
  s.removed = removeTrailingDeleted(p, t, last);
  Record header = headerOf(t);
  datafile::putLastRecord(header, last);
  datafile::putLeft(header, datafile::header::sortState, sortStateText(order));
  datafile::putLeft(header, datafile::header::programTag, programTitle);
  if (s.removed > 0) {
    datafile::putLeft(header, datafile::header::lastUpdate, p.platform.clock->dateText());
  }
  writeBack(p, file, t, header);
  file.lastRecord = last;
  showResults(p, last - 1 + s.removed, s.removed, last - 1);
  return SortOutcome::completed;
}

}  // namespace pelidor::sort
