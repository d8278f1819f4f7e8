// SPDX-License-Identifier: GPL-3.0-or-later
// Export as JSON: an array of one object per entry, the keys those of the CSV columns.
#include <cstdio>

#include "tools/export_list.h"

namespace pelidor::tools {

std::string jsonString(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// The array opens with the first entry, or closes at once when there is none.
std::string jsonEntry(const ExportEntry& e, bool first) {
  std::vector<std::string> values = exportColumns(e);
  std::string out = first ? "[\n  {" : ",\n  {";
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) out += ", ";
    out += jsonString(kJsonKeys[k]) + ": ";
    out += k == 0 ? values[k] : jsonString(values[k]);
  }
  return out + "}";
}

std::string jsonEnd(bool any) {
  return any ? "\n]\n" : "[]\n";
}

}  // namespace pelidor::tools
