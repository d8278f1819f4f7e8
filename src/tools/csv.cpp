// Writing and reading comma-separated values.
#include "tools/csv.h"

namespace pelidor::tools {

std::string csvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += csvField(fields[i]);
  }
  out += "\r\n";
  return out;
}

std::string parseCsv(std::string_view text, std::vector<CsvRow>& rows) {
  rows.clear();
  int line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // An empty line holds no row.
    if (text[i] == '\n' || (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) {
      i += text[i] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    CsvRow row;
    row.line = line;
    for (;;) {
      std::string field;
      if (i < n && text[i] == '"') {
        int opened = line;
        ++i;
        for (;;) {
          if (i >= n) {
            return "line " + std::to_string(opened) + ": a quoted field is not closed";
          }
          char c = text[i++];
          if (c == '"') {
            if (i < n && text[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          if (c == '\n') ++line;
          field += c;
        }
        bool endsField = i >= n || text[i] == ',' || text[i] == '\n' ||
                         (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ||
                         (text[i] == '\r' && i + 1 == n);
        if (!endsField) {
          return "line " + std::to_string(line) +
                 ": text follows the closing quotation mark of a field";
        }
      } else {
        // An unquoted field runs to the next comma or line end; a quotation mark inside it is
        // taken as it stands.
        while (i < n && text[i] != ',' && text[i] != '\n' &&
               !(text[i] == '\r' && (i + 1 == n || text[i + 1] == '\n'))) {
          field += text[i++];
        }
      }
      row.fields.push_back(std::move(field));
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') {
      ++i;
      ++line;
    }
    rows.push_back(std::move(row));
  }
  return {};
}

}  // namespace pelidor::tools
