// SPDX-License-Identifier: GPL-3.0-or-later
// A folder brought to import: every *.vcf file in it, the layout vdirsyncer and khard keep an
// address book in (one contact a file), read as vCards in the order of their names. Lines are
// counted across the files, and each file's first line is kept, so that a message names the
// card's own file and line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/import_list.h"
#include "tools/list_path.h"

namespace pelidor::tools {

ImportRows readFolderRows(const std::filesystem::path& folder, const ImportOptions& options) {
  namespace fs = std::filesystem;
  ImportRows all;
  all.source = "vCards";
  std::vector<fs::path> cards;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
      return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // Hidden files (the work files of a sync, the export's own list) are no cards.
    if (ext == ".vcf" && name[0] != '.' && it->is_regular_file(ec)) cards.push_back(p);
  }
  if (ec) {
    all.error = "the folder could not be read (" + ec.message() + ")";
    return all;
  }
  std::sort(cards.begin(), cards.end());
  int firstLine = 1;
  for (const fs::path& card : cards) {
    const std::string shown = shownName(card.filename().string());
    std::ifstream in(card, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
      all.error = shown + " could not be read";
      return all;
    }
    const std::string text = bytes.str();
    ImportRows rows = readImportRows(text, options);
    if (!rows.error.empty()) {
      all.error = shown + ": " + rows.error;
      return all;
    }
    if (rows.source != "vCards") {
      all.error = shown + " holds no vCards";
      return all;
    }
    all.origins.push_back({firstLine, card.string()});
    const int offset = firstLine - 1;
    for (std::size_t i = 0; i < rows.records.size(); ++i) {
      all.records.push_back(rows.records[i]);
      all.recordLines.push_back(rows.recordLines[i] + offset);
      all.recordUids.push_back(rows.recordUids[i]);
    }
    for (RefusedRow& r : rows.refused) all.refused.push_back({r.line + offset, r.reason});
    all.setAside += rows.setAside;  // vCards, each with its own NOTE
    for (RefusedRow& w : rows.warnings) all.warnings.push_back({w.line + offset, w.reason});
    all.rows += rows.rows;
    firstLine += static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  }
  return all;
}

std::string lineWhere(const ImportRows& rows, const std::string& shown, int line) {
  auto after = std::upper_bound(rows.origins.begin(), rows.origins.end(), line,
                                [](int l, const LineOrigin& o) { return l < o.firstLine; });
  if (after == rows.origins.begin()) return shown + ":" + std::to_string(line);
  const LineOrigin& o = *(after - 1);
  return shownName(o.file) + ":" + std::to_string(line - o.firstLine + 1);
}

}  // namespace pelidor::tools
