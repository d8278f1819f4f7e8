// The sort engine. Every entry is read once; the passes, comparisons and exchanges are those
// of the method run on the file itself, record by record, so the order that comes out is the
// same; then the whole new list is written back in one step.
#include "sort/sort_engine.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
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

// The key of the entry standing at one position, packed for quick comparison: its characters
// as big-endian words, padded with code 0, and its length in the last byte.
struct PackedKey {
  std::uint64_t words[4];
};
static_assert(kMaxKeyLength < 32, "the last byte of a packed key holds its length");

// Character by character by code; a key that is the beginning of the other is the smaller.
// Padding with code 0 and then comparing lengths gives exactly that.
bool greater(const PackedKey& a, const PackedKey& b) {
  for (int w = 0; w < 4; ++w) {
    if (a.words[w] != b.words[w]) return a.words[w] > b.words[w];
  }
  return false;
}

PackedKey packKey(const unsigned char* key, int length) {
  unsigned char padded[32] = {};
  std::memcpy(padded, key, static_cast<std::size_t>(length));
  padded[31] = static_cast<unsigned char>(length);
  PackedKey packed;
  for (int w = 0; w < 4; ++w) {
    std::uint64_t word;
    std::memcpy(&word, padded + w * 8, 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    packed.words[w] = word;
  }
  return packed;
}

// Which entry stands at a position: its index in the file as read, and a mark while it is an
// older-form deleted entry not yet rewritten (at most 32 766 entries leave the top bit free).
using Placed = std::uint16_t;
constexpr Placed kOlderForm = 0x8000;

const Record& deletedRecord() {
  static const Record r = [] {
    Record d;
    d.fill(datafile::kDeletedByte);
    return d;
  }();
  return r;
}

// Deleted in either form as the sort sees it: all 128 bytes code 249, or a name beginning with
// 25 "~" (the test of isDeletedForSort, on the bytes as they lie, without building texts).
bool isDeletedEntry(const unsigned char* record) {
  const unsigned char* name = record + datafile::fields::name.offset;
  if (name[0] == '~') return std::all_of(name, name + 25, [](unsigned char c) { return c == '~'; });
  return record[0] == datafile::kDeletedByte &&
         std::memcmp(record, deletedRecord().data(), kRecordSize) == 0;
}

// Memory for the entries of a large list, in huge pages where the system offers them: a list
// of 32 766 entries takes 4 MiB, and faulting that in 4 KiB at a time costs more than reading
// the file.
class Arena {
 public:
  explicit Arena(std::size_t size) {
    constexpr std::size_t huge = 2u << 20;
    mapped_ = size + huge;
    void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<unsigned char*>(p);
    auto address = reinterpret_cast<std::uintptr_t>(base_);
    data_ = base_ + ((huge - address % huge) % huge);
    ::madvise(data_, size, MADV_HUGEPAGE);
  }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { ::munmap(base_, mapped_); }
  unsigned char* data() const { return data_; }

 private:
  unsigned char* base_ = nullptr;
  unsigned char* data_ = nullptr;
  std::size_t mapped_ = 0;
};

// The entries of one run: the file's records 1 to L as read, and for each position 2 to L
// (at index n - 2) the key and the entry standing there.
struct SortTable {
  explicit SortTable(int last)
      : lastRecord(last),
        arena(static_cast<std::size_t>(last) * (kRecordSize + sizeof(PackedKey) + sizeof(Placed))),
        records(arena.data()),
        keys(reinterpret_cast<PackedKey*>(records + static_cast<std::size_t>(last) * kRecordSize)),
        placed(reinterpret_cast<Placed*>(keys + last)),
        rewritten(static_cast<std::size_t>(last), false) {}

  int lastRecord;
  Arena arena;
  unsigned char* records;  // record n at (n - 1) * 128
  PackedKey* keys;
  Placed* placed;
  std::vector<bool> rewritten;  // by entry index: now a current-form deleted entry
  PackedKey deletedKey{};

  const unsigned char* entry(int index) const {
    return records + static_cast<std::size_t>(index + 1) * kRecordSize;
  }
  // The record that stands at position n now.
  const unsigned char* recordAt(int n) const {
    int index = placed[n - 2] & ~kOlderForm;
    return rewritten[static_cast<std::size_t>(index)] ? deletedRecord().data() : entry(index);
  }
};

void loadTable(shell::Program& p, datafile::ListFile& file, SortOrder order, char capitals,
               SortTable& t) {
  std::size_t bytes = static_cast<std::size_t>(t.lastRecord) * kRecordSize;
  if (platform::Condition c = platform::readAt(file.file, 0, std::span(t.records, bytes))) {
    shell::failure(p, c, location::sortRead);
  }
  unsigned char key[kMaxKeyLength];
  for (int i = 0; i + 1 < t.lastRecord; ++i) {
    const unsigned char* record = t.entry(i);
    t.keys[i] = packKey(key, sortKeyInto(record, order, capitals, key));
    t.placed[i] = static_cast<Placed>(i | (isDeletedEntry(record) ? kOlderForm : 0));
  }
  t.deletedKey = packKey(key, sortKeyInto(deletedRecord().data(), order, capitals, key));
}

// An exchanged entry is written in its new place as it was fetched: an older-form deleted
// entry as 128 bytes of code 249, which from then on keys as one.
void rewriteOlderForm(SortTable& t, int index) {
  t.placed[index] &= static_cast<Placed>(~kOlderForm);
  t.keys[index] = t.deletedKey;
  t.rewritten[t.placed[index]] = true;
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
//
// Each step of a pass takes the entry at position i + gap and exchanges it downwards, gap by
// gap, while the entry before it has the greater key. The entry being moved is held aside and
// the others are moved up behind it, which makes the same comparisons and leaves the same
// order as exchanging the pair each time.
bool runPasses(shell::Program& p, SortTable& t, SortStats& stats) {
  const int last = t.lastRecord;
  PackedKey* keys = t.keys;  // position n at n - 2
  Placed* placed = t.placed;
  long long comparisons = 0, exchanges = 0;
  int untilKeyCheck = 0;
  bool stopped = false;
  for (int gap = last / 2; gap > 0 && !stopped; gap /= 2) {
    for (int i = 0; i + gap <= last - 2 && !stopped; ++i) {
      int k = i + gap;  // the position of the moving entry, as an index
      PackedKey moving = keys[k];
      Placed movingEntry = placed[k];
      for (int j = i;; j -= gap) {
        if (untilKeyCheck == 0) {
          untilKeyCheck = kKeyCheckEvery;
          showComparing(p, j + 2, k + 2);
          if (shell::readKey(p) == platform::keys::kEsc) {
            stopped = true;
            break;
          }
        }
        --untilKeyCheck;
        ++comparisons;
        if (!greater(keys[j], moving)) break;
        ++exchanges;
        if (movingEntry & kOlderForm) {
          movingEntry &= static_cast<Placed>(~kOlderForm);
          moving = t.deletedKey;
          t.rewritten[movingEntry] = true;
        }
        if (placed[j] & kOlderForm) rewriteOlderForm(t, j);
        keys[k] = keys[j];
        placed[k] = placed[j];
        k = j;
        if (j < gap) break;
      }
      keys[k] = moving;
      placed[k] = movingEntry;
    }
  }
  stats.comparisons = comparisons;
  stats.exchanges = exchanges;
  return !stopped;
}

// Drops the run of deleted entries (either form) at the end of the file; returns how many.
int removeTrailingDeleted(shell::Program& p, const SortTable& t, int& lastRecord) {
  using namespace shell;
  int removed = 0;
  for (int r = lastRecord; r >= 2; --r) {
    if (!isDeletedEntry(t.recordAt(r))) {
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

// Writes records 1 to L in their new order, the header first, in place of the old ones.
void writeBack(shell::Program& p, datafile::ListFile& file, const SortTable& t,
               const Record& header) {
  auto source = [&](int first, int count, unsigned char* out) {
    for (int n = first; n < first + count; ++n, out += kRecordSize) {
      std::memcpy(out, n == 1 ? header.data() : t.recordAt(n), kRecordSize);
    }
  };
  if (platform::Condition c = replaceRecords(file, t.lastRecord, source)) {
    shell::failure(p, c, location::sortWrite);
  }
  file.buffer = header;
}

Record headerOf(const SortTable& t) {
  Record h;
  std::memcpy(h.data(), t.records, kRecordSize);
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

  SortTable t(file.lastRecord);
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
