// The hold a running program has on a data file, so that two programs working in one folder
// never change the same list at once. The hold is an flock on a hidden file beside the list,
// ".NAME.PLD.lock", rather than on the list itself: the sort and the copy put a new list in
// place by renaming it over the old one, and a lock on the old file would not stay with the
// name. The lock file is made once and never deleted, so no program can lock a file that is
// about to go away.
#pragma once

#include <string_view>

#include "platform/condition.h"
#include "platform/disk.h"

namespace pelidor::datafile {

class ListLock {
 public:
  ListLock() = default;
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;
  ListLock(ListLock&& other) noexcept;
  ListLock& operator=(ListLock&& other) noexcept;
  ~ListLock();

  // This program holds the list.
  bool held() const { return fd_ >= 0; }
  // Another program held the list when the lock was tried.
  bool inUse() const { return inUse_; }
  // Whether `fullName` is the list this lock holds: the same lock file, also when two drives
  // are the same folder.
  bool holds(const platform::Drives& drives, std::string_view fullName) const;
  void release();

 private:
  friend platform::Condition lockList(const platform::Drives&, std::string_view, ListLock&);
  int fd_ = -1;
  bool inUse_ = false;
};

// Tries to take the list "D:NAME.PLD" without waiting. Afterwards `lock` is held, or inUse()
// when another program holds it, or neither when the disk takes no lock file (write-protected,
// or no room left in its folder): then the command goes on unlocked, which on a write-protected
// disk is safe, since no program can change the list there. Other failures (the drive gone)
// are returned.
platform::Condition lockList(const platform::Drives& drives, std::string_view fullName,
                             ListLock& lock);

}  // namespace pelidor::datafile
