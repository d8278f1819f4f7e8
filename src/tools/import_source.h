// SPDX-License-Identifier: GPL-3.0-or-later
// The shape every kind of file brought to import has: a source reads the decoded text in pieces
// and gives each of its rows as the column values of a list entry, for the row checker. Which
// kind a file is, is chosen in one place (import_sources.cpp) from the start of its text.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tools/address_book_columns.h"
#include "tools/import_row.h"

namespace pelidor::tools {

// One row (or card) of a source, ready for the row checker.
struct SourceRow {
  int line = 0;  // the line it begins on, or of the fault it is refused for
  RowValues values;
  // The full name must agree with its parts: only the program's own export keeps both.
  bool checkAgreement = false;
  // Why the row is refused whatever its values (its values are still checked for what else
  // is wrong); empty when nothing is.
  std::string fault;
  // The row as it came, for setAside (with ImportOptions::keepRefused only).
  std::string original;
};

// Where a source puts what it reads.
class RowSink {
 public:
  virtual void row(const SourceRow& row) = 0;
  // A row that cannot be read into values at all; `original` as in SourceRow.
  virtual void refuse(int line, std::string reason, std::string original) = 0;
  virtual void warn(int line, std::string reason) = 0;
  // A row that holds nothing (a spreadsheet's empty row, an empty line): skipped, but counted,
  // so that endless empty input ends too.
  virtual void skip(int line) = 0;
  // A fault that ends the reading at once: nothing is imported, whatever follows.
  virtual void stop(std::string reason) = 0;

 protected:
  ~RowSink() = default;
};

class ImportSource {
 public:
  virtual ~ImportSource() = default;
  // Decoded text (LF line ends; UTF-8, or 8-bit where the kind names its own character set),
  // given in pieces cut anywhere; `last` with the last piece.
  virtual void take(std::string_view text, bool last, RowSink& sink) = 0;
  // A fault of the whole text, once found: nothing later can change the result.
  virtual bool failed() const = 0;
  // After the last piece: the fault of the whole text (empty when none) and what the file was
  // read as ("vCards", "comma-separated values", ...).
  virtual std::string error() const = 0;
  virtual std::string name() const = 0;
  // A refused row in the form it came in, with the reason added, for the file of refused rows
  // that the user mends and imports again; and what that file begins with (a table's header).
  virtual std::string setAside(const std::string& original, const std::string& reason) const = 0;
  virtual std::string setAsideHead() const = 0;
};

// The most text one row may hold: no entry could use more, and an endless row (a file of NULs,
// or without line ends) ends the reading here. A vCard may carry a photo, which it skips.
inline constexpr std::size_t kMostRowBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMostCardBytes = std::size_t{8} << 20;
// The most text of refused rows kept to be set aside.
inline constexpr std::size_t kMostSetAsideBytes = std::size_t{64} << 20;

// Whether the start of a text is of a kind.
enum class Claim { no, yes, needMore };

// A kind of source: whether the first `head` of the text is of this kind (yes or no when `decide`:
// it is all the text there is, or all that will be waited for), and a reader for it.
struct SourceKind {
  Claim (*claims)(std::string_view head, bool decide);
  std::unique_ptr<ImportSource> (*make)(std::string_view head, const ImportOptions& options);
};

// The kinds, tried in their order; the last takes any text.
Claim claimsVcards(std::string_view head, bool decide);
std::unique_ptr<ImportSource> makeVcardSource(std::string_view head, const ImportOptions& options);
Claim claimsTable(std::string_view head, bool decide);
std::unique_ptr<ImportSource> makeTableSource(std::string_view head, const ImportOptions& options);

// The source for a text that begins with `head`; null while more of it is needed to tell.
std::unique_ptr<ImportSource> chooseSource(std::string_view head, bool decide,
                                           const ImportOptions& options);

}  // namespace pelidor::tools
