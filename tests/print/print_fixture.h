// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the print tests: the data files and expected printouts of tests/fixtures/print,
// the print commands run through the main menu's open-run-close, and a readable difference of
// two byte streams.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "datafile/list_file.h"
#include "print/mailing_labels.h"
#include "print/record_lists.h"
#include "support/test_program.h"

namespace pelidor::testing {

inline std::string printFixturePath(const std::string& name) {
  return std::string(PELIDOR_FIXTURES) + "/print/" + name;
}

inline std::string printFixture(const std::string& name) {
  std::string bytes = readFileBytes(printFixturePath(name));
  EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
  return bytes;
}

// Puts a fixture data file on drive A and selects it.
inline void selectFixture(TestProgram& t, const std::string& name) {
  writeFileBytes(t.driveA() / name, printFixture(name));
  t.program().selectedFile = "A:" + name;
}

inline int runRecordLists(TestProgram& t) {
  return t.run([](shell::Program& p) { datafile::withSelectedFile(p, print::printRecordLists); });
}

inline int runMailingLabels(TestProgram& t) {
  return t.run([](shell::Program& p) { datafile::withSelectedFile(p, print::printMailingLabels); });
}

// Bytes shown with control codes in angle brackets, for failure messages.
inline std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "<%d>", c);
      out += code;
    }
  }
  return out;
}

// Equal bytes, or where they first differ with some context.
inline ::testing::AssertionResult sameBytes(const std::string& want, const std::string& got) {
  if (want == got) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  std::size_t from = at < 60 ? 0 : at - 60;
  return ::testing::AssertionFailure()
         << "lengths " << want.size() << " and " << got.size() << ", first difference at byte "
         << at << "\n  expected: " << visible(want.substr(from, 120))
         << "\n  got:      " << visible(got.substr(from, 120));
}

}  // namespace pelidor::testing
