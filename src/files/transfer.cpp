// SPDX-License-Identifier: GPL-3.0-or-later
// COPY and MERGE: the record transfer between two data files and its failure rule.
#include "files/transfer.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "datafile/header_stamp.h"
#include "datafile/list_file.h"
#include "datafile/list_replacement.h"
#include "platform/file_ops.h"
#include "shell/error_trap.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::files {
namespace {

namespace fs = std::filesystem;
using datafile::ListFile;
using platform::Condition;
using record::kMostRecords;
using record::kRecordSize;
using record::Record;
namespace condition = platform::condition;

constexpr std::string_view kWriteProtected =
    "Disk is write-protected. Remove the write-protect tape. Press a key when ready.";
constexpr std::string_view kNoDirectorySpace =
    "No space in disk directory for new file.  Copy to another disk.";

std::uint64_t offsetOf(int record) {
  return static_cast<std::uint64_t>(record - 1) * kRecordSize;
}

// One run of a transfer, with what is needed to undo it when it fails.
struct Attempt {
  ListFile source;
  ListFile target;  // merge: the target itself
  fs::path targetPath;
  datafile::ListReplacement copy;  // copy, or merge into a new list: the new target
  datafile::ListLock newLock;      // the lock of a target the transfer made
  std::uint64_t formerSize = 0;    // merge: the target's length before
  Record formerHeader{};           // merge: the target's record 1 before
  bool headerWritten = false;      // merge: the new header was (being) written
  bool tooManyRecords = false;     // merge: the two files together exceed a header's count
  bool nameTaken = false;          // a new target's name was taken by another program meanwhile
  int location = location::transferSource;
};

// The blinking notice on row 20 while records move: "COPYING" or "MERGING".
void showProgress(shell::Program& p, FileOperation op) {
  using namespace shell;
  setColour(p, p.colours.accent + kBlink);
  locate(p, 20, 37);
  printText(p, std::string(operationWord(op).substr(0, 4)) + "ING" + std::string(10, ' '), newline);
}

Condition openSource(shell::Program& p, Attempt& a, const std::string& source) {
  a.location = location::transferSource;
  if (Condition c = openExistingDataFile(p.platform.drives, source, a.source)) return c;
  return datafile::loadHeader(a.source, "");
}

// The copy is written into a work file beside the target and renamed over it, so the target is
// either the old file or the complete copy. The target's records beyond the source's stay in the
// copy, as they would after writing over the old file.
Condition runCopy(shell::Program& p, Attempt& a, const std::string& source,
                  const std::string& target) {
  const platform::Drives& drives = p.platform.drives;
  if (Condition c = openSource(p, a, source)) return c;
  int sourceLast = a.source.lastRecord;

  a.location = location::transferTarget;
  bool exists = false;
  if (Condition c = platform::resolveDataFile(drives, target, a.targetPath, exists)) return c;
  ListFile old;
  std::uint64_t oldSize = 0;
  if (exists) {
    if (Condition c = openExistingDataFile(drives, target, old)) return c;
    if (Condition c = datafile::tryReadRecord(old, 1)) return c;
    if (Condition c = platform::fileSize(old.file, oldSize)) return c;
  }
  if (int err = a.copy.begin(a.targetPath)) {
    return platform::conditionFromErrno(err, true, a.targetPath.parent_path());
  }
  const platform::DiskFile& work = a.copy.work();

  // The target's own header goes first: a full or protected disk shows before anything moves.
  a.location = location::transferWrite;
  if (Condition c = platform::writeAt(work, offsetOf(1), old.buffer)) return c;
  showProgress(p, FileOperation::copy);
  for (int i = 1; i <= sourceLast; ++i) {
    if (Condition c = datafile::tryReadRecord(a.source, i)) return c;
    if (Condition c = platform::writeAt(work, offsetOf(i), a.source.buffer)) return c;
  }
  Record chunk{};
  for (std::uint64_t at = offsetOf(sourceLast + 1); at < oldSize; at += kRecordSize) {
    auto length = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordSize, oldSize - at));
    std::span<unsigned char> bytes(chunk.data(), length);
    if (Condition c = platform::readAt(old.file, at, bytes)) return c;
    if (Condition c = platform::writeAt(work, at, bytes)) return c;
  }
  old.file.close();
  // A new target takes only a name still free, never a list another program made there
  // meanwhile.
  if (platform::ReplaceFailure failed = a.copy.commit(
          a.newLock, exists ? platform::CommitTo::anyName : platform::CommitTo::newNameOnly)) {
    if (!exists && failed.renaming && failed.error == EEXIST) {
      a.nameTaken = true;
      return {};
    }
    if (failed.renaming) a.location = location::transferPutInPlace;
    return platform::conditionFromErrno(failed.error, false, a.targetPath.parent_path());
  }
  return {};
}

