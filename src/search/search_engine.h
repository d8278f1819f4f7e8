// SPDX-License-Identifier: GPL-3.0-or-later
// The search modes and options, and the scan: the entries of the open file one by one, every
// entry whose searched field contains the key shown page by page on rows 5 to 18, and the
// continuation prompt on rows 20 to 24. The scan only reads the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/char_class.h"
#include "record/layout.h"
#include "shell/program.h"

namespace pelidor::search {

enum class SearchMode {
  name = 1,  // the name line as displayed
  organization,
  street,
  city,
  state,
  postalCode,
  telephone,
  idCode,
};

// The label of a mode (titles and prompts), the longest key and the key's characters.
std::string_view modeLabel(SearchMode mode);
int longestKey(SearchMode mode);
record::CharClass keyClass(SearchMode mode);
// The key the scan looks for: a postal code key read as the entry form reads a postal code
// (capitals, no space or dash), a telephone key as its digits; a state key in capitals, and
// any other in capitals when letter case is ignored. Empty when nothing is left to look for.
std::string searchKey(SearchMode mode, std::string_view typed, bool ignoreCase);
// A letter as a search that ignores letter case compares it: its plain capital (a to z as A to
// Z, é and É as E, ç as C, ñ as N, and so for every letter of the code page); anything else as
// it is.
char foldCase(char c);
// The name search also tries a key of two or more words, without the "!" of a stored name, in
// the order people say a name: each split into first words and last words, as the name line
// has them (MARIA GARCIA as GARCIA, MARIA; JOHN A. SMITH as A. SMITH, JOHN and SMITH, JOHN A.).
std::vector<std::string> nameOrderKeys(std::string_view key);
// Where " SEARCH RECORDS BY <label> " starts on row 1, so that it stands centred.
int titleColumn(SearchMode mode);
// The state/province, postal code and telephone modes compare as stored, without the question.
bool asksIgnoreCase(SearchMode mode);

struct SearchOptions {
  bool ignoreCase = false;
  bool listAll = true;       // continuously, page by page; else stop after every match
  bool entireRecord = true;  // two lines per match; else one line with the searched field
};

// Where the next match goes and how full the page is.
struct SearchPage {
  int nextRow = 5;
  int nextColumn = 1;
  int matches = 0;
};

// A scan under way: the next file record to examine, the last one, and the page. They survive
// the continuation prompt's "C".
struct SearchScan {
  int next = 2;
  int end = 1;
  SearchPage page;
  long found = 0;  // matches shown for this key so far
};

enum class PromptForm { afterMatch, end };
enum class SearchChoice { continueScan, sameMode, newMode, mainMenu };

// The keyboard is checked for Esc at the first entry a scan takes up and then after every
// this many entries.
inline constexpr int kKeyCheckEvery = 64;

// Scans from `scan.next` to `scan.end` and ends with the continuation prompt; returns the
// user's choice there. "C" leaves rows 20 to 24 cleared for the scan to go on.
SearchChoice scanForMatches(shell::Program& p, SearchMode mode, const std::string& key,
                            const SearchOptions& options, SearchScan& scan);

// The prompt in rows 20 (after a match) or 21 (end form) to 24. `scanMade` is false when no
// scan was made for the key; "C" then does nothing.
SearchChoice searchContinuePrompt(shell::Program& p, PromptForm form, SearchMode mode,
                                  bool scanMade = true);

}  // namespace pelidor::search
