// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the MANAGE FILES tests: sample lists built from the hand-made fixtures, the
// command run on its own, a hook on a chosen key, and a child process with mounts of its own for
// the real disk conditions (full disk, full directory, write-protected disk).
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "files/manage_files.h"
#include "platform/terminal.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::files::test {

// A list of `entries` entries, every fifth one deleted, with a description and a sort state.
inline std::string sampleList(int entries, const std::string& description = "MY CLIENTS",
                              const std::string& name = "PERSON") {
  std::vector<std::string> records;
  for (int i = 1; i <= entries; ++i) {
    if (i % 5 == 0) {
      records.push_back(testing::deletedBytes());
      continue;
    }
    testing::FixtureEntry e;
    e.name = name + std::to_string(i) + "!ANN";
    e.city = "BOSTON";
    e.state = "MA";
    e.postalCode = "02110";
    e.telephone = "5551234";
    records.push_back(testing::entryBytes(e));
  }
  testing::FixtureHeader h;
  h.sortState = "CITY";
  h.lastUpdate = "01-02-1989";
  h.description = description;
  return testing::pldFile(h, records);
}

inline int runManageFiles(testing::TestProgram& t) {
  return t.run([](shell::Program& p) { manageFiles(p); });
}

// Exit status of a child that could not set up its mounts.
inline constexpr int kMountsRefused = 77;

// Mounts done in the child; a refusal ends the child as skipped.
inline void mountOrSkip(const char* source, const std::filesystem::path& target, const char* type,
                        unsigned long flags, const char* options) {
  std::filesystem::create_directories(target);
  if (::mount(source, target.c_str(), type, flags, options) != 0) {
    std::fprintf(stderr, "mount %s on %s refused: %s\n", type ? type : "(bind)", target.c_str(),
                 std::strerror(errno));
    std::fflush(stderr);
    ::_exit(kMountsRefused);
  }
}

// A tmpfs of `options` ("size=64k", "nr_inodes=3") at `folder`.
inline void mountTmpfs(const std::filesystem::path& folder, const char* options) {
  mountOrSkip("tmpfs", folder, "tmpfs", 0, options);
}

// `folder` seen again, read-only, at `view`: a write-protected disk (root ignores mode bits).
inline void mountReadOnlyView(const std::filesystem::path& folder,
                              const std::filesystem::path& view) {
  mountOrSkip(folder.c_str(), view, nullptr, MS_BIND, nullptr);
  mountOrSkip(nullptr, view, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
}

// Takes the protection off a read-only view again.
inline bool makeWritable(const std::filesystem::path& view) {
  return ::mount(nullptr, view.c_str(), nullptr, MS_BIND | MS_REMOUNT, nullptr) == 0;
}

// Runs `body` in a child process with a private mount namespace, so that its mounts vanish with
// it. The child's expectations are reported by the child; the test fails when the child had a
// failure and is skipped when the machine refuses the mounts. Call it last in a test.
inline void inOwnMounts(const std::function<void()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0) << "fork: " << std::strerror(errno);
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      std::fprintf(stderr, "no mount namespace: %s\n", std::strerror(errno));
      std::fflush(stderr);
      ::_exit(kMountsRefused);
    }
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == kMountsRefused) {
    GTEST_SKIP() << "this machine refuses the mounts the test needs";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are reported above";
}

}  // namespace pelidor::files::test
