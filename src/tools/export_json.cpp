// Export as JSON: an array of one object per entry, the keys those of the CSV columns.
#include <cstdio>

#include "tools/export_list.h"

namespace pelidor::tools {
namespace {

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

}  // namespace

std::string toJson(const std::vector<ExportEntry>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::vector<std::string> values = exportColumns(entries[i]);
    out += i == 0 ? "\n  {" : ",\n  {";
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k > 0) out += ", ";
      out += jsonString(kJsonKeys[k]) + ": ";
      out += k == 0 ? values[k] : jsonString(values[k]);
    }
    out += "}";
  }
  out += entries.empty() ? "]\n" : "\n]\n";
  return out;
}

}  // namespace pelidor::tools
