// SPDX-License-Identifier: GPL-3.0-or-later
// The hold a running program (or a list tool) has on a data file, so that two of them never
// change the same list at once. The hold is an open-file lock (F_OFD_SETLK) on the list itself:
// it follows the file whatever name reaches it (a symbolic link, a hard link, a second drive on
// the same folder), and network file systems that forward POSIX locks carry it. A command that
// puts a new version of a list in place locks the new file before renaming it over the name,
// so that the name is never free while the command has it. Nothing is created for locking.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/condition.h"
#include "platform/disk.h"

namespace pelidor::datafile {

// How many times a name replaced under the lock is opened again before the list is taken as
// in use: only a program that replaces it without pause could keep it moving that long.
inline constexpr int kMostLockMoves = 100;

// What came of trying the lock of an open list.
enum class LockTry {
  held,      // this program holds the list
  inUse,     // another program holds it
  moved,     // the name no longer names the file that was opened: open it again, try again
  unlocked,  // the file system keeps no locks: the list is used unlocked
};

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
  // Whether `fullName` is the file this lock holds, by whatever name or drive it is reached.
  bool holds(const platform::Drives& drives, std::string_view fullName) const;
  void release();

 private:
  friend LockTry lockOpenList(int, const std::filesystem::path&, ListLock&);
  friend class ListReplacement;
  // Locks the file open on `fd`, a new version no other program knows yet, in place of what
  // this lock held (nothing changes when the file system keeps no locks).
  void lockNewFile(int fd);
  friend bool openAndLock(const std::filesystem::path&, ListLock&, const std::function<int()>&);
  int fd_ = -1;  // a duplicate of the list's descriptor, carrying the lock
  bool inUse_ = false;
};

// Tries, without waiting, to lock the list open on `fd`, opened by the name `name`: an
// exclusive lock (a shared one when `fd` only reads, as on a write-protected disk). The lock
// is kept by `lock` on a duplicate of `fd`, so it lasts until both `lock` and the file are
// closed. Once the list is held, a hidden ".NAME.PLD.lock" beside it that an earlier version
// of the program left is removed (when such an earlier program still holds that file, the list
// is in use), and a new version that a killed run was writing over the list is finished from
// its journal (see list_replacement.h).
LockTry lockOpenList(int fd, const std::filesystem::path& name, ListLock& lock);

// Whether any program (this one included) holds a lock on the file open on `fd`: an open-file
// or process lock of any part of it. Nothing is locked by asking.
bool heldByAnyProgram(int fd);

// Opens a list with `open` and locks it, opening it again while the name is replaced under it.
// `open` opens `path` afresh, closing what it opened before, and returns the descriptor, or -1
// when it cannot (false, nothing locked; the caller knows why). Afterwards `lock` is held, or
// inUse() (also when the name kept moving for kMostLockMoves opens), or neither when the file
// system keeps no locks.
bool openAndLock(const std::filesystem::path& path, ListLock& lock,
                 const std::function<int()>& open);

// Opens the list "D:NAME.PLD" into `file` (creating it when missing, if `create`) and locks it,
// again and again while the name is replaced under it. Afterwards `lock` is held, or inUse(),
// or neither when the file system keeps no locks. The conditions of the open are returned.
platform::Condition openLockedList(const platform::Drives& drives, std::string_view fullName,
                                   platform::DiskFile& file, ListLock& lock, bool create = true);

// The same for a list that is only to be held, never created: a missing list is neither held
// nor in use.
platform::Condition lockList(const platform::Drives& drives, std::string_view fullName,
                             ListLock& lock);

}  // namespace pelidor::datafile
