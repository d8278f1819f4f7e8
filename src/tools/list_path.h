// A data file named by an ordinary path, for the command-line list tools: reading it whole,
// telling whether it is one of the program's data files, and writing a new version of a file
// in one step, so that a failure at any moment leaves the old one as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/list_file.h"

namespace pelidor::tools {

// The most records a data file can use: the header and 32 766 entries.
inline constexpr int kMostRecords = 32767;

struct PathList {
  std::filesystem::path path;
  std::uint64_t size = 0;  // bytes on the disk
  datafile::Record header{};
  // Records 2, 3 ... as far as the file reaches (at most kMostRecords in all); a last record
  // cut short is completed with NULs, as reading past the end gives.
  std::vector<datafile::Record> records;
  int storedLastRecord = 0;  // the header's lastRecord as stored
  int lastRecord = 1;        // as the program reads it: 1 when the stored value is below 1
};

// Reads the file. Returns an empty text, or why it cannot be read ("No such file ...").
std::string readPathList(const std::filesystem::path& path, PathList& list);

// Whether the header belongs to one of the program's data files (the test SELECT FILES makes).
bool isDataFileHeader(const datafile::Record& header);
// Whether the file read is one of the program's data files: a whole header that passes.
bool isDataFileList(const PathList& list);

// Entry record n of the file (2 <= n): the stored record, or NULs beyond the end of the file.
datafile::Record recordAt(const PathList& list, int n);

// Replaces the contents of `path` (or creates it) with `bytes`: they are written to a new file
// beside it, flushed to the disk and renamed over the old one. Returns an empty text or the
// reason of the failure; on failure the old file is untouched and no temporary file is left.
// A path that names a device or a pipe is written directly.
std::string replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Writes all of `bytes` to an open descriptor (standard output).
std::string writeAll(int fd, std::string_view bytes);

}  // namespace pelidor::tools
