// SPDX-License-Identifier: GPL-3.0-or-later
// The row checker of import: the column values of one row (of any source) made the entry ADD
// RECORDS would store, each field cleaned and checked as the entry form cleans and checks a
// typed answer, or the reasons the row cannot be stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/layout.h"
#include "tools/address_book_columns.h"

namespace pelidor::tools {

struct ImportOptions {
  // Refuse instead of warning: columns a list does not have, characters that had to be
  // transliterated, titles the entry form does not take.
  bool strict = false;
  // Keep each refused row as it came, to be set aside (--refused).
  bool keepRefused = false;
  // The encoding the file is read in (--encoding, a name iconv knows); empty: told by its
  // byte-order mark, else UTF-8, else Windows-1252.
  std::string encoding;
  // Set by the reader, not the user: the file began with a byte-order mark, so its text is
  // Unicode whatever it holds.
  bool marked = false;
};

struct RowVerdict {
  std::optional<record::Record> record;  // none when the row is refused
  std::vector<std::string> problems;     // why it is refused
  std::vector<std::string> warnings;     // what was skipped or changed
};

// `checkAgreement`: a full name beside its parts must agree with them (the program's own
// export writes both); elsewhere the full name is left aside when there are parts.
RowVerdict checkImportRow(const RowValues& values, const ImportOptions& options,
                          bool checkAgreement);

}  // namespace pelidor::tools
