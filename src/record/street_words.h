// SPDX-License-Identifier: GPL-3.0-or-later
// The post offices' street words: the street suffixes, secondary unit designators and
// directionals of the United States Postal Service, and Canada Post's street types and
// directions in English and French, each spelling with its standard abbreviation; a street put
// into the post office's standard form word by word, and a street shortened only as far as a
// field's width needs.
//
// Text is stored text: code page 437 bytes, of which ASCII is the lower half. A word is looked
// up with its case and its accents folded (Rue, RUE and the accented É, é of code page 437 read
// alike), so CÔTE and COTE are one word; the abbreviations given back are plain ASCII capitals.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelidor::record {

// Text in plain capitals: ASCII letters in capitals and the accented letters of code page 437
// as their plain capitals (é and É as E); every other byte as it is.
std::string plainCapitals(std::string_view text);

// Whose rules a street follows. In English the street type ends the street name (MAIN ST);
// in French it comes first (RUE PRINCIPALE), and the direction follows the name either way.
enum class PostOffice { unitedStates, canadaEnglish, canadaFrench };

enum class StreetWordKind { suffix, unit, direction };

// The standard abbreviation of one word of a street (no periods: ST. is looked up as ST), of
// the given kind under the given post office; nothing when the word is none of that kind. The
// standard abbreviations themselves are words of the table (BLVD gives BLVD).
std::optional<std::string_view> streetWordAbbreviation(std::string_view word, StreetWordKind kind,
                                                       PostOffice office);

// The standard abbreviation of a word of a United States street, as a suffix, else as a
// directional, else as a unit designator (BOULEVARD, BOULV and BLVD give BLVD; NORTHEAST gives
// NE; APARTMENT gives APT).
std::optional<std::string_view> streetAbbreviation(std::string_view word);

// The post office of a record's street: the United States unless the state/province code is
// Canadian; in Canada French when the street's first word after the civic number is a French
// street type (RUE, CHEMIN, BOUL …, or AVENUE, PLACE … in Quebec), else English.
PostOffice postOfficeFor(std::string_view state, std::string_view street);

// The street in the post office's standard form: capitals, periods and commas dropped, single
// spaces, the street type, the directions and the unit designator abbreviated where they stand
// as such (123 North Main Street Apartment 4 gives 123 N MAIN ST APT 4; a word that is the
// street's own name stays whole, as in 12 NORTH AVE or 5 PARK AVE). A unit written with # is
// given as # and the unit's number (#4 gives # 4).
std::string standardStreet(std::string_view street, PostOffice office);

// The street as written, with as few words abbreviated as bring it within `width` characters,
// the largest savings first; the standard form in full when even that is longer (the caller
// then cuts it). A street that fits already is given back unchanged.
std::string fitStreet(std::string_view street, std::size_t width, PostOffice office);

}  // namespace pelidor::record
