// Separated values with a detected separator.
#include "tools/csv_reader.h"

namespace pelidor::tools {

char detectSeparator(std::string_view text) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (tabs > commas && tabs >= semicolons) return '\t';
  if (semicolons > commas) return ';';
  return ',';
}

std::string readSeparated(std::string_view text, char separator, std::vector<CsvRow>& rows) {
  rows.clear();
  int line = 1;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] == '\n') {  // an empty line holds no row
      ++i;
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
          if (i >= n) return "line " + std::to_string(opened) + ": a quoted field is not closed";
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
        if (i < n && text[i] != separator && text[i] != '\n') {
          return "line " + std::to_string(line) +
                 ": text follows the closing quotation mark of a field";
        }
      } else {
        // An unquoted field runs to the next separator or line end; a quotation mark inside it
        // is taken as it stands.
        while (i < n && text[i] != separator && text[i] != '\n') field += text[i++];
      }
      row.fields.push_back(std::move(field));
      if (i < n && text[i] == separator) {
        ++i;
        continue;
      }
      break;
    }
    if (i < n && text[i] == '\n') {
      ++i;
      ++line;
    }
    rows.push_back(std::move(row));
  }
  return {};
}

}  // namespace pelidor::tools
