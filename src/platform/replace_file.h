// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file in one step: the new version is written to a work file beside it, flushed to
// the disk and renamed over it, and the folder is flushed, so that at every moment the disk
// holds either the whole old file or the whole new one. Every writer of a list or a printout
// goes through here.
//
// A work file is named ".NAME.pelidor-PID-N" beside NAME: hidden, so a listing never shows it,
// and carrying the number of the process that writes it, so that a later run can tell the
// leftovers of a run that was killed (its process is gone) from the work of one still running.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/disk.h"

namespace pelidor::platform {

// One replacement under way.
struct Replacement {
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement();  // an unfinished replacement is abandoned

  std::filesystem::path target;  // the file the new version replaces
  DiskFile work;                 // open for reading and writing on the work file until commit
  bool pending = false;          // a work file exists that is not yet in place
};

// Why a replacement was not put in place: the system's error number, and whether it came from
// the rename (the new version was whole and on the disk) or from an earlier step.
struct ReplaceFailure {
  int error = 0;
  bool renaming = false;
  explicit operator bool() const { return error != 0; }
};

// The work-file name for `target` of process `pid`, the `n`-th of that process.
std::filesystem::path workFilePath(const std::filesystem::path& target, pid_t pid, unsigned n);

// Removes the work files of `target` that runs left behind when they were killed before their
// rename: those whose process no longer exists. Work files of running processes stay.
void removeStaleWorkFiles(const std::filesystem::path& target);

// Clears the stale work files of `target`, then creates a fresh work file beside it with
// permissions `mode` (never opened through whatever already stands at its name) and opens
// `r.work` on it. Returns 0 or the system's error number.
int beginReplacement(const std::filesystem::path& target, mode_t mode, Replacement& r);

// Whether the work file may take the place of a file at the target's name, or only a name that
// is free (a new file, which must not replace one another program made meanwhile).
enum class CommitTo { anyName, newNameOnly };

// Flushes and closes the work file, renames it over the target and flushes the folder. On a
// failure the work file is removed and the target is untouched; with CommitTo::newNameOnly a
// name that is taken fails with EEXIST (a renaming failure). A failed flush of the folder after
// the rename is no failure: the new version is in place.
ReplaceFailure commitReplacement(Replacement& r, CommitTo to = CommitTo::anyName);

// Closes and removes the work file of an unfinished replacement; nothing when there is none.
void abandonReplacement(Replacement& r);

// Puts the work file in place by writing it over the file open for writing on `targetFd` (the
// file at r.target), for a file that must stay the same file: one with further names (hard
// links), or whose owner this process could not give a new one. The flushed work file first
// takes the name of the target's journal; from then on the new version is whole on the disk,
// and a run killed while it is copied over the target is finished by replayJournal. On a
// failure before the journal has its name, the target is untouched.
ReplaceFailure commitInPlace(Replacement& r, int targetFd);

// The journal of the file with the identity (`device`, `inode`) at `target`:
// ".NAME.pelidor-journal-DEVICE-INODE" beside it.
std::filesystem::path journalPath(const std::filesystem::path& target, dev_t device, ino_t inode);

// Finishes an in-place replacement that a killed run left for the file open for writing on `fd`
// under the name `target`: copies its journal over it, cuts it to the journal's length and
// removes the journal. Returns 0 (also when there is no journal) or the system's error number.
int replayJournal(const std::filesystem::path& target, int fd);

}  // namespace pelidor::platform
