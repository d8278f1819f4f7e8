// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "datafile/header_stamp.h"
#include "datafile/list_file.h"
#include "record/names.h"
#include "shell/error_trap.h"
#include "shell/texts.h"
#include "sort/replace_records.h"

namespace pelidor::sort {
namespace {

using record::kRecordSize;
using record::Record;

const Record& deletedRecord() {
  static const Record r = [] {
    Record d;
    d.fill(record::kDeletedByte);
    return d;
  }();
  return r;
}

// The older deletion mark: a name that reads as deleted, whatever else the entry holds.
bool isOlderFormDeleted(const unsigned char* record) {
  const auto* name = reinterpret_cast<const char*>(record + record::fields::name.offset);
  return record::readsAsDeleted({name, static_cast<std::size_t>(record::fields::name.width)});
}

// Deleted in either form as the sort sees it: all 128 bytes code 249, or the older mark (the
// test of isDeletedForSort, on the bytes as they lie, without building texts).
bool isDeletedEntry(const unsigned char* record) {
  if (isOlderFormDeleted(record)) return true;
  return record[0] == record::kDeletedByte &&
         std::memcmp(record, deletedRecord().data(), kRecordSize) == 0;
}

// The records of the file as they were when the run began. The file is mapped into memory,
// read-only, when it holds all the records in use: nothing is copied and no fresh memory is
// filled. A shorter file, or one that cannot be mapped, is read into memory instead, what lies
// beyond its end reading as code 0.
class FileImage {
 public:
  FileImage() = default;
  FileImage(const FileImage&) = delete;
  FileImage& operator=(const FileImage&) = delete;
  ~FileImage() {
    if (mapped_) ::munmap(mapped_, mappedSize_);
  }

  platform::Condition load(const platform::DiskFile& file, int lastRecord) {
    std::size_t needed = static_cast<std::size_t>(lastRecord) * kRecordSize;
    std::uint64_t size = 0;
    if (platform::Condition c = platform::fileSize(file, size)) return c;
    if (size >= needed) {
      void* m = ::mmap(nullptr, needed, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd(), 0);
      if (m != MAP_FAILED) {
        mapped_ = m;
        mappedSize_ = needed;
        data_ = static_cast<const unsigned char*>(m);
        return {};
      }
    }
    read_.resize(needed);
    data_ = read_.data();
    return platform::readAt(file, 0, std::span(read_.data(), needed));
  }

  // Record n (n >= 1).
  const unsigned char* record(int n) const {
    return data_ + static_cast<std::size_t>(n - 1) * kRecordSize;
  }

 private:
  void* mapped_ = nullptr;
  std::size_t mappedSize_ = 0;
  const unsigned char* data_ = nullptr;
  std::vector<unsigned char> read_;
};

// Working memory for the keys of a large list, in huge pages where the system offers them:
// the keys of 32 766 entries take under 2 MiB, and filling that 4 KiB at a time costs more
// than the passes.
class Arena {
 public:
  explicit Arena(std::size_t size) {
    constexpr std::size_t huge = 2u << 20;
    bool useHuge = size >= huge / 2;
    if (useHuge) size = (size + huge - 1) / huge * huge;
    mapped_ = size + (useHuge ? huge : 0);
    void* p = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<unsigned char*>(p);
    data_ = base_;
    if (useHuge) {
      auto address = reinterpret_cast<std::uintptr_t>(base_);
      data_ = base_ + ((huge - address % huge) % huge);
      ::madvise(data_, size, MADV_HUGEPAGE);
    }
  }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { ::munmap(base_, mapped_); }

  // The next `count` objects of type T, suitably aligned; the memory reads as zeros.
  template <typename T>
  T* take(std::size_t count) {
    used_ = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    T* out = reinterpret_cast<T*>(data_ + used_);
    used_ += count * sizeof(T);
    return out;
  }

  // The bytes take() hands out for `count` objects of each of the types, with alignment.
  template <typename... T>
  static std::size_t sizeFor(std::size_t count) {
    return ((count * sizeof(T) + alignof(T)) + ...);
  }

