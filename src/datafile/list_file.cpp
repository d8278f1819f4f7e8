// SPDX-License-Identifier: GPL-3.0-or-later
// Header values and record input/output of the data files.
#include "datafile/list_file.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_ops.h"
#include "record/layout.h"
#include "shell/error_trap.h"

namespace pelidor::datafile {
namespace {

std::uint64_t offsetOf(int n) {
  return static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(record::kRecordSize);
}

// The header's count read against the file's size (see loadHeader).
void fitCountToFile(ListFile& file) {
  std::uint64_t size = 0;
  if (platform::fileSize(file.file, size)) return;
  record::StoredCount count =
      record::readStoredCount(file.storedCount, record::recordsPresent(size));
  file.lastRecord = count.lastRecord;
  file.damagedCount = count.damaged;
}

}  // namespace

void readHeaderValues(const record::Record& headerRecord, const std::string& today,
                      ListFile& file) {
  file.storedCount = record::getLastRecord(headerRecord);
  file.lastRecord = record::readStoredCount(file.storedCount, file.storedCount).lastRecord;
  file.damagedCount = false;
  std::string date = record::getField(headerRecord, record::header::lastUpdate);
  file.lastUpdate = date[0] == '\0' ? today : date;
  std::string state = record::getField(headerRecord, record::header::sortState);
  auto pair = state.find("  ");
  file.sortState = pair == std::string::npos ? state : state.substr(0, pair);
}

platform::Condition loadHeader(ListFile& file, const std::string& today) {
  if (platform::Condition c = tryReadRecord(file, 1)) return c;
  readHeaderValues(file.buffer, today, file);
  fitCountToFile(file);
  return {};
}

platform::Condition tryReadRecord(ListFile& file, int n) {
  if (n < 1) {
    file.buffer.fill(0);
    return {};
  }
  return platform::readAt(file.file, offsetOf(n), file.buffer);
}

platform::Condition tryWriteRecord(ListFile& file, int n) {
  if (n < 1 || n > 32768) return {platform::condition::fileAccessError, EINVAL};
  return platform::writeAt(file.file, offsetOf(n), file.buffer);
}

void readRecord(shell::Program& p, ListFile& file, int n) {
  if (platform::Condition c = tryReadRecord(file, n)) shell::failure(p, c, location::readRecord);
}

void writeRecord(shell::Program& p, ListFile& file, int n) {
  if (platform::Condition c = tryWriteRecord(file, n)) shell::failure(p, c, location::writeRecord);
}

void syncListFile(shell::Program& p, ListFile& file) {
  if (platform::Condition c = platform::syncFile(file.file)) {
    shell::failure(p, c, location::writeRecord);
  }
}

void removeIfEmpty(shell::Program& p, ListFile& file) {
  if (!file.file.isOpen()) return;
  readRecord(p, file, 1);
  std::uint64_t size = 0;
  platform::fileSize(file.file, size);
  // Only a file that holds nothing but its unwritten header goes; a damaged file whose
  // header reads as NULs but that holds more keeps its records.
  if (!record::isAllNul(file.buffer) || size > static_cast<std::uint64_t>(record::kRecordSize))
    return;
  std::filesystem::path path = file.file.path();
  file.file.close();
  if (platform::fileops::unlink(path.c_str()) != 0 && errno != ENOENT) {
    shell::failure(p, platform::conditionFromErrno(errno, false, path.parent_path()),
                   location::removeEmpty);
  }
}

ListFile& openFile(shell::Program& p) {
  return *p.listFile;
}

bool withSelectedFile(shell::Program& p, shell::Command command) {
  // The list is locked as soon as it is open, and the lock goes last: no other program changes
  // or removes the list between the opening and the closing.
  ListFile file;
  file.path = p.selectedFile;
  if (platform::Condition c = openLockedList(p.platform.drives, p.selectedFile, file.file,
                                             file.lock, !p.selectedOnDisk)) {
    // The list is gone from its name since it was selected (removed or renamed by another
    // program, or something else put there: a folder, a pipe, a link to nothing): no list is
    // selected any more, none is made there, and the command does not start.
    if (platform::notAFile(c) ||
        (p.selectedOnDisk && c.number == platform::condition::fileNotFound)) {
      p.selectedFile.clear();
      p.selectedOnDisk = false;
      return true;
    }
    shell::failure(p, c, location::openSelected);
  }
  if (file.lock.inUse()) return false;
  if (platform::Condition c = loadHeader(file, p.platform.clock->dateText())) {
    shell::failure(p, c, location::openSelected);
  }
  // Another program may have changed the description since the list was selected here; ADD
  // RECORDS writes the one held in memory back into the header.
  if (file.storedCount >= 1 || file.damagedCount) {
    p.description = record::getField(file.buffer, record::header::description);
  }
  struct Borrow {
    shell::Program& p;
    ~Borrow() { p.listFile = nullptr; }
  } borrow{p};
  p.listFile = &file;
  try {
    command(p);
  } catch (shell::ProgramEnd&) {
    // The program ends part-way through the command (the window closed, a failure): a file
    // that the open created and nothing was written to goes all the same, so that an empty
    // file does not stand in the way of the name the next time.
    std::uint64_t size = 1;
    if (file.file.isOpen() && !platform::fileSize(file.file, size) && size == 0) {
      std::filesystem::path path = file.file.path();
      file.file.close();
      platform::fileops::unlink(path.c_str());
    }
    throw;
  }
  p.listFile = nullptr;
  std::uint64_t written = 0;
  if (!platform::fileSize(file.file, written) && written > 0) p.selectedOnDisk = true;
  removeIfEmpty(p, file);
  // A disk that fills may report it only when the file is closed.
  if (platform::Condition c = file.file.close()) shell::failure(p, c, location::writeRecord);
  return true;
}

}  // namespace pelidor::datafile
