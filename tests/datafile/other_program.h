// SPDX-License-Identifier: GPL-3.0-or-later
// Another program at work on a list: a child process that takes the list's lock the way the
// program does and keeps it until leave() or the end of the test.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "datafile/list_lock.h"

namespace pelidor::testing {

class OtherProgram {
 public:
  OtherProgram(const platform::Drives& drives, const std::string& fullName) {
    int ready[2], hold[2];
    if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Nothing of the test's own but the two pipes: an inherited lock would stay held here.
      for (int fd = 3; fd < 1024; ++fd) {
        if (fd != ready[1] && fd != hold[0]) ::close(fd);
      }
      datafile::ListLock lock;
      platform::Condition c = datafile::lockList(drives, fullName, lock);
      char state = c ? 'F' : lock.held() ? 'H' : lock.inUse() ? 'U' : 'N';
      if (::write(ready[1], &state, 1) != 1) ::_exit(1);
      char byte = 0;
      while (::read(hold[0], &byte, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    if (::read(ready[0], &state_, 1) != 1) state_ = '?';
    ::close(ready[0]);
  }
  ~OtherProgram() { leave(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Whether the child got the list: 'H' held, 'U' in use by someone else, 'N' left unlocked,
  // 'F' a failure.
  char state() const { return state_; }
  bool holds() const { return state_ == 'H'; }

  // The other program ends, and its lock with it.
  void leave() {
    if (hold_ < 0) return;
    ::close(hold_);
    hold_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  char state_ = '?';
};

}  // namespace pelidor::testing
