// SPDX-License-Identifier: GPL-3.0-or-later
// Writing comma-separated values.
#include "tools/csv.h"

namespace pelidor::tools {

std::string csvField(std::string_view value) {
  // A semicolon, a tab or outer spaces alone do not bring quotes, and an empty value gives an
  // empty field.
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    // The value a"b goes out as "a""b".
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

}  // namespace pelidor::tools
