// SPDX-License-Identifier: GPL-3.0-or-later
// Personal names: typed in reading order (DR. JOHN A. SMITH, JR.), stored last name first as
// five parts joined by "!" (SMITH!JOHN!A.!JR.!DR.), so that lists sort by surname.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "record/verdict.h"

namespace pelidor::record {

// The titles the entry form takes before a name (followed by a space), each in capitals and
// then with a capital only.
inline constexpr std::array<std::string_view, 12> kTitles = {
    "DR.", "Dr.", "MR.", "Mr.", "MS.", "Ms.", "MRS.", "Mrs.", "REV.", "Rev.", "MISS", "Miss"};
// The words that begin a suffix following the last name without a comma: the suffix runs from
// the first of them to the end.
inline constexpr std::array<std::string_view, 5> kSuffixWords = {"JR.", "Jr.", "SR.", "Sr.", "II"};

struct PersonalName {
  std::string title;
  std::string first;
  std::string middle;
  std::string last;
  std::string suffix;
};

// The stored form: last!first!middle!suffix!title.
std::string storedForm(const PersonalName& name);

// Splits a cleaned typed name into its parts; nothing when a single word is left after the
// title and the suffix.
std::optional<PersonalName> splitTypedName(std::string_view typed);

// A cleaned typed personal name: accepted with its stored form, or refused as
// namesRunTogether.
Verdict checkPersonalName(std::string_view typed);

// Whether a stored name field begins with the 25 "~" that mark a deleted entry, which every
// reader of the list, the sort included, then skips.
bool readsAsDeleted(std::string_view storedName);

// A name as it is to be stored (business, or the stored form of a personal one): refused as
// readsAsDeleted when it reads as the mark of a deleted entry.
Verdict checkStoredName(std::string_view stored);

// The parts of a stored name field, as views into it. The title ends at the first character
// that is not printable ASCII (the spaces that fill the field); a damaged field without all its
// "!" gives the rest, without its filling spaces and NULs, to the part where a "!" is missing,
// and leaves the later parts empty.
struct StoredNameParts {
  std::string_view title;
  std::string_view first;
  std::string_view middle;
  std::string_view last;
  std::string_view suffix;
};
StoredNameParts storedNameParts(std::string_view storedField);

// The parts of a stored 28-character name field, as storedNameParts reads them.
PersonalName splitPersonalName(std::string_view storedField);

// The name in reading order: DR. JOHN A. SMITH JR.
std::string naturalOrderName(const PersonalName& name);

}  // namespace pelidor::record
