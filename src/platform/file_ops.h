// Every call that changes a file on disk goes through here: creating, writing, flushing,
// truncating, renaming and deleting. Keeping them in one place lets a build made with
// PELIDOR_FAULT_INJECTION (the dev and sanitizer builds, which run the tests) stop the process
// or fail the k-th call on purpose (see PELIDOR_FAULT in file_ops.cpp), to prove that no moment
// of a write leaves a list damaged. A release build has no faults: each call is the system's.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string_view>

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

#ifdef PELIDOR_FAULT_INJECTION
// How many changing calls the process has made so far.
std::uint64_t callCount();

// Replaces the fault plan of PELIDOR_FAULT for this process by `plan`, in the same notation
// ("kill:K", "eio:K+", ...; empty for none), and counts the calls from zero again.
void setFaultPlan(std::string_view plan);
#endif

}  // namespace pelidor::platform::fileops
