// SPDX-License-Identifier: GPL-3.0-or-later
// The eight sort orders and their keys: which fields of an entry make the key, and how a key is
// normalised before two keys are compared (place and direction abbreviations spelt out, letters
// capitalised).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "record/layout.h"

namespace pelidor::sort {

enum class SortOrder {
  nameMixed = 1,          // name, business and personal mixed
  nameBusinessFirst = 2,  // name kind, then name: business names first
  organization = 3,
  city = 4,   // city, then state/province
  state = 5,  // state/province, then city
  postalCode = 6,
  telephone = 7,
  idCode = 8,
};

// The text the header's sort state gets when a sort by `order` completes.
std::string sortStateText(SortOrder order);
// Whether the capitals question is asked for `order` (not for postal code and telephone).
bool asksCapitals(SortOrder order);

struct PlaceAbbreviation {
  std::string_view capital, capitalExpansion, mixed, mixedExpansion;
};
inline constexpr std::array<PlaceAbbreviation, 7> PlaceAbbreviations = {{
    {"1ST", "FIRST", "1st", "First"},
    {"FT.", "FORT", "Ft.", "Fort"},
    {"MT.", "MOUNT", "Mt.", "Mount"},
    {"PT.", "POINT", "Pt.", "Point"},
    {"ST.", "SAINT", "St.", "Saint"},
    {"STE.", "SAINTE", "Ste.", "Sainte"},
    {"STA.", "SANTA", "Sta.", "Santa"},
}};

struct DirectionAbbreviation {
  std::string_view abbreviation, expansion;
};
inline constexpr std::array<DirectionAbbreviation, 4> DirectionAbbreviations = {{
    {"E.", "East"},
    {"N.", "North"},
    {"S.", "South"},
    {"W.", "West"},
}};

// The first characters of every abbreviation above: a key is only looked at for
// abbreviations when its leading character is one of these.
inline constexpr std::string_view kTriggerCharacters = "1EFMNPSW";

// The longest key: the name kind and the name (29 characters) with a place abbreviation spelt
// out (at most 2 characters more). The city and state keys (20) grow by at most 3.
inline constexpr int kMaxKeyLength = 31;

// Whether `order` under `capitalsOption` sorts accented letters with their plain letters: when
// small letters sort as capitals, for every order that asks. The key as normalised then breaks
// the ties between keys that differ only in accents, so that the order stays total.
bool foldsAccents(SortOrder order, char capitalsOption);
// Every letter of a key as its plain capital (É and é as E), in place.
void foldAccents(unsigned char* key, int length);

// The key of an entry: its fields for `order`, exactly as stored.
std::string buildSortKey(const record::Record& record, SortOrder order);
// The key as compared: abbreviations spelt out and letters capitalised as `capitalsOption`
// ('Y' or 'N') says.
std::string normaliseSortKey(std::string_view key, SortOrder order, char capitalsOption);
// A normalised key in the form two keys are compared in, as text: the key itself, or where the
// order folds accents, the folded key padded with code 0 to kMaxKeyLength and followed by its
// length, then the key unfolded, so that the folded keys decide and the unfolded ones break a
// tie.
std::string comparedSortKey(std::string_view normalised, SortOrder order, char capitalsOption);

// The same two steps, from the 128 bytes of an entry into a buffer of kMaxKeyLength
// characters, without allocating; returns the key's length. The sort engine keys every entry
// of a file this way.
int sortKeyInto(const unsigned char* record, SortOrder order, char capitalsOption,
                unsigned char* out);

}  // namespace pelidor::sort
