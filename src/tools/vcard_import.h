// SPDX-License-Identifier: GPL-3.0-or-later
// Reading vCards (2.1, 3.0 and 4.0) for import: each card's name (N, or FN alone), ORG, one
// address (ADR) and one telephone (TEL) by preference, and CATEGORIES as the ID code, as the
// column values of one import row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/address_book_columns.h"

namespace pelidor::tools {

// Whether the text (UTF-8 or 8-bit, LF line ends) is a vCard file rather than a table.
bool looksLikeVcard(std::string_view text);

struct VcardRow {
  int line = 0;  // the line of its BEGIN:VCARD
  RowValues values;
  // Why values of the card are not text (not valid UTF-8, an unknown character set), joined by
  // "; ", and the line of the first; such a card is refused. Empty when none.
  std::string badValues;
  int badLine = 0;
};

struct VcardRows {
  std::vector<VcardRow> rows;
  std::string error;  // a card left open, text outside cards
  // The line of the first value read as Windows-1252, once there is one (then 0 again when
  // taken by the caller, which warns of it).
  int windows1252Line = 0;
};

struct VcardProperty;

// Lines are unfolded (a line beginning with a space or tab continues the one before; in
// vCard 2.1 a QUOTED-PRINTABLE value ending in "=" continues on the next line), values decoded
// (QUOTED-PRINTABLE, BASE64 is skipped, CHARSET converted to UTF-8 by iconv) and unescaped
// (\n \, \; \\).
//
// Preference: of several ADR and TEL, the first marked preferred (TYPE=pref, PREF=1 or 2.1's
// bare PREF), else the first in the card; a TEL of type fax or pager is never taken. A card
// whose N has no name in it (N:;;;;), or of KIND org, is a business named by FN (or ORG).
//
// The text is fed one line (without its LF) after the other: each card is in `read.rows` from
// the line after its END:VCARD on, for the caller to take.

// A value without CHARSET whose first byte past ASCII is not of UTF-8's shape makes the file
// Windows-1252 from there on, as tables are read (`guessWindows1252`: the text had no
// byte-order mark and no encoding was named); one of UTF-8's shape makes it UTF-8.
class VcardReader {
 public:
  explicit VcardReader(bool guessWindows1252 = false);
  ~VcardReader();
  void addLine(std::string_view line);
  void finish();  // after the last line
  VcardRows read;

 private:
  void take(int line, const std::string& content);  // one unfolded line

  int number_ = 0;
  bool continueQp_ = false;  // the last line was a QUOTED-PRINTABLE value ending in "="
  std::optional<std::pair<int, std::string>> pending_;  // the unfolded line so far, its line
  bool inCard_ = false;
  int cardLine_ = 0;
  std::vector<VcardProperty> card_;  // the open card's lines so far
  std::string badValues_;            // of the open card, as VcardRow keeps them
  int badLine_ = 0;
  enum class Encoding { unknown, utf8, windows1252 };
  Encoding encoding_ = Encoding::utf8;  // of the values without CHARSET
};

}  // namespace pelidor::tools
