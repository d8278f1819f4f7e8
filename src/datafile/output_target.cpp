// SPDX-License-Identifier: GPL-3.0-or-later
// The test of an output's target against the program's lists.
#include "datafile/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datafile/file_name_dialog.h"
#include "datafile/list_lock.h"

namespace pelidor::datafile {
namespace {

// Letter case is ignored in the last four characters, so "x.pld" matches; the size test keeps the
// subtraction from wrapping.
bool namedAsList(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  for (char& c : end) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return end == ".PLD";
}

}  // namespace

std::string listAtOutput(const std::filesystem::path& target) {
  struct stat st {};
  // A missing target passes this test, so its name alone can still make it a list.
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {};
  bool list = namedAsList(target);
  bool held = false;
  // Without O_NONBLOCK, a pipe put there since the stat would hold up the open until a writer
  // came.
  int fd = ::open(target.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    held = heldByAnyProgram(fd);
    record::Record header{};
    // A file shorter than one record gives a short read, so only its name counts.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::pread(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size())) {
      list = list || isDataFile(header, static_cast<std::uint64_t>(st.st_size), true);
    }
    ::close(fd);
  }
  if (held) return list ? "it is a list in use" : "a program holds it locked";
  return list ? "it is a list" : "";
}

}  // namespace pelidor::datafile
