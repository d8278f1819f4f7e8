// SPDX-License-Identifier: GPL-3.0-or-later
// Names from address books in the entry form's reading.
#include "tools/name_forms.h"

#include <array>
#include <vector>

#include "record/names.h"
#include "record/text.h"

namespace pelidor::tools {
namespace {

using record::trim;

// Upper case, full stops left out.
std::string bare(std::string_view word) {
  // "Ph.D." and "PhD" both become "PHD", so tables compared with the result need no spellings with
  // full stops.
  std::string out = record::upcase(word);
  std::erase(out, '.');
  return out;
}

}  // namespace

bool isNameSuffix(std::string_view word) {
  static constexpr std::array<std::string_view, 24> kSuffixes = {
      "JR", "SR",  "II", "III", "IV",  "V",   "PHD", "MD",  "DDS", "DVM",  "ESQ", "CPA",
      "RN", "MBA", "JD", "DO",  "LLD", "INC", "LTD", "LLC", "CO",  "CORP", "PLC", "GMBH"};
  std::string b = bare(record::trim(word));
  for (std::string_view s : kSuffixes) {
    if (b == s) return true;
  }
  return false;
}

std::string naturalOrderFromComma(std::string_view name) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    std::size_t comma = name.find(',', at);
    // After the last comma the length is npos, which takes the rest of the text; a trailing comma
    // therefore adds an empty part.
    parts.push_back(
        record::trim(name.substr(at, comma == std::string_view::npos ? comma : comma - at)));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  // In "Smith, Jr." the comma sets off a suffix and the name is already in natural order, so it is
  // returned untouched, as is one with nothing before or after its first comma.
  if (parts.size() < 2 || parts[0].empty() || parts[1].empty() || isNameSuffix(parts[1])) {
    return std::string(name);
  }
  std::string last = parts[0];
  // Asterisks hold a last name of several words together: "van Dyke, Ann, Jr." becomes "Ann
  // van*Dyke, Jr.".
  for (char& c : last) {
    if (c == ' ') c = '*';
  }
  std::string out = parts[1] + " " + last;
  for (std::size_t i = 2; i < parts.size(); ++i) out += ", " + parts[i];
  return out;
}

std::string formSuffix(std::string_view suffix) {
  std::string s = record::trim(suffix);
  if (s.empty() || s[0] == ',') return s;
  for (std::string_view word : record::kSuffixWords) {
    // Found anywhere in the text and with case counting, not only as a whole word.
    if (s.find(word) != std::string::npos) return s;
  }
  return ", " + s;
}

std::optional<std::string> formTitle(std::string_view title) {
  using record::kTitles;
  std::string t = record::trim(title);
  // An empty title is a valid answer, unlike nullopt, which means the title is not known.
  if (t.empty()) return t;
  // An exact match goes first, so a spelling from either half of a pair is kept as given.
  for (std::string_view known : kTitles) {
    if (t == known) return t;
  }
  std::string b = bare(t);
  // The table is read as pairs, and a match on the first of a pair gives that one's spelling.
  for (std::size_t i = 0; i < kTitles.size(); i += 2) {
    if (bare(kTitles[i]) == b) return std::string(kTitles[i]);  // the capitals' spelling
  }
  return std::nullopt;
}

}  // namespace pelidor::tools
