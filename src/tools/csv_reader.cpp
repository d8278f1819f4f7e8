// SPDX-License-Identifier: GPL-3.0-or-later
// Separated values with a detected separator.
#include "tools/csv_reader.h"

namespace pelidor::tools {

char detectSeparator(std::string_view text) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : text) {
    // A doubled quotation mark flips this twice, which leaves it as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  // Ties are settled here: one tab and one semicolon without commas give a tab, while a comma
  // level with either one wins.
  if (tabs > commas && tabs >= semicolons) return '\t';
  if (semicolons > commas) return ';';
  return ',';
}

// Quotation marks are followed as in detectSeparator, so both find the same end of the first row.
bool holdsFirstRow(std::string_view text) {
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\n') return true;
  }
  return false;
}

void SeparatedReader::endField() {
  row_.fields.push_back(std::move(field_));
  // A moved-from string has no promised content, so the next field needs this to start empty.
  field_.clear();
}

void SeparatedReader::endRow(std::vector<CsvRow>& rows) {
  // The open field is stored even when empty: the row "a," has two fields.
  endField();
  rows.push_back(std::move(row_));
  row_ = CsvRow();
  rowSize_ = 0;
  state_ = State::lineStart;
}

bool SeparatedReader::endsField(char c, std::vector<CsvRow>& rows) {
  if (c == separator_) {
    endField();
    ++rowSize_;
    state_ = State::fieldStart;
  } else if (c == '\n') {
    endRow(rows);
    ++line_;
  } else {
    return false;
  }
  return true;
}

// All progress is kept in members, so a piece may end inside a field or between two quotation
// marks. Once error is set, further pieces are ignored.
void SeparatedReader::feed(std::string_view text, std::vector<CsvRow>& rows) {
  for (std::size_t i = 0; i < text.size() && error.empty(); ++i) {
    char c = text[i];
    switch (state_) {
      case State::lineStart:
        if (c == '\n') {  // an empty line holds no row
          if (emptyLinesAsRows_) rows.push_back({line_, {}});
          ++line_;
          continue;
        }
        row_.line = line_;
        state_ = State::fieldStart;
        // The same character goes on to the next case, so a row that opens with a separator gets
        // an empty first field.
        [[fallthrough]];
      case State::fieldStart:
        if (c == '"') {
          opened_ = line_;
          state_ = State::quoted;
          continue;
        }
        // An unquoted field runs to the next separator or line end; a quotation mark inside it
        // is taken as it stands.
        state_ = State::unquoted;
        [[fallthrough]];
      case State::unquoted:
        if (!endsField(c, rows)) {
          field_ += c;
          ++rowSize_;
        }
        continue;
      case State::quoted:
        if (c == '"') {
          state_ = State::afterQuote;
          continue;
        }
        // Later rows keep their true line numbers, while row_.line stays at the line where this
        // row began.
        if (c == '\n') ++line_;
        field_ += c;
        ++rowSize_;
        continue;
      // The mark just read either closed the field or began a doubled one; this character decides
      // which.
      case State::afterQuote:
        if (c == '"') {  // a doubled quotation mark
          field_ += '"';
          ++rowSize_;
          state_ = State::quoted;
        } else if (!endsField(c, rows)) {
          error = "line " + std::to_string(line_) +
                  ": text follows the closing quotation mark of a field";
        }
        continue;
    }
  }
}

void SeparatedReader::finish(std::vector<CsvRow>& rows) {
  // After a final line end no row is open, so none is added.
  if (!error.empty() || state_ == State::lineStart) return;
  if (state_ == State::quoted) {
    // The opening line is named because an unclosed field runs on to the end of the text, where
    // line_ now stands.
    error = "line " + std::to_string(opened_) + ": a quoted field is not closed";
    return;
  }
  endRow(rows);  // the last row, without its line end
}

std::string readSeparated(std::string_view text, char separator, std::vector<CsvRow>& rows) {
  // Old rows are dropped, but after an error those completed before it remain.
  rows.clear();
  SeparatedReader reader(separator);
  reader.feed(text, rows);
  reader.finish(rows);
  return reader.error;
}

}  // namespace pelidor::tools
