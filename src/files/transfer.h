// SPDX-License-Identifier: GPL-3.0-or-later
// COPY and MERGE of MANAGE FILES: moving the records of one data file into another, one
// 128-byte record at a time, with the recovery from write-protected disks, full disks and full
// directories. Neither ever leaves a list that existed before damaged.
#pragma once

#include <string>
#include <string_view>

#include "datafile/list_file.h"
#include "shell/program.h"

namespace pelidor::files {

// The operations of the MANAGE FILES menu, numbered by their menu digit.
enum class FileOperation { rename = 1, copy, erase, merge, exportFiles, importFiles };

// The word the screens use for an operation ("RENAME", "COPY", ...), and the word put directly
// in front of "TO" ("IN" for a merge, so that it reads INTO; empty for the others).
std::string_view operationWord(FileOperation op);
std::string_view intoWord(FileOperation op);

enum class TransferResult {
  done,
  notDone,        // the user gave up (Esc at the write-protect message), or nothing could move
  aborted,        // the disk filled up, or a new target's name was taken meanwhile; the message
                  // is on row 20
  directoryFull,  // no room for the new target; the caller asks for the drive again
};

// Copies (every record, header included) or merges (the source's entries appended after the
// target's, then the target's header rewritten) between two full data-file names "D:NAME.PLD".
// A copy is built beside its target and put in its place only when complete, so a failed copy
// leaves an existing target as it was and a new one not at all; a failed merge cuts off what
// it had appended. A target the transfer puts in place or creates is locked before it takes
// the name; its lock then goes to `targetLock`, which held the target before.
TransferResult transferRecords(shell::Program& p, FileOperation op, const std::string& source,
                               const std::string& target, datafile::ListLock* targetLock = nullptr);

// Opens an existing data file for random access, never creating it: a missing file is
// reported as file not found.
platform::Condition openExistingDataFile(const platform::Drives& drives,
                                         const std::string& fullName, datafile::ListFile& file);

// The full data-file name of a checked name on a drive: "A:NAME.PLD".
std::string fullDataFileName(char drive, const std::string& name);

namespace location {
inline constexpr int sourceTest = 800;
inline constexpr int sourceHeader = 801;
inline constexpr int deleteSource = 802;
inline constexpr int targetTest = 803;
inline constexpr int renameTarget = 804;
inline constexpr int transferSource = 810;
inline constexpr int transferTarget = 811;
inline constexpr int transferWrite = 812;
inline constexpr int transferPutInPlace = 813;
}  // namespace location

}  // namespace pelidor::files
