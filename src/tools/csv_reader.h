// Reading separated values as spreadsheets and address books save them: comma, semicolon or tab
// between the fields (told by the header row), fields quoted when they hold the separator, a
// quotation mark or a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/csv.h"

namespace pelidor::tools {

// The separator of the text: of comma, semicolon and tab, the one the first row (outside
// quotation marks) holds most of; a comma when it holds none.
char detectSeparator(std::string_view text);

// Splits text whose lines end in LF (see decodeText) into rows. A quoted field may hold line
// breaks; empty lines are skipped. Returns an empty text, or what is wrong and on which line.
std::string readSeparated(std::string_view text, char separator, std::vector<CsvRow>& rows);

}  // namespace pelidor::tools