// What a merge did to its target: `lastRecord` records now, in no order, changed today.
datafile::HeaderChange mergedHeader(int lastRecord) {
  return {.lastRecord = lastRecord,
          .sortState = record::unsortedState(),
          .date = datafile::HeaderChange::Date::today};
}

// A target that does not exist yet is made whole beside its name, the source's entries under a
// new header, and takes only a name still free.
Condition mergeIntoNewList(shell::Program& p, Attempt& a, int sourceLast) {
  if (int err = a.copy.begin(a.targetPath)) {
    return platform::conditionFromErrno(err, true, a.targetPath.parent_path());
  }
  const platform::DiskFile& work = a.copy.work();
  a.location = location::transferWrite;
  Record header{};
  if (Condition c = platform::writeAt(work, offsetOf(1), header)) return c;
  showProgress(p, FileOperation::merge);
  for (int i = 2; i <= sourceLast; ++i) {
    if (Condition c = datafile::tryReadRecord(a.source, i)) return c;
    if (Condition c = platform::writeAt(work, offsetOf(i), a.source.buffer)) return c;
  }
  datafile::stampHeader(header, mergedHeader(sourceLast), p.platform.clock->dateText());
  if (Condition c = platform::writeAt(work, offsetOf(1), header)) return c;
  if (platform::ReplaceFailure failed = a.copy.commit(a.newLock, platform::CommitTo::newNameOnly)) {
    if (failed.renaming && failed.error == EEXIST) {
      a.nameTaken = true;
      return {};
    }
    if (failed.renaming) a.location = location::transferPutInPlace;
    return platform::conditionFromErrno(failed.error, false, a.targetPath.parent_path());
  }
  return {};
}

// The source's entries go after the target's last entry; the header, written last, then counts
// them. Until then the target still counts only its former entries.
Condition runMerge(shell::Program& p, Attempt& a, const std::string& source,
                   const std::string& target) {
  const platform::Drives& drives = p.platform.drives;
  if (Condition c = openSource(p, a, source)) return c;
  int sourceLast = a.source.lastRecord;

  a.location = location::transferTarget;
  bool exists = false;
  if (Condition c = platform::resolveDataFile(drives, target, a.targetPath, exists)) return c;
  if (!exists) return mergeIntoNewList(p, a, sourceLast);
  if (Condition c = platform::openRandomPath(a.targetPath, a.target.file, false)) return c;
  if (Condition c = platform::fileSize(a.target.file, a.formerSize)) return c;
  if (Condition c = datafile::loadHeader(a.target, "")) return c;
  a.formerHeader = a.target.buffer;
  int targetLast = a.target.lastRecord;
  int mergedLast = targetLast + sourceLast - 1;
  if (mergedLast > kMostRecords) {
    a.tooManyRecords = true;
    return {};
  }

  a.location = location::transferWrite;
  if (Condition c = datafile::tryWriteRecord(a.target, 1)) return c;
  showProgress(p, FileOperation::merge);
  for (int i = 2; i <= sourceLast; ++i) {
    if (Condition c = datafile::tryReadRecord(a.source, i)) return c;
    a.target.buffer = a.source.buffer;
    if (Condition c = datafile::tryWriteRecord(a.target, targetLast + i - 1)) return c;
  }
  // The appended entries reach the disk before the header that counts them.
  if (Condition c = platform::syncFile(a.target.file)) return c;
  if (Condition c = datafile::tryReadRecord(a.target, 1)) return c;
  datafile::stampHeader(a.target.buffer, mergedHeader(mergedLast), p.platform.clock->dateText());
  a.headerWritten = true;
  if (Condition c = datafile::tryWriteRecord(a.target, 1)) return c;
  return platform::syncFile(a.target.file);
}

