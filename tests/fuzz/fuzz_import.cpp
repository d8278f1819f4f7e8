// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a file brought to import: read whole and in small blocks, the file reads the
// same, and every record has the line it began on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tools/import_list.h"

namespace {

using pelidor::tools::ImportOptions;
using pelidor::tools::ImportRows;
using pelidor::tools::RefusedRow;

bool sameRows(const std::vector<RefusedRow>& a, const std::vector<RefusedRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].line != b[i].line || a[i].reason != b[i].reason) return false;
  }
  return true;
}

bool sameReading(const ImportRows& a, const ImportRows& b) {
  return a.error == b.error && a.source == b.source && a.rows == b.rows && a.records == b.records &&
         a.recordLines == b.recordLines && sameRows(a.refused, b.refused) &&
         sameRows(a.warnings, b.warnings);
}

void fault(const char* what) {
  std::fprintf(stderr, "fuzz_import: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The block size and the mode from the input itself, so that every cut is tried somewhere in
  // either mode, at the cost of two readings an input.
  std::size_t block = size == 0 ? 1 : 1 + data[size - 1] % 16;
  ImportOptions options;
  options.strict = size > 0 && (data[0] & 1) != 0;
  ImportRows whole = pelidor::tools::readImportRows(bytes, options, size + 1);
  if (whole.records.size() != whole.recordLines.size())
    fault("the records and their lines differ in number");
  ImportRows cut = pelidor::tools::readImportRows(bytes, options, block);
  if (!sameReading(whole, cut)) fault("read in small blocks, the file reads otherwise");
  return 0;
}
