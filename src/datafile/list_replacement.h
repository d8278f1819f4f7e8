// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a new version of a list in place: the one door every command that replaces a whole
// list goes through (the sort, COPY, MERGE and import into a new list, check --repair). The new
// version is written to a work file beside the list (platform/replace_file.h) and locked before
// it takes the list's name, so the list is never free meanwhile. It replaces the file the name
// leads to, so a symbolic link stays a link, and it keeps the list's mode, owner and group.
// Where a second file cannot keep them (further names by hard links, an owner or group this
// process cannot give) the new version is written over the list itself, through a journal that
// the next open finishes when the run is killed meanwhile.
#pragma once

#include <sys/types.h>

#include <filesystem>

#include "datafile/list_lock.h"
#include "platform/disk.h"
#include "platform/replace_file.h"

namespace pelidor::datafile {

class ListReplacement {
 public:
  ListReplacement() = default;
  ListReplacement(const ListReplacement&) = delete;
  ListReplacement& operator=(const ListReplacement&) = delete;
  ~ListReplacement();  // an unfinished replacement is abandoned

  // Begins a new version of the list at `path`, existing or not; a new one is made with
  // `newMode` (less the umask). Returns 0 or the system's error number: EACCES for a list this
  // process may not write (a write-protected list is never replaced), or what the work file
  // could not be made for.
  int begin(const std::filesystem::path& path, mode_t newMode = 0666);

  // The new version, open for reading and writing until the commit.
  const platform::DiskFile& work() const { return next_.work; }
  // The file that is replaced: the list the name leads to, through any symbolic links.
  const std::filesystem::path& target() const { return next_.target; }
  bool pending() const { return next_.pending; }
  // The new version goes over the list itself rather than beside it.
  bool inPlace() const { return inPlaceFd_ >= 0; }

  // Locks the new version and puts it in place. Afterwards `lock` holds the new version (or
  // is left as it was where the file system keeps no locks). On a failure the list is as it
  // was and the work file is gone; with CommitTo::newNameOnly a name taken meanwhile fails
  // with EEXIST.
  platform::ReplaceFailure commit(ListLock& lock,
                                  platform::CommitTo to = platform::CommitTo::anyName);

  void abandon();

 private:
  // Locks the new version open on `fd`, in a work file no other program knows yet, into `lock`.
  static void lockNewVersion(int fd, ListLock& lock);

  platform::Replacement next_;
  int inPlaceFd_ = -1;  // the list open for writing, when the new version goes over it
};

}  // namespace pelidor::datafile