// After a failure: a new target's work file goes; a merged target is cut back to its former
// length with its former header. Files are closed.
void undo(Attempt& a) {
  a.source.file.close();
  if (a.copy.pending()) {
    a.copy.abandon();
    return;
  }
  if (a.target.file.isOpen() && !a.target.file.readOnly()) {
    platform::fileops::ftruncate(a.target.file.fd(), static_cast<off_t>(a.formerSize));
    if (a.headerWritten) {
      a.target.buffer = a.formerHeader;
      datafile::tryWriteRecord(a.target, 1);
    }
    platform::syncFile(a.target.file);
  }
  a.target.file.close();
}

}  // namespace

std::string_view operationWord(FileOperation op) {
  switch (op) {
    case FileOperation::rename:
      return "RENAME";
    case FileOperation::copy:
      return "COPY";
    case FileOperation::erase:
      return "DELETE";
    case FileOperation::merge:
      return "MERGE";
    case FileOperation::exportFiles:
      return "EXPORT";
    case FileOperation::importFiles:
      return "IMPORT";
  }
  return "";
}

std::string_view intoWord(FileOperation op) {
  return op == FileOperation::merge ? "IN" : "";
}

std::string fullDataFileName(char drive, const std::string& name) {
  return std::string(1, drive) + ":" + name + ".PLD";
}

platform::Condition openExistingDataFile(const platform::Drives& drives,
                                         const std::string& fullName, datafile::ListFile& file) {
  fs::path path;
  bool exists = false;
  if (Condition c = platform::resolveDataFile(drives, fullName, path, exists)) return c;
  if (!exists) return {condition::fileNotFound, ENOENT};
  file.path = fullName;
  return platform::openRandomPath(path, file.file);
}

TransferResult transferRecords(shell::Program& p, FileOperation op, const std::string& source,
                               const std::string& target, datafile::ListLock* targetLock) {
  using namespace shell;
  for (;;) {
    installRule(p, Rule::local);
    Attempt a;
    Condition c =
        op == FileOperation::copy ? runCopy(p, a, source, target) : runMerge(p, a, source, target);
    if (!c && a.tooManyRecords) {
      undo(a);
      setColour(p, p.colours.alert);
      locate(p, 19, 1);
      printText(p, "Merged file would hold more than 32766 records.", newline);
      return TransferResult::notDone;
    }
    if (!c && a.nameTaken) {
      // Another program made a list of that name meanwhile: it is theirs, and stays.
      undo(a);
      setColour(p, p.colours.alert);
      locate(p, 20, 1);
      tabTo(p, 25);
      printText(p, "FILE EXISTS.  " + std::string(operationWord(op)) + " ABORTED.", newline);
      return TransferResult::aborted;
    }
    if (!c) {
      if (targetLock && a.newLock.held()) *targetLock = std::move(a.newLock);
      return TransferResult::done;
    }

    setColour(p, p.colours.alert);
    locate(p, 20, 1);
    if (c.number == condition::writeProtected) {
      printText(p, kWriteProtected, newline);
      std::string key = waitKeyClockRunning(p);
      locate(p, 19, 1);
      printText(p, std::string(240, ' '), newline);
      undo(a);
      if (key == platform::keys::kEsc) return TransferResult::notDone;
      continue;  // the whole transfer again, both files opened anew
    }
    undo(a);
    if (c.number == condition::diskFull) {
      tabTo(p, 25);
      printText(p, "DISK IS FULL.  " + std::string(operationWord(op)) + " ABORTED.", newline);
      return TransferResult::aborted;
    }
    if (c.number == condition::directoryFull) {
      printText(p, kNoDirectorySpace, newline);
      return TransferResult::directoryFull;
    }
    failure(p, c, a.location);
  }
}

}  // namespace pelidor::files
