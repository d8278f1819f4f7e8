// SPDX-License-Identifier: GPL-3.0-or-later
// Drive folders, case-insensitive data-file names and the mapping of system errors.
#include "platform/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/file_ops.h"

namespace pelidor::platform {
namespace fs = std::filesystem;
namespace {

// Gives the program its drives A to J as folders and does its file work inside them. A full name
// such as "A:DATA.PLD" is split, the drive's folder is checked, and the folder is searched without
// regard to ASCII case; the path found is then tested, opened, renamed or deleted. Opened files
// live in a DiskFile, which owns the descriptor and is read and written at explicit offsets.
// Failures come back as a Condition holding the program's own code and the system error, and an
// empty Condition, which tests false, means success.
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Changes only a to z, whatever the locale, so bytes from 128 up pass unchanged. Accented letters
// therefore keep their case and are told apart by it.
std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper(c);
  return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

Condition fromErrno(int err, bool creating, const fs::path& folder) {
  return conditionFromErrno(err, creating, folder);
}

// Opens an existing file. Only a regular file is a data file: a folder or a device that
// happens to carry a data file's name is refused, and opening without waiting keeps a named
// pipe from holding the program up. A symbolic link is followed to a regular file; one that
// leads nowhere, or round in a loop, is no data file either (EINVAL), never a missing one.
int openExisting(const fs::path& path, int flags) {
  struct stat st {};
  int found = ::stat(path.c_str(), &st);
  if (found == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  // stat fails on the target while lstat finds the link itself: the name is taken. Reporting
  // ENOENT here would make openRandomPath try to create the file.
  if (found != 0 && (errno == ENOENT || errno == ELOOP) && ::lstat(path.c_str(), &st) == 0) {
    errno = EINVAL;
    return -1;
  }
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // Checked again on the descriptor, because the name may have come to stand for something else
  // since the stat above.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which may change errno itself.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

// Only drive A is mapped, to the working folder. The other drives have no folder, which
// driveFolder reports as not ready.
Drives defaultDrives() {
  Drives drives;
  drives.folders[0] = ".";
  return drives;
}

// Letters in either case select entries 0 to 9, so 'c' is entry 2. The folder is written only on
// success.
Condition driveFolder(const Drives& drives, char drive, fs::path& folder) {
  drive = upper(drive);
  if (drive < 'A' || drive > 'J') return {condition::driveNotReady, ENODEV};
  const std::string& mapped = drives.folders[static_cast<std::size_t>(drive - 'A')];
  if (mapped.empty()) return {condition::driveNotReady, ENODEV};
  struct stat st {};
  if (::stat(mapped.c_str(), &st) != 0) return {condition::driveNotReady, errno};
  if (!S_ISDIR(st.st_mode)) return {condition::driveNotReady, ENOTDIR};
  // Listing needs read permission and reaching a file needs search permission. Write permission is
  // not asked for, so a write-protected folder still counts as a ready drive.
  if (::access(mapped.c_str(), R_OK | X_OK) != 0) return {condition::driveNotReady, errno};
  folder = mapped;
  return {};
}

DiskFile::DiskFile(DiskFile&& other) noexcept
    : fd_(other.fd_), readOnly_(other.readOnly_), path_(std::move(other.path_)) {
  // The source gives up the descriptor; otherwise its destructor would close the file under the
  // new owner.
  other.fd_ = -1;
}

DiskFile& DiskFile::operator=(DiskFile&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed first, or its descriptor would leak. An error from that close
    // is dropped.
    close();
    fd_ = other.fd_;
    readOnly_ = other.readOnly_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

DiskFile::~DiskFile() {
  close();
}

// Closing a file that is not open succeeds, so the destructor may follow an explicit close.
Condition DiskFile::close() {
  if (fd_ < 0) return {};
  int rc = ::close(fd_);
  int err = errno;
  // Cleared even when close fails: the number may already be free and in use for another file, so
  // it must not be closed twice.
  fd_ = -1;
  if (rc != 0 && err != EINTR) return fromErrno(err, false, path_.parent_path());
  return {};
}

// The shortest valid name is a letter, a colon and one character. Separators and the dot names are
// refused so that a name cannot lead out of the drive's folder, and a zero byte because it would
// cut the path short. On failure `out` is left as it was.
bool parseDataFileName(std::string_view fullName, DataFileName& out) {
  if (fullName.size() < 3 || fullName[1] != ':') return false;
  char drive = upper(fullName[0]);
  if (drive < 'A' || drive > 'J') return false;
  std::string_view file = fullName.substr(2);
  if (file.empty() || file.find('/') != std::string_view::npos ||
      file.find('\\') != std::string_view::npos || file.find('\0') != std::string_view::npos ||
      file == "." || file == "..") {
    return false;
  }
  out.drive = drive;
  out.file = std::string(file);
  return true;
}

// Succeeds for a missing file too: `exists` is then false and `path` holds the upper-case name
// under which it would be created. An existing entry keeps its spelling on the disk, so
// "A:DATA.PLD" may give data.pld. The entry may also be a folder; that is left to the functions
// that open it.
Condition resolveDataFile(const Drives& drives, std::string_view fullName, fs::path& path,
                          bool& exists) {
  DataFileName name;
  if (!parseDataFileName(fullName, name)) return {condition::badFileName, EINVAL};
  fs::path folder;
  if (Condition c = driveFolder(drives, name.drive, folder)) return c;
  // File names are code page 437 in the program and UTF-8 on the disk.
  std::string wanted = cp437ToUtf8(upperAscii(name.file));
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {condition::driveNotReady, errno};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view entryName = entry->d_name;
    // An exact match ends the search and wins over an earlier one in another case. Without it, the
    // first match in folder order is taken.
    if (entryName == wanted) {
      found = wanted;
      break;
    }
    if (found.empty() && sameIgnoringCase(entryName, wanted)) found = std::string(entryName);
  }
  ::closedir(dir);
  exists = !found.empty();
  path = folder / (exists ? found : wanted);
  return {};
}

// Really opens the file, so permissions and file type are tested as well as the name.
Condition testForReading(const Drives& drives, std::string_view fullName) {
  fs::path path;
  bool exists = false;
  if (Condition c = resolveDataFile(drives, fullName, path, exists)) return c;
  if (!exists) return {condition::fileNotFound, ENOENT};
  int fd = openExisting(path, O_RDONLY);
  if (fd < 0) return fromErrno(errno, false, path.parent_path());
  ::close(fd);
  return {};
}

Condition testForAppending(const Drives& drives, std::string_view fullName) {
  fs::path path;
  bool exists = false;
  if (Condition c = resolveDataFile(drives, fullName, path, exists)) return c;
  if (!exists) return {condition::fileNotFound, ENOENT};
  // Neither creates nor truncates, so the test leaves the contents alone.
  int fd = openExisting(path, O_WRONLY | O_APPEND);
  if (fd < 0) return fromErrno(errno, false, path.parent_path());
  ::close(fd);
  return {};
}

Condition openRandomPath(const fs::path& path, DiskFile& file, bool create) {
  // Closed before anything can fail, so after an error the caller holds a closed file and not the
  // previous one.
  file.close();
  int fd = openExisting(path, O_RDWR);
  bool readOnly = false;
  if (fd < 0 && errno == ENOENT && create) {
    // Created only where nothing stands at the name (an exclusive create follows no link).
    fd = fileops::openCreate(path.c_str(), O_RDWR | O_EXCL, 0666);
    // Another program running in the same folder made the file in the meantime: open that one.
    if (fd < 0 && errno == EEXIST) fd = openExisting(path, O_RDWR);
    // Passing true turns a lack of space into directoryFull instead of diskFull.
    if (fd < 0) return fromErrno(errno, true, path.parent_path());
  } else if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
    // A write-protected disk still reads; the first write reports the protection.
    fd = openExisting(path, O_RDONLY);
    if (fd < 0) return fromErrno(errno, false, path.parent_path());
    readOnly = true;
  } else if (fd < 0) {
    return fromErrno(errno, false, path.parent_path());
  }
  file.fd_ = fd;
  file.readOnly_ = readOnly;
  file.path_ = path;
  return {};
}

// The value of `exists` is not needed here, since openRandomPath learns from the open itself
// whether the file is missing.
Condition openRandom(const Drives& drives, std::string_view fullName, DiskFile& file) {
  fs::path path;
  bool exists = false;
  if (Condition c = resolveDataFile(drives, fullName, path, exists)) return c;
  return openRandomPath(path, file);
}

Condition deleteFile(const Drives& drives, std::string_view fullName) {
  fs::path path;
  bool exists = false;
  if (Condition c = resolveDataFile(drives, fullName, path, exists)) return c;
  if (!exists) return {condition::fileNotFound, ENOENT};
  if (fileops::unlink(path.c_str()) != 0) return fromErrno(errno, false, path.parent_path());
  return {};
}

Condition renameFile(const Drives& drives, std::string_view from, std::string_view to) {
  DataFileName fromName, toName;
  if (!parseDataFileName(from, fromName) || !parseDataFileName(to, toName)) {
    return {condition::badFileName, EINVAL};
  }
  // Two drives may lie on different file systems, where a rename cannot move a file, so this is
  // refused at once.
  if (fromName.drive != toName.drive) return {condition::fileAccessError, EXDEV};
  fs::path fromPath, toPath;
  bool fromExists = false, toExists = false;
  if (Condition c = resolveDataFile(drives, from, fromPath, fromExists)) return c;
  if (!fromExists) return {condition::fileNotFound, ENOENT};
  if (Condition c = resolveDataFile(drives, to, toPath, toExists)) return c;
  // Both names lead to the same path when they differ only in ASCII case and no other entry
  // matches. With data.pld on the disk, renaming it to "A:DATA.PLD" finds data.pld twice and is
  // not taken for a clash.
  if (toExists && toPath != fromPath) return {condition::fileAccessError, EEXIST};
  // A list another program makes under the new name meanwhile is never replaced.
  int moved = toPath == fromPath ? fileops::rename(fromPath.c_str(), toPath.c_str())
                                 : fileops::renameNoReplace(fromPath.c_str(), toPath.c_str());
  if (moved != 0) {
    if (errno == EEXIST) return {condition::fileAccessError, EEXIST};
    // The new name needs a folder entry, so a lack of space is reported as for a new file.
    return fromErrno(errno, true, fromPath.parent_path());
  }
  fileops::syncDirectoryOf(toPath.c_str());
  return {};
}

// Reads in a loop because pread may deliver less than asked. It takes its own offset and leaves
// the file position alone.
Condition readAt(const DiskFile& file, std::uint64_t offset, std::span<unsigned char> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n =
        ::pread(file.fd(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fromErrno(errno, false, file.path().parent_path());
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Whatever lies past the end of the file reads as zeros, without an error: 128 bytes from offset
  // 100 of a 150-byte file give 50 bytes of data and 78 zeros.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), 0);
  return {};
}

Condition writeAt(const DiskFile& file, std::uint64_t offset, std::span<const unsigned char> data) {
  // The descriptor was opened for reading only, so a write would fail with EBADF and show up as a
  // general access error instead of write protection.
  if (file.readOnly()) return {condition::writeProtected, EROFS};
  if (int err = writeFully(file.fd(), data.data(), data.size(), offset)) {
    return fromErrno(err, false, file.path().parent_path());
  }
  return {};
}

Condition syncFile(const DiskFile& file) {
  if (file.readOnly()) return {};
  // EINVAL means that the file does not support syncing, and EROFS that it cannot be written;
  // neither is treated as a failure.
  if (fileops::fsync(file.fd()) != 0 && errno != EINVAL && errno != EROFS) {
    return fromErrno(errno, false, file.path().parent_path());
  }
  return {};
}

Condition fileSize(const DiskFile& file, std::uint64_t& size) {
  struct stat st {};
  if (::fstat(file.fd(), &st) != 0) return fromErrno(errno, false, file.path().parent_path());
  size = static_cast<std::uint64_t>(st.st_size);
  return {};
}

// `creating` matters only for ENOSPC; the other errors map the same way in both cases.
Condition conditionFromErrno(int err, bool creating, const fs::path& /*folder*/) {
  switch (err) {
    case ENOENT:
      return {condition::fileNotFound, err};
    case ENOTDIR:
    case ENOMEDIUM:
    case ENOTCONN:
    case ENXIO:
    case EIO:
    case ENODEV:
      return {condition::driveNotReady, err};
    case EROFS:
    case EPERM:
    case EACCES:
      return {condition::writeProtected, err};
    case ENOSPC:
      // A new file takes no data of its own: when it cannot be made, there is no room left for
      // another entry in the folder (no free inode, or no block to grow the folder by).
      return {creating ? condition::directoryFull : condition::diskFull, err};
    case EDQUOT:
    case EFBIG:
      return {condition::diskFull, err};
    // This also takes in the EISDIR and EINVAL that openExisting sets for names that are not data
    // files.
    default:
      return {condition::fileAccessError, err};
  }
}

// Accepts a base of 1 to 8 characters that starts with a letter, followed by .PLD in either case:
// "a1.pld" passes, "1A.PLD" and "ABCDEFGHI.PLD" do not.
bool isListableDataFileName(std::string_view name) {
  std::string upperName = upperAscii(name);
  if (upperName.size() < 5 || upperName.substr(upperName.size() - 4) != ".PLD") return false;
  std::string_view base = std::string_view(upperName).substr(0, upperName.size() - 4);
  if (base.empty() || base.size() > 8 || base[0] < 'A' || base[0] > 'Z') return false;
  for (char c : base) {
    // Taken as unsigned so that codes from 128 up are not negative, which would make the test
    // below refuse them as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u < 33 || std::string_view(" *+=/,;:-?[]\".\\<>|").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Only the first character of the pattern, the drive letter, is used.
Condition listFiles(Console& con, const Drives& drives, std::string_view pattern) {
  if (pattern.empty()) return {condition::badFileName, EINVAL};
  char drive = upper(pattern[0]);
  fs::path folder;
  if (Condition c = driveFolder(drives, drive, folder)) return c;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {condition::driveNotReady, errno};
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    std::string utf8 = entry->d_name;
    std::string name = utf8ToCp437(utf8);
    // A character outside code page 437 turns into '?' and does not convert back to the same text,
    // so a name that the program could not spell is left out.
    if (cp437ToUtf8(name) != utf8 || !isListableDataFileName(name)) continue;
    struct stat st {};
    if (::stat((folder / utf8).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(upperAscii(name));
  }
  ::closedir(dir);
  // Sorted first because unique removes only neighbours. Files whose names differ just in ASCII
  // case are listed once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  printText(con, std::string(1, drive) + ":\\", End::newline);
  // The drive heading is already printed by now, so it appears even when no file is found.
  if (names.empty()) return {condition::fileNotFound, ENOENT};
  constexpr int kPerRow = 5;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string base = names[i].substr(0, names[i].size() - 4);
    // The base is padded to 8, making each entry 12 wide. Five entries with four gaps of 4 take 76
    // columns and fit in the row of 80.
    std::string shown = base + std::string(8 - base.size(), ' ') + ".PLD";
    // With 7 names the row ends after the fifth and again after the seventh, so the free-space
    // line starts on a row of its own.
    bool lastInRow = (i + 1) % kPerRow == 0 || i + 1 == names.size();
    printText(con, lastInRow ? shown : shown + "    ", lastInRow ? End::newline : End::join);
  }
  struct statvfs vfs {};
  unsigned long long freeBytes = 0;
  if (::statvfs(folder.c_str(), &vfs) == 0) {
    // Counts the blocks open to ordinary users, widened before multiplying so that large disks do
    // not overflow. If statvfs fails, 0 is printed.
    freeBytes = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
  }
  printText(con, " " + std::to_string(freeBytes) + " Bytes free", End::newline);
  return {};
}

}  // namespace pelidor::platform
