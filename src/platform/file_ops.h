// SPDX-License-Identifier: GPL-3.0-or-later
// Every call that changes a file on disk goes through here: creating, writing, flushing,
// truncating, renaming and deleting. Keeping them in one place lets the crash tests stop the
// process or fail the k-th call on purpose through a gate (tests/support/fault_plan.cpp, linked
// only into test programs), to prove that no moment of a write leaves a list damaged. The
// program itself sets no gate: each call is the system's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "platform/file_ops.h"

namespace pelidor::platform::fileops {

int openCreate(const char* path, int flags, mode_t mode);
ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset);
ssize_t write(int fd, const void* data, std::size_t size);
int fsync(int fd);
int ftruncate(int fd, off_t length);
int fchmod(int fd, mode_t mode);
int fchown(int fd, uid_t owner, gid_t group);
int rename(const char* from, const char* to);
// Renames only while `to` does not exist (EEXIST when it does), so that a file another program
// has just made under that name is never replaced; where the file system cannot tell (EINVAL),
// a plain rename.
int renameNoReplace(const char* from, const char* to);
int unlink(const char* path);
// Flushes the directory holding `path`, so that a rename or a new file survives a power loss.
int syncDirectoryOf(const char* path);

// What each changing call passes first: 0 lets it through, anything else is the errno it fails
// with. Null (the default) lets every call through.
using Gate = int (*)();
void setGate(Gate gate);

}  // namespace pelidor::platform::fileops

namespace pelidor::platform {

// Writes all `size` bytes at `offset` (or at the file position, for a pipe or a terminal),
// going on after short writes and interruptions. Returns 0 or the system's error number.
inline constexpr std::uint64_t kAtFilePosition = UINT64_MAX;
int writeFully(int fd, const void* data, std::size_t size, std::uint64_t offset = kAtFilePosition);

}  // namespace pelidor::platform