 private:
  unsigned char* base_ = nullptr;
  unsigned char* data_ = nullptr;
  std::size_t mapped_ = 0;
  std::size_t used_ = 0;
};

// A key as compared, padded with code 0 to 31 characters and its length in a 32nd byte, in
// four big-endian words: comparing the words in turn compares the keys character by character
// by code, a key that is the beginning of the other being the smaller. The first word is held
// with the entry's position; the other three, needed only when the first words are equal, are
// kept by entry.
struct KeyRest {
  std::uint64_t words[3];
};
static_assert(kMaxKeyLength < 32, "the last byte of a padded key holds its length");

std::uint64_t bigEndianWord(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

bool greater(const KeyRest& a, const KeyRest& b) {
  if (a.words[0] != b.words[0]) return a.words[0] > b.words[0];
  if (a.words[1] != b.words[1]) return a.words[1] > b.words[1];
  return a.words[2] > b.words[2];
}

bool equal(const KeyRest& a, const KeyRest& b) {
  return a.words[0] == b.words[0] && a.words[1] == b.words[1] && a.words[2] == b.words[2];
}

// Which entry stands at a position: its index in the file as read, and a mark while it is an
// older-form deleted entry not yet rewritten (at most 32 766 entries leave the top bit free).
using Placed = std::uint16_t;
constexpr Placed kOlderForm = 0x8000;
constexpr Placed kEntryIndex = 0x7FFF;

// The entries of one run. Positions 2 to L of the file are indexes 0 to L - 2 here; entry e is
// the one that stood at index e when the run began.
struct SortTable {
  SortTable(int last, const FileImage& file, bool foldsAccents)
      : lastRecord(last),
        count(last - 1),
        image(file),
        chunkSize(std::min<std::size_t>(static_cast<std::size_t>(last), kChunkRecords) *
                  kRecordSize),
        arena(
            Arena::sizeFor<KeyRest, std::uint64_t, Placed, bool>(static_cast<std::size_t>(count)) +
            (foldsAccents ? Arena::sizeFor<bool>(static_cast<std::size_t>(count)) : 0) + chunkSize),
        rest(arena.take<KeyRest>(static_cast<std::size_t>(count))),
        accented(foldsAccents ? arena.take<bool>(static_cast<std::size_t>(count)) : nullptr),
        first(arena.take<std::uint64_t>(static_cast<std::size_t>(count))),
        placed(arena.take<Placed>(static_cast<std::size_t>(count))),
        rewritten(arena.take<bool>(static_cast<std::size_t>(count))),
        chunk(arena.take<unsigned char>(chunkSize), chunkSize) {}

  static constexpr std::size_t kChunkRecords = 2048;  // 256 KiB written at a time

  int lastRecord;
  int count;
  const FileImage& image;
  std::size_t chunkSize;
  Arena arena;
  KeyRest* rest;                   // by entry: the key's words after the first
  bool* accented;                  // by entry, where accents fold: folding changed its key
  std::uint64_t* first;            // by position: the key's first word
  Placed* placed;                  // by position
  bool* rewritten;                 // by entry: now a current-form deleted entry
  std::span<unsigned char> chunk;  // the new version of the file passes through here
  std::uint64_t deletedFirst = 0;
  KeyRest deletedRest{};
  SortOrder order = SortOrder::nameMixed;
  char capitals = 'N';

  // The record that stands at position n (2 to L) now.
  const unsigned char* recordAt(int n) const {
    int entry = placed[n - 2] & kEntryIndex;
    return rewritten[entry] ? deletedRecord().data() : image.record(entry + 2);
  }
};

// The key of a record in words. With `accented`, the words are those of the key with its
// accents folded, and `*accented` says whether that changed the key.
std::uint64_t keyOf(const unsigned char* record, SortOrder order, char capitals, KeyRest& rest,
                    bool* accented) {
  unsigned char key[32] = {};
  int length = sortKeyInto(record, order, capitals, key);
  key[31] = static_cast<unsigned char>(length);
  std::uint64_t words[4];
  for (int w = 0; w < 4; ++w) words[w] = bigEndianWord(key + 8 * w);
  // Only a key with a character above code 127 has an accented letter to fold.
  constexpr std::uint64_t highBits = 0x8080808080808080;
  if (accented && ((words[0] | words[1] | words[2] | words[3]) & highBits) != 0) {
    foldAccents(key, length);
    std::uint64_t folded[4];
    for (int w = 0; w < 4; ++w) folded[w] = bigEndianWord(key + 8 * w);
    *accented = std::memcmp(folded, words, sizeof words) != 0;
    std::memcpy(words, folded, sizeof words);
  }
  for (int w = 0; w < 3; ++w) rest.words[w] = words[w + 1];
  return words[0];
}

// Of two entries whose folded keys are equal, one at least accented, whether the first has the
// greater key before folding. Rare, so the two keys are built again here.
[[gnu::noinline]] bool greaterUnfolded(const SortTable& t, int a, int b) {
  unsigned char keyA[kMaxKeyLength], keyB[kMaxKeyLength];
  int lengthA = sortKeyInto(t.image.record(a + 2), t.order, t.capitals, keyA);
  int lengthB = sortKeyInto(t.image.record(b + 2), t.order, t.capitals, keyB);
  int common = std::min(lengthA, lengthB);
  if (int c = std::memcmp(keyA, keyB, static_cast<std::size_t>(common)); c != 0) return c > 0;
  return lengthA > lengthB;
}

void keyEntries(SortTable& t, SortOrder order, char capitals) {
  for (int e = 0; e < t.count; ++e) {
    const unsigned char* record = t.image.record(e + 2);
    t.first[e] = keyOf(record, order, capitals, t.rest[e], t.accented ? &t.accented[e] : nullptr);
    t.placed[e] = static_cast<Placed>(e | (isOlderFormDeleted(record) ? kOlderForm : 0));
  }
  bool deletedAccented = false;
  t.deletedFirst = keyOf(deletedRecord().data(), order, capitals, t.deletedRest,
                         t.accented ? &deletedAccented : nullptr);
}

// Reports the pair being compared (indexes j and k); true when the sort is to stop. Kept out
// of line, so that the passes keep their working values in registers.
[[gnu::noinline]] bool stopAsked(const SortProgress& progress, int j, int k) {
  return progress.stopAsked && progress.stopAsked(j + 2, k + 2);
}

// An older-form deleted entry that is exchanged is written in its new place as 128 bytes of
// code 249, and from then on keys as one. Returns the entry without its mark.
[[gnu::noinline]] Placed rewriteOlderForm(SortTable& t, Placed entry) {
  entry &= kEntryIndex;
  t.rest[entry] = t.deletedRest;
  if (t.accented) t.accented[entry] = false;
  t.rewritten[entry] = true;
  return entry;
}

// Shell's method on positions 2 to L. Returns false when it was stopped.
//
// Each step of a pass takes the entry at position i + gap and exchanges it downwards, gap by
// gap, while the entry before it has the greater key. The entry being moved is held aside and
// the others are moved up behind it, which makes the same comparisons and leaves the same
// order as exchanging the pair each time.
[[gnu::noinline]] bool runPasses(const SortProgress& progress, SortTable& t, SortStats& stats) {
  const int count = t.count;
  std::uint64_t* const first = t.first;
  Placed* const placed = t.placed;
  const KeyRest* const rest = t.rest;
  const bool* const accented = t.accented;
  // Whether the entry standing has the greater key when the first words are equal; equal
  // folded keys go by their keys before folding.
  auto greaterAfterFirst = [&](Placed standing, Placed moving) {
    int a = standing & kEntryIndex, b = moving & kEntryIndex;
    if (!accented || !equal(rest[a], rest[b])) return greater(rest[a], rest[b]);
    if (!accented[a] && !accented[b]) return false;
    return greaterUnfolded(t, a, b);
  };
  // Comparisons are counted down to the next look at the keyboard; `checks` says how many
  // looks were made.
  long long exchanges = 0, checks = 0;
  int untilKeyCheck = 0;
  for (int gap = t.lastRecord / 2; gap > 0; gap /= 2) {
    for (int i = 0; i + gap < count; ++i) {
      int k = i + gap;  // the hole the moving entry stands in, as an index
      std::uint64_t movingFirst = first[k];
      Placed moving = placed[k];
      for (int j = i;; j -= gap) {
        if (--untilKeyCheck < 0) [[unlikely]] {
          untilKeyCheck = kKeyCheckEvery - 1;
          ++checks;
          if (stopAsked(progress, j, k)) {
            first[k] = movingFirst;
            placed[k] = moving;
            stats.comparisons = (checks - 1) * kKeyCheckEvery;
            stats.exchanges = exchanges;
            return false;
          }
        }
        std::uint64_t standingFirst = first[j];
        Placed standing = placed[j];
        if (standingFirst < movingFirst) break;
        if (standingFirst == movingFirst && !greaterAfterFirst(standing, moving)) break;
        ++exchanges;
        if ((moving | standing) & kOlderForm) [[unlikely]] {
          if (moving & kOlderForm) {
            moving = rewriteOlderForm(t, moving);
            movingFirst = t.deletedFirst;
          }
          if (standing & kOlderForm) {
            standing = rewriteOlderForm(t, standing);
            standingFirst = t.deletedFirst;
          }
        }
        first[k] = standingFirst;
        placed[k] = standing;
        k = j;
        if (j < gap) break;
      }
      first[k] = movingFirst;
      placed[k] = moving;
    }
  }
  stats.comparisons = checks * kKeyCheckEvery - untilKeyCheck;
  stats.exchanges = exchanges;
  return true;
}

// Drops the run of deleted entries (either form) at the end of the file; returns how many.
int removeTrailingDeleted(const SortTable& t, int& lastRecord) {
  int removed = 0;
  for (int r = lastRecord; r >= 2; --r) {
    if (!isDeletedEntry(t.recordAt(r))) break;
    ++removed;
    --lastRecord;
  }
  return removed;
}

// Writes records 1 to L in their new order, the header first, in place of the old ones. A disk
// without room or without permission for the new list is told by the result (the list is as it
// was); any other failure goes to the recovery rule.
platform::Condition writeBack(shell::Program& p, datafile::ListFile& file, const SortTable& t,
                              const Record& header) {
  auto source = [&](int first, int count, unsigned char* out) {
    for (int n = first; n < first + count; ++n, out += kRecordSize) {
      std::memcpy(out, n == 1 ? header.data() : t.recordAt(n), kRecordSize);
    }
  };
  if (platform::Condition c = replaceRecords(file, t.lastRecord, source, t.chunk)) {
    namespace condition = platform::condition;
    if (c.number == condition::diskFull || c.number == condition::directoryFull ||
        c.number == condition::writeProtected) {
      return c;
    }
    shell::failure(p, c, location::sortWrite);
  }
  file.buffer = header;
  return {};
}

Record headerOf(const FileImage& image) {
  Record h;
  std::memcpy(h.data(), image.record(1), kRecordSize);
  return h;
}

}  // namespace

SortOutcome runSort(shell::Program& p, SortOrder order, char capitalsOption,
                    const SortProgress& progress, SortStats* stats) {
  datafile::ListFile& file = datafile::openFile(p);
  SortStats local;
  SortStats& s = stats ? *stats : local;
  s = SortStats{};
  auto finished = [&](int sorted, int removed, int remaining) {
    if (progress.finished) progress.finished(sorted, removed, remaining);
  };

  if (progress.starting) progress.starting(file.lastRecord - 1);
  if (file.lastRecord < 2) {
    finished(0, 0, 0);
    return SortOutcome::completed;
  }

  FileImage image;
  if (platform::Condition c = image.load(file.file, file.lastRecord)) {
    shell::failure(p, c, location::sortRead);
  }
  SortTable t(file.lastRecord, image, foldsAccents(order, capitalsOption));
  t.order = order;
  t.capitals = capitalsOption;
  keyEntries(t, order, capitalsOption);
  if (!runPasses(progress, t, s)) {
    if (progress.stopped) progress.stopped();
    Record header = headerOf(image);
    datafile::stampHeader(header, {.sortState = record::unsortedState()},
                          p.platform.clock->dateText());
    if (platform::Condition c = writeBack(p, file, t, header)) {
      if (progress.notWritten) progress.notWritten(c);
      return SortOutcome::notWritten;
    }
    return SortOutcome::aborted;
  }

  int last = t.lastRecord;
  s.removed = removeTrailingDeleted(t, last);
  if (progress.passesDone) progress.passesDone(last >= 2);
  Record header = headerOf(image);
  using Date = datafile::HeaderChange::Date;
  datafile::stampHeader(header,
                        {.lastRecord = last,
                         .sortState = sortStateText(order),
                         .date = s.removed > 0 ? Date::today : Date::kept},
                        p.platform.clock->dateText());
  if (platform::Condition c = writeBack(p, file, t, header)) {
    if (progress.notWritten) progress.notWritten(c);
    return SortOutcome::notWritten;
  }
  file.lastRecord = last;
  finished(last - 1 + s.removed, s.removed, last - 1);
  return SortOutcome::completed;
}

}  // namespace pelidor::sort
