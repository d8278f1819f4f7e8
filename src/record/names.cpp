// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing, storing and rebuilding personal names.
#include "record/names.h"

#include <algorithm>
#include <array>

namespace pelidor::record {

// Every separator is written even beside an empty part, so the position of a "!" tells which part
// follows: JOHN SMITH gives SMITH!JOHN!!!.
std::string storedForm(const PersonalName& name) {
  return name.last + "!" + name.first + "!" + name.middle + "!" + name.suffix + "!" + name.title;
}

bool readsAsDeleted(std::string_view storedName) {
  // The length test comes first because begin() + 25 would run past the end of a shorter name.
  return storedName.size() >= 25 &&
         std::all_of(storedName.begin(), storedName.begin() + 25, [](char c) { return c == '~'; });
}

Verdict checkStoredName(std::string_view stored) {
  return {std::string(stored), readsAsDeleted(stored) ? Refusal::readsAsDeleted : Refusal::none};
}

std::optional<PersonalName> splitTypedName(std::string_view typed) {
  PersonalName name;
  std::string rest(typed);
  // 1. Title, which must be followed by a space.
  for (std::string_view t : kTitles) {
    // The strict size test guarantees that rest[t.size()] exists, and the space keeps MISSY JONES
    // from losing MISS as a title.
    if (rest.size() > t.size() && rest.compare(0, t.size(), t) == 0 && rest[t.size()] == ' ') {
      name.title = std::string(t);
      rest = rest.substr(t.size() + 1);
      break;
    }
  }
  // 2. Suffix word: everything from the first of these to the end.
  for (std::string_view word : kSuffixWords) {
    if (auto at = rest.find(word); at != std::string::npos) {
      // The rest of the text is taken, not just the word found: JOHN SMITH III matches II and
      // gives the suffix III.
      name.suffix = rest.substr(at);
      rest = rest.substr(0, at);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == ',')) rest.pop_back();
      break;
    }
  }
  // 3. Comma suffix.
  if (auto at = rest.find(", "); at != std::string::npos) {
    // The suffix keeps its comma and space (", PHD"), which naturalOrderName looks for when it
    // joins the name again.
    name.suffix = rest.substr(at);
    rest = rest.substr(0, at);
    if (!rest.empty() && rest.back() == ' ') rest.pop_back();
  }
  // 4. First word.
  auto space = rest.find(' ');
  if (space == std::string::npos) return std::nullopt;
  name.first = rest.substr(0, space);
  std::string remainder = rest.substr(space + 1);
  // 5. Middle words.
  for (space = remainder.find(' '); space != std::string::npos; space = remainder.find(' ')) {
    if (!name.middle.empty()) name.middle += ' ';
    name.middle += remainder.substr(0, space);
    remainder = remainder.substr(space + 1);
  }
  // 6. Last word, "*" joining the words of a last name.
  for (char& c : remainder) {
    // Splitting is over by now, so the new spaces part nothing: JOHN VAN*DYKE gives the last name
    // VAN DYKE and no middle name.
    if (c == '*') c = ' ';
  }
  name.last = remainder;
  return name;
}

Verdict checkPersonalName(std::string_view typed) {
  std::optional<PersonalName> name = splitTypedName(typed);
  if (!name) return {std::string(typed), Refusal::namesRunTogether};
  return {storedForm(*name)};
}

StoredNameParts storedNameParts(std::string_view storedField) {
  StoredNameParts name;
  // The order must match storedForm. The title is read apart, after the fourth "!".
  std::array<std::string_view*, 4> parts = {&name.last, &name.first, &name.middle, &name.suffix};
  std::size_t at = 0;
  for (std::string_view* part : parts) {
    auto bang = storedField.find('!', at);
    if (bang == std::string_view::npos) {
      std::string_view rest = storedField.substr(at);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\0')) rest.remove_suffix(1);
      *part = rest;
      // SMITH!JOHN with filling spaces ends here in the second round: last is SMITH, first is
      // JOHN, the others stay empty.
      return name;
    }
    *part = storedField.substr(at, bang - at);
    at = bang + 1;
  }
  std::string_view title = storedField.substr(at);
  std::size_t end = 0;
  while (end < title.size()) {
    auto c = static_cast<unsigned char>(title[end]);
    if (c < 33 || c > 126) break;
    ++end;
  }
  name.title = title.substr(0, end);
  return name;
}

PersonalName splitPersonalName(std::string_view storedField) {
  StoredNameParts parts = storedNameParts(storedField);
  // The values are matched to the members of PersonalName by position, so reordering that struct
  // changes what is filled here. The strings are copies and do not depend on storedField.
  return {std::string(parts.title), std::string(parts.first), std::string(parts.middle),
          std::string(parts.last), std::string(parts.suffix)};
}

std::string naturalOrderName(const PersonalName& name) {
  std::string out;
  if (!name.title.empty()) out = name.title + " ";
  out += name.first;
  if (!name.middle.empty()) out += " " + name.middle;
  out += " " + name.last;
  // A suffix such as ", JR." brings its own comma and space.
  if (!name.suffix.empty() && name.suffix[0] == ',') {
    out += name.suffix;
  } else {
    out += " " + name.suffix;
  }
  return out;
}

}  // namespace pelidor::record
