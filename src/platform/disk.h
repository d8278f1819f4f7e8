// SPDX-License-Identifier: GPL-3.0-or-later
// Drives A: to J: and the file services of the data files. Each drive letter maps to a folder
// (--drive X=FOLDER); a full data-file name such as A:CLIENTS.PLD names a file in the folder of
// drive A, matched without regard to case. Operating-system errors are turned into the
// program's conditions here, once (condition.h).
#pragma once

#include <sys/types.h>

#include <cerrno>

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/condition.h"
#include "platform/console.h"

namespace pelidor::platform {

struct Drives {
  // Folder of each drive A..J; empty when the drive is not mapped.
  std::array<std::string, 10> folders;
};

// Drive A is the current folder; B to J are not mapped.
Drives defaultDrives();

// The folder of `drive` ('A'..'J'), or drive not ready when it is not mapped, missing, not a
// folder or not readable.
Condition driveFolder(const Drives& drives, char drive, std::filesystem::path& folder);

struct Replacement;

// An open file. Closing happens on destruction, or by close() to learn the outcome.
class DiskFile {
 public:
  DiskFile() = default;
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  DiskFile(DiskFile&& other) noexcept;
  DiskFile& operator=(DiskFile&& other) noexcept;
  ~DiskFile();

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  bool readOnly() const { return readOnly_; }
  const std::filesystem::path& path() const { return path_; }
  Condition close();

 private:
  friend Condition openRandom(const Drives&, std::string_view, DiskFile&);
  friend Condition openRandomPath(const std::filesystem::path&, DiskFile&, bool);
  friend int beginReplacement(const std::filesystem::path&, mode_t, Replacement&);
  int fd_ = -1;
  bool readOnly_ = false;
  std::filesystem::path path_;
};

// The parts of a full data-file name "D:NAME.PLD".
struct DataFileName {
  char drive = 'A';
  std::string file;  // "NAME.PLD"
};
bool parseDataFileName(std::string_view fullName, DataFileName& out);

// Where the file of a full name lives: the existing file matched without regard to case, or
// the upper-case name a new file gets. `exists` tells which.
Condition resolveDataFile(const Drives& drives, std::string_view fullName,
                          std::filesystem::path& path, bool& exists);

// Existence test: opens the file for reading and closes it.
Condition testForReading(const Drives& drives, std::string_view fullName);
// Write test: opens the existing file for appending and closes it.
Condition testForAppending(const Drives& drives, std::string_view fullName);
// Opens for random access, creating an empty file when there is none. On a write-protected
// disk an existing file opens read-only and the first write reports write-protected. Only a
// regular file (or a link to one) opens: anything else is refused at once, never waited on,
// as notAFile(); with `create` false a missing file is file not found.
Condition openRandom(const Drives& drives, std::string_view fullName, DiskFile& file);
Condition openRandomPath(const std::filesystem::path& path, DiskFile& file, bool create = true);

// Whether a failed open met something at the name that is no regular file: a folder, a device,
// a pipe, a link to one of them or a link that leads nowhere.
inline bool notAFile(const Condition& c) {
  return c.number == condition::fileAccessError && (c.sysError == EINVAL || c.sysError == EISDIR);
}
Condition deleteFile(const Drives& drives, std::string_view fullName);
// Renames within one drive; `to` must not exist yet.
Condition renameFile(const Drives& drives, std::string_view from, std::string_view to);

// Reads `out.size()` bytes at `offset`; what lies beyond the end of the file reads as NULs.
Condition readAt(const DiskFile& file, std::uint64_t offset, std::span<unsigned char> out);
Condition writeAt(const DiskFile& file, std::uint64_t offset, std::span<const unsigned char> data);
Condition syncFile(const DiskFile& file);
Condition fileSize(const DiskFile& file, std::uint64_t& size);

// Errors of the operating system as conditions. `creating` marks the creation (or renaming) of
// a file, where ENOSPC means no room for a new directory entry: a full directory. `folder` is
// the file's folder; the mapping does not need it at present.
Condition conditionFromErrno(int err, bool creating, const std::filesystem::path& folder);

// The directory listing of the data files matching `pattern` ("D:*.PLD"), written on the
// console at the print position: the directory line, the names in 8.3 form several to a row,
// and the free space. No match is reported as file not found after the directory line.
Condition listFiles(Console& con, const Drives& drives, std::string_view pattern);

// Whether `name` ("NAME.PLD" in any case) is a valid data-file name on a disk.
bool isListableDataFileName(std::string_view name);

}  // namespace pelidor::platform
