// SPDX-License-Identifier: GPL-3.0-or-later
// A table as a source of import rows: separated values with a header row naming the columns,
// the separator told by that row, each later row made the values of the columns it names.
#include <iconv.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "shell/text.h"
#include "tools/csv_reader.h"
#include "tools/import_source.h"
#include "tools/text_decoding.h"

namespace pelidor::tools {
namespace {

constexpr std::size_t kMostNamedColumns = 20;

class TableSource final : public ImportSource {
 public:
  TableSource(char separator, const ImportOptions& options)
      : options_(options), separator_(separator), table_(separator, true) {}

  ~TableSource() override {
    if (cp1252_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cp1252_);
  }

  // A text without a byte-order mark whose first byte past ASCII does not begin a character of
  // UTF-8's shape is read as Windows-1252, as Outlook writes its CSV, with one warning; that
  // first byte and those after it tell, so that where the blocks are cut does not matter.
  void take(std::string_view piece, bool last, RowSink& sink) override {
    std::string text = held_ + std::string(piece);
    held_.clear();
    if (encoding_ == Encoding::unknown && !options_.marked) {
      std::size_t i = 0;
      while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
      if (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (n > 1 && i + n > text.size() && !last) {  // wait for the rest of the character
          held_ = text.substr(i);
          text.resize(i);
        } else {
          // UTF-8 in shape (a lead byte and its continuation bytes), valid or not: a broken
          // UTF-8 file is reported as such, not read as Windows-1252.
          bool utf8 = n > 1 && b <= 0xF7;
          for (std::size_t k = i + 1; utf8 && k < std::min(i + n, text.size()); ++k) {
            utf8 = (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
          }
          encoding_ = utf8 ? Encoding::utf8 : Encoding::cp1252;
          if (!utf8) {
            cp1252_ = iconv_open("UTF-8", "WINDOWS-1252");
            int line = linesTaken_ + 1 +
                       static_cast<int>(std::count(
                           text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
            sink.warn(line,
                      "the file is not UTF-8 and has no byte-order mark: it is read as "
                      "Windows-1252 (Western European), as Outlook writes it");
          }
        }
      }
    }
    if (encoding_ == Encoding::cp1252 && cp1252_ != reinterpret_cast<iconv_t>(-1)) {
      std::string converted;
      std::string_view rest = text;
      while (!rest.empty()) {
        if (convertAppending(cp1252_, rest, converted) == 0) break;
        // A byte Windows-1252 leaves undefined stands as the C1 control of its code, which
        // the row checker refuses.
        platform::appendUtf8(converted, static_cast<unsigned char>(rest[0]));
        rest.remove_prefix(1);
      }
      text = std::move(converted);
    }
    linesTaken_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    takeText(text, last, sink);
  }

  void takeText(std::string_view text, bool last, RowSink& sink) {
    if (!checker_.error.empty() || stopped_) return;
    checker_.feed(text);
    if (last) checker_.finish();
    if (!checker_.error.empty()) return;
    std::vector<CsvRow> rows;
    table_.feed(text, rows);
    if (last) table_.finish(rows);
    if (!table_.error.empty() || !headerError_.empty()) return;
    for (CsvRow& row : rows) {
      if (tooLong(row.line, rowSize(row), sink)) return;
      tableRow(row, sink);
    }
    tooLong(table_.openRowLine(), table_.openRowSize(), sink);
  }

  bool failed() const override { return !checker_.error.empty() || stopped_; }

  // Invalid UTF-8 before a fault of the rows' quoting before a fault of the header.
  std::string error() const override {
    if (!checker_.error.empty()) return checker_.error;
    if (!table_.error.empty()) return table_.error;
    if (!header_) return "the file is empty: it needs a header row naming its columns";
    return headerError_;
  }

  std::string setAside(const std::string& original, const std::string& reason) const override {
    return original + separator_ + field(reason) + "\r\n";
  }

  std::string setAsideHead() const override {
    if (!header_) return {};
    return original(headerFields_) + separator_ + field("Reason refused") + "\r\n";
  }

  std::string name() const override {
    return separator_ == ','   ? "comma-separated values"
           : separator_ == ';' ? "semicolon-separated values"
                               : "tab-separated values";
  }

 private:
  // A field as the table writes it: quoted when it holds the separator, a quotation mark or a
  // line break, or begins or ends with a space.
  std::string field(const std::string& value) const {
    bool quote =
        value.find_first_of(std::string{separator_, '"', '\r', '\n'}) != std::string::npos ||
        (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!quote) return value;
    std::string out = "\"";
    for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  }

  // The fields of a row as they came, joined again (only when refused rows are kept).
  std::string original(const std::vector<std::string>& fields) const {
    if (!options_.keepRefused) return {};
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += separator_;
      out += field(fields[i]);
    }
    return out;
  }

  // Its fields and the separators between them, as SeparatedReader counts an open row.
  static std::size_t rowSize(const CsvRow& row) {
    std::size_t size = row.fields.empty() ? 0 : row.fields.size() - 1;
    for (const std::string& f : row.fields) size += f.size();
    return size;
  }

  // A row longer than any entry could use ends the reading, whether it is whole or not yet.
  bool tooLong(int line, std::size_t size, RowSink& sink) {
    if (size <= kMostRowBytes) return false;
    stopped_ = true;
    sink.stop("line " + std::to_string(line) + ": a row of more than " +
              std::to_string(kMostRowBytes) + " characters, more than any entry could use");
    return true;
  }

  // Each row as it comes; the first is the header.
  void tableRow(const CsvRow& row, RowSink& sink) {
    if (row.fields.empty()) {  // an empty line
      sink.skip(row.line);
      return;
    }
    if (!header_) {
      header_ = row.fields.size();
      if (options_.keepRefused) headerFields_ = row.fields;
      readHeaderRow(row, sink);
      return;
    }
    bool empty = true;
    for (const std::string& f : row.fields) empty = empty && f.empty();
    if (empty) {  // a spreadsheet's empty row
      sink.skip(row.line);
      return;
    }
    if (row.fields.size() != *header_) {
      sink.refuse(row.line,
                  std::to_string(row.fields.size()) + " fields where the header names " +
                      std::to_string(*header_),
                  original(row.fields));
      return;
    }
    sink.row(
        {row.line, resolveRow(columns_, row.fields), columns_.ownExport, {}, original(row.fields)});
  }

  void readHeaderRow(const CsvRow& row, RowSink& sink) {
    std::string line = "line " + std::to_string(row.line) + ": ";
    columns_ = readHeader(row.fields);
    if (!columns_.error.empty()) {
      headerError_ = line + columns_.error;
      return;
    }
    if (columns_.unknown.empty()) return;
    // A header of a million columns is named by its first few and the count of the rest.
    std::string names;
    const std::size_t shown = std::min(columns_.unknown.size(), kMostNamedColumns);
    for (std::size_t i = 0; i < shown; ++i)
      names += (names.empty() ? "\"" : ", \"") + shell::shownSafely(columns_.unknown[i]) + "\"";
    if (shown < columns_.unknown.size())
      names += " and " + std::to_string(columns_.unknown.size() - shown) + " more";
    bool one = columns_.unknown.size() == 1;
    if (options_.strict) {
      headerError_ = line + (one ? "the header names a column " : "the header names columns ") +
                     names + " that a list does not have";
      return;
    }
    sink.warn(row.line, (one ? "the column " : "the columns ") + names + (one ? " is" : " are") +
                            " skipped: a list has no such field");
  }

  const ImportOptions& options_;
  char separator_;
  Utf8Checker checker_;
  SeparatedReader table_;
  std::optional<std::size_t> header_;      // the fields of the header row, once read
  std::vector<std::string> headerFields_;  // kept to set refused rows aside
  HeaderColumns columns_;
  std::string headerError_;
  bool stopped_ = false;
  enum class Encoding { unknown, utf8, cp1252 };
  Encoding encoding_ = Encoding::unknown;
  iconv_t cp1252_ = reinterpret_cast<iconv_t>(-1);
  std::string held_;    // the first bytes past ASCII while they do not yet tell the encoding
  int linesTaken_ = 0;  // the line ends of the text taken so far
};

}  // namespace

// Any text is a table; its separator is told by its first row, so that row is waited for.
Claim claimsTable(std::string_view head, bool decide) {
  return decide || holdsFirstRow(head) ? Claim::yes : Claim::needMore;
}

std::unique_ptr<ImportSource> makeTableSource(std::string_view head, const ImportOptions& options) {
  return std::make_unique<TableSource>(detectSeparator(head), options);
}

}  // namespace pelidor::tools
