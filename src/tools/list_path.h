// SPDX-License-Identifier: GPL-3.0-or-later
// A data file named by an ordinary path, for the command-line list tools: opening it (only a
// regular file is a list), reading its header and its records a block at a time, telling
// whether it is one of the program's data files, and the output of an export, written as it
// is made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/list_file.h"
#include "datafile/list_lock.h"
#include "platform/replace_file.h"

namespace pelidor::tools {

using record::kMostRecords;

// An open descriptor, closed on every way out.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

struct PathList {
  std::filesystem::path path;
  Descriptor file;
  bool missing = false;      // opening found no file (and no link) by that name
  bool notRegular = false;   // it was opened, but it is no regular file
  std::uint64_t size = 0;    // bytes on the disk
  unsigned permissions = 0;  // its mode's permission bits
  record::Record header{};   // NULs where the file is shorter
  int storedLastRecord = 0;  // the header's lastRecord as stored
  // As the program reads it: the stored count, or the records present when it is below 1 while
  // entries are present (1 when none are).
  int lastRecord = 1;
  bool damagedCount = false;  // past the records present, or below 1 with entries present
  // Records 1, 2 ... at least partly in the file: a last record cut short reads with NULs
  // after its end.
  int presentRecords = 0;
  // The block of records last read, kept for the next records asked for.
  mutable std::vector<record::Record> block;
  mutable int blockFirst = 0;
};

enum class ListAccess { read, write };

// Opens the list at `path` and reads its header. Anything but a regular file (a folder, a
// pipe, a device, a link to nothing) is refused at once, without waiting on it. Returns an
// empty text, or why it cannot be used ("No such file ...", with `missing` set).
std::string openPathList(const std::filesystem::path& path, PathList& list,
                         ListAccess access = ListAccess::read);
// The same, for reading.
std::string readPathList(const std::filesystem::path& path, PathList& list);
// Opens the list as openPathList does and locks it against the program and the other tools
// (see datafile::lockOpenList), opening it again while another program replaces it under
// that name; the header is read under the lock. Afterwards `lock.inUse()` tells that another
// program holds it. A missing list is neither opened nor locked.
std::string openHeldList(const std::filesystem::path& path, PathList& list, ListAccess access,
                         datafile::ListLock& lock);

// Whether the header belongs to one of the program's data files (the test SELECT FILES makes).
bool isDataFileHeader(const record::Record& header);
// Whether the file read is one of the program's data files: a whole header that passes.
bool isDataFileList(const PathList& list);

// Record n of the file (2 <= n), read in blocks of a few hundred records: NULs beyond the end
// of the file. Returns an empty text or why the file could not be read (a failed or short
// read of a part that the file's size says is there).
std::string readRecord(const PathList& list, int n, record::Record& out);

// Reads `size` bytes at `offset` into `out`. Returns an empty text or why they could not all be
// read.
std::string readBytes(const PathList& list, std::uint64_t offset, std::size_t size,
                      std::string& out);

// Where an export goes: the standard output, a pipe or a device written directly, or a regular
// file replaced in one step once the whole text is written. Text is passed on in blocks of
// 64 KiB.
class Output {
 public:
  // "-" for the standard output. Returns an empty text or why the output cannot be opened.
  std::string open(const std::string& path);
  // Adds text; a failed write is kept and returned by finish.
  void put(std::string_view text);
  // Writes what is left and, for a file, puts it in place. Returns an empty text or why not.
  std::string finish();
  // Gives up: a file being replaced stays as it was.
  void abandon();

 private:
  std::string flush();
  std::string path_;
  int fd_ = -1;
  Descriptor direct_;
  platform::Replacement replacement_;
  bool replacing_ = false;
  std::uint64_t offset_ = 0;
  std::string buffer_;
  std::string error_;
};

// The backup "NAME.BAK" kept beside the list "NAME.PLD" before a tool changes it: in upper case
// unless the list's extension has a small letter.
std::filesystem::path backupPath(const std::filesystem::path& list);

// A file name as messages show it: escaped, and cut after 100 characters (see
// shell::shownSafely).
std::string shownName(std::string_view name);

}  // namespace pelidor::tools
