// SPDX-License-Identifier: GPL-3.0-or-later
// Reading separated values as spreadsheets and address books save them: comma, semicolon or tab
// between the fields (told by the header row), fields quoted when they hold the separator, a
// quotation mark or a line break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/csv.h"

namespace pelidor::tools {

// The separator of the text: of comma, semicolon and tab, the one the first row (outside
// quotation marks) holds most of; a comma when it holds none.
char detectSeparator(std::string_view text);

// Whether `text` holds the whole of its first row (up to a line end outside quotation marks),
// so that detectSeparator reads the same on it as on any longer text it begins.
bool holdsFirstRow(std::string_view text);

// Splits text whose lines end in LF (see TextDecoder) into rows, given in pieces cut anywhere. A
// quoted field may hold line breaks; empty lines are skipped.
class SeparatedReader {
 public:
  // With `emptyLinesAsRows` an empty line is given as a row of no fields, else skipped.
  explicit SeparatedReader(char separator, bool emptyLinesAsRows = false)
      : separator_(separator), emptyLinesAsRows_(emptyLinesAsRows) {}
  // Appends to `rows` the rows the piece completes.
  void feed(std::string_view text, std::vector<CsvRow>& rows);
  void finish(std::vector<CsvRow>& rows);  // after the last piece
  std::string error;                       // what is wrong and on which line
  // The characters of the fields and separators of the row not yet ended, and the line it
  // begins on.
  std::size_t openRowSize() const { return rowSize_; }
  int openRowLine() const { return row_.line; }

 private:
  enum class State { lineStart, fieldStart, unquoted, quoted, afterQuote };
  void endField();
  void endRow(std::vector<CsvRow>& rows);
  // A separator ends the field, a line end the row; false for any other character.
  bool endsField(char c, std::vector<CsvRow>& rows);

  char separator_;
  State state_ = State::lineStart;
  int line_ = 1;
  int opened_ = 0;  // the line of the quotation mark that opened the field
  CsvRow row_;
  std::string field_;
  std::size_t rowSize_ = 0;
  bool emptyLinesAsRows_ = false;
};

// The whole text at once. Returns an empty text, or what is wrong and on which line.
std::string readSeparated(std::string_view text, char separator, std::vector<CsvRow>& rows);

}  // namespace pelidor::tools
