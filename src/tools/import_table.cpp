// A table as a source of import rows: separated values with a header row naming the columns,
// the separator told by that row, each later row made the values of the columns it names.
#include <memory>
#include <optional>
#include <string>

#include "shell/text.h"
#include "tools/csv_reader.h"
#include "tools/import_source.h"
#include "tools/text_decoding.h"

namespace pelidor::tools {
namespace {

class TableSource final : public ImportSource {
 public:
  TableSource(char separator, const ImportOptions& options)
      : options_(options), separator_(separator), table_(separator) {}

  void take(std::string_view text, bool last, RowSink& sink) override {
    if (!checker_.error.empty()) return;
    checker_.feed(text);
    if (last) checker_.finish();
    if (!checker_.error.empty()) return;
    std::vector<CsvRow> rows;
    table_.feed(text, rows);
    if (last) table_.finish(rows);
    if (!table_.error.empty() || !headerError_.empty()) return;
    for (CsvRow& row : rows) tableRow(row, sink);
  }

  bool failed() const override { return !checker_.error.empty(); }

  // Invalid UTF-8 before a fault of the rows' quoting before a fault of the header.
  std::string error() const override {
    if (!checker_.error.empty()) return checker_.error;
    if (!table_.error.empty()) return table_.error;
    if (!header_) return "the file is empty: it needs a header row naming its columns";
    return headerError_;
  }

  std::string name() const override {
    return separator_ == ','   ? "comma-separated values"
           : separator_ == ';' ? "semicolon-separated values"
                               : "tab-separated values";
  }

 private:
  // Each row as it comes; the first is the header.
  void tableRow(const CsvRow& row, RowSink& sink) {
    if (!header_) {
      header_ = row.fields.size();
      readHeaderRow(row, sink);
      return;
    }
    bool empty = true;
    for (const std::string& f : row.fields) empty = empty && f.empty();
    if (empty) return;  // a spreadsheet's empty row
    if (row.fields.size() != *header_) {
      sink.refuse(row.line, std::to_string(row.fields.size()) + " fields where the header names " +
                                std::to_string(*header_));
      return;
    }
    sink.row({row.line, resolveRow(columns_, row.fields), columns_.ownExport, {}});
  }

  void readHeaderRow(const CsvRow& row, RowSink& sink) {
    std::string line = "line " + std::to_string(row.line) + ": ";
    columns_ = readHeader(row.fields);
    if (!columns_.error.empty()) {
      headerError_ = line + columns_.error;
      return;
    }
    if (columns_.unknown.empty()) return;
    std::string names;
    for (const std::string& n : columns_.unknown)
      names += (names.empty() ? "\"" : ", \"") + shell::shownSafely(n) + "\"";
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
  std::optional<std::size_t> header_;  // the fields of the header row, once read
  HeaderColumns columns_;
  std::string headerError_;
};

}  // namespace

// Any text is a table; its separator is told by its first row, so that row is waited for.
Claim claimsTable(std::string_view head, bool last) {
  return last || holdsFirstRow(head) ? Claim::yes : Claim::needMore;
}

std::unique_ptr<ImportSource> makeTableSource(std::string_view head, const ImportOptions& options) {
  return std::make_unique<TableSource>(detectSeparator(head), options);
}

}  // namespace pelidor::tools
