// SPDX-License-Identifier: GPL-3.0-or-later
// Export as comma-separated values: a header row, then one row per entry.
#include "tools/csv.h"
#include "tools/export_list.h"

namespace pelidor::tools {

std::string spreadsheetSafe(std::string_view value) {
  std::size_t first = value.find_first_not_of('\'');
  if (first != std::string_view::npos &&
      std::string_view("=+-@").find(value[first]) != std::string_view::npos) {
    return "'" + std::string(value);
  }
  return std::string(value);
}

std::string csvStart() {
  return csvRow(std::vector<std::string>(kColumnNames.begin(), kColumnNames.end()));
}

std::string csvEntry(const ExportEntry& e) {
  std::vector<std::string> values = exportColumns(e);
  for (std::string& v : values) v = spreadsheetSafe(v);
  return csvRow(values);
}

}  // namespace pelidor::tools
