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

std::string toCsv(const std::vector<ExportEntry>& entries) {
  std::vector<std::string> header(kColumnNames.begin(), kColumnNames.end());
  std::string out = csvRow(header);
  for (const ExportEntry& e : entries) {
    std::vector<std::string> values = exportColumns(e);
    for (std::string& v : values) v = spreadsheetSafe(v);
    out += csvRow(values);
  }
  return out;
}

}  // namespace pelidor::tools
