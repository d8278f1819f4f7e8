// SPDX-License-Identifier: GPL-3.0-or-later
// The scan over the entries, the page of matches and the continuation prompt.
#include "search/search_engine.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "datafile/list_file.h"
#include "present/record_format.h"
#include "record/field_forms.h"
#include "record/places.h"
#include "record/plain_letters.h"
#include "record/telephone.h"
#include "record/text.h"
#include "shell/error_trap.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::search {
namespace {

using namespace shell;
namespace fields = record::fields;

constexpr int kPageMatches = 28;  // one-line matches: 14 a side
constexpr int kHalfPage = 14;
constexpr int kTwoLineMatches = 7;    // two-line matches, left side only
constexpr int kNothingFoundRow = 19;  // below the results, above the prompt
constexpr int kBlockRecords = 256;    // records read from the disk at a time
// Room for any searched text: a name line or a whole field.
constexpr std::size_t kTextRoom = sizeof(present::NameLineBuffer::text);

record::Field fieldOf(SearchMode mode) {
  switch (mode) {
    case SearchMode::organization:
      return record::fields::organization;
    case SearchMode::street:
      return record::fields::street;
    case SearchMode::city:
      return record::fields::city;
    case SearchMode::state:
      return record::fields::state;
    case SearchMode::postalCode:
      return record::fields::postalCode;
    case SearchMode::telephone:
      return record::fields::telephone;
    case SearchMode::idCode:
      return record::fields::idCode;
    case SearchMode::name:
      break;
  }
  // Both callers deal with the name mode before they ask, so this return mainly closes the
  // function for a value that no case covers.
  return record::fields::name;
}

// The entries of the file, read a block at a time; the scan only ever moves forward.
class EntryReader {
 public:
  EntryReader(Program& p, datafile::ListFile& file) : p_(p), file_(file) {}

  // `n` must not exceed `last`. The reference points into the block and holds only until a read
  // that loads another one.
  const record::Record& read(int n, int last) {
    // With `count_` at 0 at the start, the first read always loads a block.
    if (n < first_ || n >= first_ + count_) {
      first_ = n;
      // The last block is cut short at `last`: for records 2 to 600 the blocks are 2 to 257, 258
      // to 513 and 514 to 600, the last of 87 records.
      count_ = std::min(kBlockRecords, last - n + 1);
      block_.resize(static_cast<std::size_t>(count_));
      auto bytes = std::span(block_.front().data(), static_cast<std::size_t>(count_) * 128);
      if (platform::Condition c = platform::readAt(
              file_.file, static_cast<std::uint64_t>(n - 1) * record::kRecordSize, bytes)) {
        // `failure` does not return, so no entry is ever handed out from a block that failed to
        // load.
        failure(p_, c, datafile::location::readRecord);
      }
    }
    return block_[static_cast<std::size_t>(n - first_)];
  }

 private:
  Program& p_;
  datafile::ListFile& file_;
  std::vector<record::Record> block_;
  int first_ = 0;
  int count_ = 0;
};

// The text of an entry that the key is looked for in: the name line for the name mode (built in
// `out`), the stored field with its trailing spaces for the others.
std::string_view searchedTextIn(const record::Record& record, SearchMode mode,
                                present::NameLineBuffer& out) {
  if (mode == SearchMode::name) return present::formatNameLine(record, out);
  record::Field field = fieldOf(mode);
  // This view points into the record itself, so it must be used before the reader loads another
  // block.
  return {reinterpret_cast<const char*>(record.data()) + field.offset,
          static_cast<std::size_t>(field.width)};
}

// Deleted in either form. Only a record beginning with code 249 or a name beginning with "~"
// can be, which spares the full test for nearly every entry.
bool isDeleted(const record::Record& record) {
  return (record[0] == record::kDeletedByte || record[1] == '~') && record::isDeletedRecord(record);
}

void showMatch(Program& p, SearchMode mode, const record::Record& record, int n,
               const std::string& text, const SearchOptions& options, SearchPage& page) {
  locate(p, page.nextRow, page.nextColumn);
  if (options.entireRecord) {
    present::showRecordLines(p, n, record);
    // Seven matches of two rows fill rows 5 to 18, just as fourteen single rows do.
    page.nextRow += 2;
  } else {
    setColour(p, kYellow);
    // The number shown is one less than the file record, so record 2, where a new scan starts,
    // appears as 1.
    printNumber(p, n - 1, join);
    setColour(p, p.colours.text);
    tabTo(p, page.nextColumn + 7);
    std::string shownText = text;
    if (mode == SearchMode::postalCode) {
      shownText = present::formatPostalCode(text);
    } else if (mode == SearchMode::telephone) {
      shownText = present::formatPhone(text);
    }
    // Short text is padded to 28 characters, filling columns 8 to 35 on the left side or 47 to 74
    // on the right; longer text is not cut.
    if (shownText.size() < 28) shownText.resize(28, ' ');
    printText(p, shownText, join);
    page.nextRow += 1;
  }
  ++page.matches;
}

void showAborted(Program& p, int column) {
  locate(p, 20, column);
  setColour(p, p.colours.frame);
  printText(p, "SEARCH ABORTED", join);
}

}  // namespace

