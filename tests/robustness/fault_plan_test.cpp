// SPDX-License-Identifier: GPL-3.0-or-later
// The fault plan a test gives its own process: which changing calls it fails, with which error,
// and that the calls are counted from zero again whenever a plan is set.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/file_ops.h"
#include "support/fault_plan.h"
#include "support/test_program.h"

namespace pelidor::robustness {
namespace {

namespace fileops = platform::fileops;

TEST(FaultPlan, FailsTheCallsItNames) {
  struct Case {
    const char* plan;
    const char* outcomes;  // five calls in turn: '.' through, 'I' EIO, 'S' ENOSPC
  };
  const Case cases[] = {
      {"", "....."},          {"eio:2", ".I..."}, {"eio:2+", ".IIII"},      {"enospc:1", "S...."},
      {"enospc:4+", "...SS"}, {"eio:9", "....."}, {"sometimes:2", "....."},  // not a plan
  };
  testing::TempDir dir;
  int fd = ::open((dir / "F").c_str(), O_CREAT | O_RDWR, 0644);
  ASSERT_GE(fd, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    fileops::setFaultPlan(c.plan);
    std::string outcomes;
    for (int i = 0; i < 5; ++i) {
      errno = 0;
      int rc = fileops::fsync(fd);
      outcomes += rc == 0 ? '.' : errno == EIO ? 'I' : errno == ENOSPC ? 'S' : '?';
    }
    EXPECT_EQ(outcomes, c.outcomes);
    EXPECT_EQ(fileops::callCount(), 5u);
  }
  fileops::setFaultPlan("");
  ::close(fd);
}

}  // namespace
}  // namespace pelidor::robustness
