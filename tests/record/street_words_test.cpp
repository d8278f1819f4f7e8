// SPDX-License-Identifier: GPL-3.0-or-later
// The street words: each table's spellings, the standard form of whole streets and the
// shortening of a street to a width.
#include <gtest/gtest.h>

#include "record/street_words.h"

namespace pelidor::record {
namespace {

// The same spelling can give different results, so the lookup has to weigh word, kind and office
// together. COURT is CT for the United States but CRT for English Canada, and EST is the direction
// E in French but stays EST as a United States suffix.
TEST(StreetWords, Abbreviations) {
  struct Case {
    std::string_view word;
    StreetWordKind kind;
    PostOffice office;
    // Empty when the word has no entry of that kind, as for MAIN. A word that is its own
    // abbreviation, such as UNIT or RUE, comes back as itself instead, so a caller can tell the
    // two apart.
    std::optional<std::string_view> abbreviation;
  };
  using K = StreetWordKind;
  using P = PostOffice;
  // Letter case and a closing period must not matter: "Blvd." finds BLVD. The letter after an
  // accented byte is written \x45 or \x65 because a hex escape takes in every hex digit that
  // follows, so a plain E or e would be read as part of it.
  const Case cases[] = {
      {"BOULEVARD", K::suffix, P::unitedStates, "BLVD"},
      {"BOULV", K::suffix, P::unitedStates, "BLVD"},
      {"BLVD", K::suffix, P::unitedStates, "BLVD"},
      {"Blvd.", K::suffix, P::unitedStates, "BLVD"},
      {"STREET", K::suffix, P::unitedStates, "ST"},
      {"STRT", K::suffix, P::unitedStates, "ST"},
      {"AVENUE", K::suffix, P::unitedStates, "AVE"},
      {"AV", K::suffix, P::unitedStates, "AVE"},
      {"CROSSING", K::suffix, P::unitedStates, "XING"},
      {"TURNPIKE", K::suffix, P::unitedStates, "TPKE"},
      {"MEADOWS", K::suffix, P::unitedStates, "MDWS"},
      {"MDW", K::suffix, P::unitedStates, "MDW"},  // an abbreviation keeps itself
      {"COURT", K::suffix, P::unitedStates, "CT"},
      {"MAIN", K::suffix, P::unitedStates, std::nullopt},
      {"APARTMENT", K::unit, P::unitedStates, "APT"},
      {"SUITE", K::unit, P::unitedStates, "STE"},
      {"FLOOR", K::unit, P::unitedStates, "FL"},
      {"BUILDING", K::unit, P::unitedStates, "BLDG"},
      {"ROOM", K::unit, P::unitedStates, "RM"},
      {"UNIT", K::unit, P::unitedStates, "UNIT"},
      {"NORTH", K::direction, P::unitedStates, "N"},
      {"NORTHEAST", K::direction, P::unitedStates, "NE"},
      {"SOUTHWEST", K::direction, P::canadaEnglish, "SW"},
      // Canada Post's own abbreviations, in English and in French.
      {"COURT", K::suffix, P::canadaEnglish, "CRT"},
      {"TERRACE", K::suffix, P::canadaEnglish, "TERR"},
      {"CENTRE", K::suffix, P::canadaEnglish, "CTR"},
      {"SUITE", K::unit, P::canadaEnglish, "SUITE"},
      {"FLOOR", K::unit, P::canadaEnglish, "FL"},
      {"AVENUE", K::suffix, P::canadaFrench, "AV"},
      {"BOULEVARD", K::suffix, P::canadaFrench, "BOUL"},
      {"CHEMIN", K::suffix, P::canadaFrench, "CH"},
      {"RUE", K::suffix, P::canadaFrench, "RUE"},
      {"MONT\x90\x45", K::suffix, P::canadaFrench, "MONTEE"},  // code page 437 É
      {"mont\x82\x65", K::suffix, P::canadaFrench, "MONTEE"},  // é
      {"NORD", K::direction, P::canadaFrench, "N"},
      {"EST", K::direction, P::canadaFrench, "E"},
      {"OUEST", K::direction, P::canadaFrench, "O"},
      {"NORD-OUEST", K::direction, P::canadaFrench, "NO"},
      {"APPARTEMENT", K::unit, P::canadaFrench, "APP"},
      {"EST", K::suffix, P::unitedStates, "EST"},  // the estate, in the United States
  };
  for (const Case& c : cases) {
    EXPECT_EQ(streetWordAbbreviation(c.word, c.kind, c.office), c.abbreviation) << c.word;
  }
  // This form is given neither kind nor office, yet it finds a suffix, a direction and a unit
  // alike, with the United States spellings of the table above.
  EXPECT_EQ(streetAbbreviation("BOULEVARD"), "BLVD");
  EXPECT_EQ(streetAbbreviation("NORTHEAST"), "NE");
  EXPECT_EQ(streetAbbreviation("APARTMENT"), "APT");
  EXPECT_EQ(streetAbbreviation("SMITH"), std::nullopt);
}

// Abbreviating depends on a word's place, not only on its spelling. In "77 EAST WEST HIGHWAY" the
// leading EAST becomes E and the closing HIGHWAY becomes HWY, while WEST between them is kept as
// the name.
TEST(StreetWords, StandardForm) {
  struct Case {
    std::string_view street;
    // Also decides where the street type is looked for: French takes it in front, so "8 Avenue des
    // Pins Est" starts with AV, while the United States leaves the leading AVENUE of "5 AVENUE OF
    // THE AMERICAS" whole.
    PostOffice office;
    std::string_view standard;
  };
  using P = PostOffice;
  // Commas and periods drop out, but the hyphen of SAINT-LAURENT stays, and "#12" is split into "#
  // 12".
  const Case cases[] = {
      {"123 North Main Street", P::unitedStates, "123 N MAIN ST"},
      {"123 N. Main St.", P::unitedStates, "123 N MAIN ST"},
      {"123 MAIN STREET NORTHWEST", P::unitedStates, "123 MAIN ST NW"},
      {"4 Elm Boulevard, Apartment 12", P::unitedStates, "4 ELM BLVD APT 12"},
      {"4 ELM BLVD #12", P::unitedStates, "4 ELM BLVD # 12"},
      {"9 OAK AVE SUITE 200", P::unitedStates, "9 OAK AVE STE 200"},
      {"9 OAK AVENUE REAR", P::unitedStates, "9 OAK AVE REAR"},
      // Every unit designator, not only the first.
      {"77 Elm St Floor 2 Room 5", P::unitedStates, "77 ELM ST FL 2 RM 5"},
      {"1 Main St Building C Suite 300 Rear", P::unitedStates, "1 MAIN ST BLDG C STE 300 REAR"},
      {"4 ELM BLVD #12 Floor 3", P::unitedStates, "4 ELM BLVD # 12 FL 3"},
      // A word that is the street's own name stays whole.
      {"12 NORTH AVENUE", P::unitedStates, "12 NORTH AVE"},
      {"5 PARK AVENUE", P::unitedStates, "5 PARK AVE"},
      {"5 AVENUE OF THE AMERICAS", P::unitedStates, "5 AVENUE OF THE AMERICAS"},
      {"77 EAST WEST HIGHWAY", P::unitedStates, "77 E WEST HWY"},
      {"1 OCEAN KEY", P::unitedStates, "1 OCEAN KY"},
      {"PO BOX 12", P::unitedStates, "PO BOX 12"},
      {"", P::unitedStates, ""},
      {"10 KING STREET WEST", P::canadaEnglish, "10 KING ST W"},
      {"10 Maple Court", P::canadaEnglish, "10 MAPLE CRT"},
      {"500 Rue Sherbrooke Ouest", P::canadaFrench, "500 RUE SHERBROOKE O"},
      {"456 BOULEVARD SAINT-LAURENT", P::canadaFrench, "456 BOUL SAINT-LAURENT"},
      {"8 Avenue des Pins Est", P::canadaFrench, "8 AV DES PINS E"},
      {"3 chemin du Lac", P::canadaFrench, "3 CH DU LAC"},
      {"3 RUE", P::canadaFrench, "3 RUE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(standardStreet(c.street, c.office), c.standard) << c.street;
  }
}

// The state or province comes first, then the wording. A RUE in NY is still United States, while
// in NB it selects French.
TEST(StreetWords, PostOffice) {
  EXPECT_EQ(postOfficeFor("NY", "8 RUE DE LA PAIX"), PostOffice::unitedStates);
  EXPECT_EQ(postOfficeFor("ON", "10 KING STREET"), PostOffice::canadaEnglish);
  EXPECT_EQ(postOfficeFor("ON", "10 AVENUE ROAD"), PostOffice::canadaEnglish);
  EXPECT_EQ(postOfficeFor("NB", "10 RUE PRINCIPALE"), PostOffice::canadaFrench);
  // Within QC the place of AVENUE decides: in front it means French, at the end English. In ON a
  // leading AVENUE is not enough, as "10 AVENUE ROAD" shows.
  EXPECT_EQ(postOfficeFor("QC", "8 AVENUE DES PINS"), PostOffice::canadaFrench);
  EXPECT_EQ(postOfficeFor("QC", "8 PINE AVENUE"), PostOffice::canadaEnglish);
}

// Words are shortened one at a time, the largest saving first, until the street fits; the others
// keep their case and punctuation. "1234 Northwest Elm Boulevard" has 28 characters: NW saves 7
// and leaves 21, still over 20, so BLVD saves 5 more and leaves 16.
TEST(StreetWords, FitToWidth) {
  struct Case {
    std::string_view street;
    // The limit is inclusive: "12 North Main Street" is exactly 20 characters and stays as typed.
    std::size_t width;
    // Can be longer than the width: the last case gives 22 characters for a width of 20.
    std::string_view fitted;
  };
  // Equal savings go to the later word: in "123 North Main Street", N and ST would each save 4 of
  // the 21 characters, and Street is the one shortened.
  const Case cases[] = {
      // Fits already: unchanged, whatever it holds.
      {"12 North Main Street", 20, "12 North Main Street"},
      // One word is enough: the largest saving.
      {"123 North Main Street", 20, "123 North Main ST"},
      {"1234 Northwest Elm Street", 20, "1234 NW Elm Street"},
      // Two words.
      {"1234 Northwest Elm Boulevard", 20, "1234 NW Elm BLVD"},
      {"12 Cedar St, Apartment 4", 20, "12 Cedar St, APT 4"},
      {"77 Elm St Floor 2 Room 5", 20, "77 Elm St FL 2 RM 5"},
      // Even the standard form is too long: the standard form, for the caller to cut.
      {"12345 Northwest Magnolia Boulevard", 20, "12345 NW MAGNOLIA BLVD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitStreet(c.street, c.width, PostOffice::unitedStates), c.fitted) << c.street;
  }
}

}  // namespace
}  // namespace pelidor::record