std::string_view modeLabel(SearchMode mode) {
  static constexpr std::array<FieldLabel, 8> labels = {kName,  kOrganization, kStreet,    kCity,
                                                       kState, kPostalCode,   kTelephone, kIdCode};
  // The modes count from 1, hence the - 1. The array must keep the order of `SearchMode`, or
  // titles and prompts name the wrong field.
  return fieldLabels[labels[static_cast<std::size_t>(mode) - 1]];
}

int longestKey(SearchMode mode) {
  // The postal code and telephone keys take the widths of the entry form's fields, for a code
  // written with its space or dash and a number with its punctuation.
  if (mode == SearchMode::postalCode) return record::kPostalCodeWidth;
  if (mode == SearchMode::telephone) return record::kTelephoneWidth;
  return mode == SearchMode::name ? 25 : fieldOf(mode).width;
}

record::CharClass keyClass(SearchMode mode) {
  return mode == SearchMode::telephone ? record::CharClass::telephone : record::CharClass::text;
}

std::string searchKey(SearchMode mode, std::string_view typed, bool ignoreCase) {
  if (mode == SearchMode::postalCode) return record::postalSearchKey(typed);
  if (mode == SearchMode::telephone) return record::telephoneSearchKey(typed);
  std::string key(typed);
  // A state key is folded whatever the flag says, because `asksIgnoreCase` leaves that question
  // out for states. The stored state is then compared unfolded.
  if (mode == SearchMode::state || ignoreCase) {
    for (char& c : key) c = foldCase(c);
  }
  return key;
}

char foldCase(char c) {
  // Key and entry text both pass through here, so they must go on sharing this one rule for a
  // caseless match to work.
  return record::plainCapital(c);
}

std::vector<std::string> nameOrderKeys(std::string_view key) {
  std::vector<std::string> keys;
  if (key.find('!') != std::string_view::npos) return keys;
  for (std::size_t space = key.find(' '); space != std::string_view::npos;
       space = key.find(' ', space + 1)) {
    std::string first = record::trim(key.substr(0, space));
    // An empty `last` is ruled out before the character after the space is looked at, so a space
    // at the key's end is never read past. Of two spaces in a row only the second splits, so a
    // doubled space yields one key, not two.
    std::string last = record::trim(key.substr(space + 1));
    // Only where one word ends and the next begins.
    if (first.empty() || last.empty() || key[space + 1] == ' ') continue;
    keys.push_back(last + ", " + first);
  }
  return keys;
}

int titleColumn(SearchMode mode) {
  // The 20 counts the fixed characters around the label. A label of 4 letters makes a title of 24,
  // which starts at column 28 and ends at 51.
  return 40 - (static_cast<int>(modeLabel(mode).size()) + 20) / 2;
}

bool asksIgnoreCase(SearchMode mode) {
  return mode != SearchMode::state && mode != SearchMode::postalCode &&
         mode != SearchMode::telephone;
}

