// SPDX-License-Identifier: GPL-3.0-or-later
// Comma-separated values as spreadsheets read and write them: fields quoted when they hold a
// comma, a quotation mark or a line break, quotation marks doubled, CRLF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelidor::tools {

// One field, quoted when it needs to be.
std::string csvField(std::string_view value);
// A whole row: the fields joined by commas, ended by CRLF.
std::string csvRow(const std::vector<std::string>& fields);

struct CsvRow {
  int line = 0;  // the line of the text on which the row begins, from 1
  std::vector<std::string> fields;
};

}  // namespace pelidor::tools