SearchChoice scanForMatches(Program& p, SearchMode mode, const std::string& key,
                            const SearchOptions& options, SearchScan& scan) {
  datafile::ListFile& file = datafile::openFile(p);
  EntryReader entries(p, file);
  // A reference, so that the rows and the count filled here are still in `scan` when the caller
  // continues after "C".
  SearchPage& page = scan.page;
  bool searchingShown = false;
  int untilKeyCheck = 0;
  present::NameLineBuffer textBuffer;
  char capitals[kTextRoom];
  const std::vector<std::string> otherKeys =
      mode == SearchMode::name ? nameOrderKeys(key) : std::vector<std::string>{};
  for (int r = scan.next; r <= scan.end; ++r) {
    // Counting from 0 checks the first entry at once, then every 64th: records 2, 66, 130. Deleted
    // entries count as well, so a long run of them cannot hold up Esc.
    if (untilKeyCheck-- == 0) {
      untilKeyCheck = kKeyCheckEvery - 1;
      if (keyIfWaiting(p) == platform::keys::kEsc) {
        showAborted(p, 32);
        scan.next = r + 1;
        return searchContinuePrompt(p, PromptForm::end, mode);
      }
    }
    if (!searchingShown) {
      locate(p, 20, 35);
      setColour(p, p.colours.accent + kBlink);
      printText(p, "SEARCHING", join);
      setColour(p, p.colours.text);
      searchingShown = true;
    }
    const record::Record& record = entries.read(r, scan.end);
    if (isDeleted(record)) continue;
    std::string_view text = searchedTextIn(record, mode, textBuffer);

    // Whole records use the left side only. Raising the count from 7 to 28 sends them through the
    // same full-page branch as one-line matches, without passing the half-page test.
    if (options.entireRecord && page.matches == kTwoLineMatches) page.matches = kPageMatches;
    // The count stays at 14 until the next match is shown, so this may run for several entries,
    // setting the same place each time.
    if (page.matches == kHalfPage) {
      page.nextRow = 5;
      page.nextColumn = 40;
    }
    // Tested only when another undeleted entry comes up, so a page filled by the file's last match
    // stays on the screen.
    if (page.matches == kPageMatches) {
      // When the scan stops after every match, the user has already been asked, and the page turns
      // without a pause.
      if (options.listAll) {
        locate(p, 20, 15);
        setColour(p, kYellow);
        printText(p, "TO CONTINUE, PRESS ANY KEY; TO STOP, PRESS <ESC>", join);
        searchingShown = false;
        p.helpTopic = HelpTopic::recordPage;
        if (waitKeyClockStopped(p) == platform::keys::kEsc) {
          clearRow(p, 20);
          showAborted(p, 33);
          scan.next = r + 1;
          return searchContinuePrompt(p, PromptForm::end, mode);
        }
      }
      // The count must go back to 0 with the position, or the next entry would find the page full
      // again. `scan.found` runs on across pages.
      page = SearchPage{};
      setColour(p, p.colours.text);
      clearRows(p, 5, 20);
      // Row 20 was cleared along with the results, so the SEARCHING notice has to be drawn again.
      searchingShown = false;
    }

    std::string_view compareText = text;
    if (options.ignoreCase) {
      // Capitals go into a separate buffer because `text` is still needed as stored for showing
      // the match.
      for (std::size_t i = 0; i < text.size(); ++i) capitals[i] = foldCase(text[i]);
      compareText = {capitals, text.size()};
    }
    // An empty key would be found in every entry; the search menu turns such a key away before it
    // scans. The reordered name keys are tried only when the plain key fails.
    if (compareText.find(key) == std::string_view::npos &&
        std::none_of(otherKeys.begin(), otherKeys.end(), [&](const std::string& k) {
          return compareText.find(k) != std::string_view::npos;
        })) {
      continue;
    }
    showMatch(p, mode, record, r, std::string(text), options, page);
    ++scan.found;
    if (!options.listAll) {
      beep(p);
      clearRow(p, 20);
      // Continuing starts after this entry, so the same match is not shown twice.
      scan.next = r + 1;
      return searchContinuePrompt(p, PromptForm::afterMatch, mode);
    }
  }
  // With `next` beyond `end`, a further "C" runs no entries and comes straight back to the closing
  // message.
  scan.next = scan.end + 1;
  beep(p);
  clearRow(p, 20);
  setColour(p, p.colours.accent);
  if (scan.found == 0) {
    // Nothing found is said in words, below the empty results.
    std::string nothing = "NO RECORD MATCHES \"" + key + "\"";
    // Centres the message: the key SMITH makes 25 characters, which start at column 29. The lower
    // bound of 1 keeps a long message from starting left of the screen.
    locate(p, kNothingFoundRow, std::max(1, 41 - static_cast<int>(nothing.size()) / 2));
    printText(p, nothing, join);
  }
  locate(p, 20, 30);
  printText(p, "ALL RECORDS SEARCHED", join);
  return searchContinuePrompt(p, PromptForm::end, mode);
}

SearchChoice searchContinuePrompt(Program& p, PromptForm form, SearchMode mode, bool scanMade) {
  std::string label(modeLabel(mode));
  setColour(p, p.colours.text);
  if (form == PromptForm::afterMatch) {
    locate(p, 20, 1);
    printText(p, ruleLine, join);
    locate(p, 21, 1);
    tabTo(p, 10);
    printText(p, "TO CONTINUE SAME " + label + " SEARCH", join);
    tabTo(p, 55);
    printText(p, "PRESS <C>", join);
  } else {
    // The end form starts one row lower, leaving row 20 to the closing or aborted message already
    // there.
    locate(p, 21, 1);
    printText(p, ruleLine, join);
  }
  locate(p, 22, 1);
  tabTo(p, 10);
  printText(p, "FOR NEW SEARCH IN " + label + " MODE", join);
  tabTo(p, 55);
  printText(p, "PRESS <S>", join);
  locate(p, 23, 1);
  tabTo(p, 10);
  printText(p, "FOR NEW SEARCH IN DIFFERENT MODE", join);
  tabTo(p, 55);
  printText(p, "PRESS <N>", newline);
  p.helpTopic = shell::HelpTopic::searchRecords;
  returnFooter(p);
  for (;;) {
    std::string key = pollKeyClockRunning(p);
    if (key == "S") return SearchChoice::sameMode;
    if (key == "N") return SearchChoice::newMode;
    if (key == platform::keys::kEnter) return SearchChoice::mainMenu;
    // "C" depends on `scanMade`, not on the form, so it is also taken at the end prompt, where it
    // is not listed.
    if (key == "C" && scanMade) {
      clearRows(p, 20, 24);
      return SearchChoice::continueScan;
    }
  }
}

}  // namespace pelidor::search
