// SPDX-License-Identifier: GPL-3.0-or-later
// Sort keys: the fields each order takes, and the normalisation of abbreviations and letters.
#include "sort/sort_keys.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "support/pld_fixture.h"

namespace pelidor::sort {
namespace {

std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}
// The keys of the city and state orders: city (18) then state (2), or the other way round.
std::string cityKey(const std::string& city, const std::string& state = "MO") {
  return pad(city, 18) + pad(state, 2);
}
std::string stateKey(const std::string& state, const std::string& city) {
  return pad(state, 2) + pad(city, 18);
}

TEST(SortKeys, FieldsOfEachOrder) {
  pelidor::testing::FixtureEntry e;
  e.nameMode = 'B';
  e.name = "ACME CORP";
  e.organization = "SALES";
  e.city = "BOSTON";
  e.state = "MA";
  e.postalCode = "02108";
  e.telephone = "5551212";
  e.idCode = "A1";
  std::string bytes = pelidor::testing::entryBytes(e);
  record::Record r;
  std::copy(bytes.begin(), bytes.end(), r.begin());
  EXPECT_EQ(buildSortKey(r, SortOrder::nameMixed), pad("ACME CORP", 28));
  EXPECT_EQ(buildSortKey(r, SortOrder::nameBusinessFirst), "B" + pad("ACME CORP", 28));
  EXPECT_EQ(buildSortKey(r, SortOrder::organization), pad("SALES", 25));
  EXPECT_EQ(buildSortKey(r, SortOrder::city), cityKey("BOSTON", "MA"));
  EXPECT_EQ(buildSortKey(r, SortOrder::state), stateKey("MA", "BOSTON"));
  EXPECT_EQ(buildSortKey(r, SortOrder::postalCode), "02108    ");
  EXPECT_EQ(buildSortKey(r, SortOrder::telephone), "   5551212");
  EXPECT_EQ(buildSortKey(r, SortOrder::idCode), "A1     ");
  // A deleted entry keys as code 249 throughout, its name kind included.
  record::Record deleted;
  deleted.fill(record::kDeletedByte);
  EXPECT_EQ(buildSortKey(deleted, SortOrder::nameBusinessFirst), std::string(29, '\xF9'));
}

TEST(SortKeys, Normalisation) {
  struct Case {
    SortOrder order;
    char capitals;
    std::string key, want;
  };
  const std::vector<Case> cases = {
      // Place abbreviations, capital and mixed-case spellings; small letters never match.
      {SortOrder::city, 'N', cityKey("ST. LOUIS"), "SAINT LOUIS" + std::string(9, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("St. Louis"), "Saint Louis" + std::string(9, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("st. louis"), cityKey("St. louis")},
      {SortOrder::city, 'Y', cityKey("st. louis"), cityKey("ST. LOUIS")},
      {SortOrder::city, 'Y', cityKey("St. Louis"), "SAINT LOUIS" + std::string(9, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("ST.PAUL"), "SAINTPAUL" + std::string(11, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("STE. GENEVIEVE"),
       "SAINTE GENEVIEVE" + std::string(4, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("Sta. Barbara"), "Santa Barbara" + std::string(6, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("MT. VERNON"), "MOUNT VERNON" + std::string(8, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("FT. Worth"), "FORT Worth" + std::string(9, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("PT. ARENA"), "POINT ARENA" + std::string(9, ' ') + "MO"},
      {SortOrder::city, 'N', cityKey("1ST CITY"), "FIRST CITY" + std::string(10, ' ') + "MO"},
      // Directions, for the city and state orders only.
      {SortOrder::city, 'N', cityKey("E. ORANGE", "NJ"),
       "East ORANGE" + std::string(9, ' ') + "NJ"},
      {SortOrder::city, 'N', cityKey("N. Platte", "NE"),
       "North Platte" + std::string(9, ' ') + "NE"},
      {SortOrder::city, 'N', cityKey("W.COVINA", "CA"), "WestCOVINA" + std::string(10, ' ') + "CA"},
      {SortOrder::state, 'N', stateKey("NJ", "E. ORANGE"), "NJEast ORANGE" + std::string(9, ' ')},
      {SortOrder::organization, 'N', pad("E. ORANGE CO", 25), pad("E. ORANGE CO", 25)},
      {SortOrder::organization, 'N', pad("1st Avenue Bank", 25),
       "First Avenue Bank" + std::string(10, ' ')},
      // The name orders: order 2 looks past the name kind.
      {SortOrder::nameMixed, 'N', pad("ST. JOHN!ANN!!!", 28),
       "SAINT JOHN!ANN!!!" + std::string(13, ' ')},
      {SortOrder::nameBusinessFirst, 'N', "P" + pad("ST. JOHN!ANN!!!", 28),
       "PSAINT JOHN!ANN!!!" + std::string(13, ' ')},
      {SortOrder::nameBusinessFirst, 'N', "B" + pad("acme corp", 28), "B" + pad("Acme corp", 28)},
      {SortOrder::nameMixed, 'Y', pad("smith!john!!!", 28), pad("SMITH!JOHN!!!", 28)},
      // Order 5 capitalises the city's first letter with "N".
      {SortOrder::state, 'N', stateKey("mo", "boston"), stateKey("mo", "Boston")},
      {SortOrder::state, 'Y', stateKey("mo", "boston"), stateKey("MO", "BOSTON")},
      // Accented letters stay as they are.
      {SortOrder::city, 'Y', cityKey(platform::utf8ToCp437("école")),
       cityKey(platform::utf8ToCp437("éCOLE"))},
      // Postal code and telephone are compared as stored; the ID code only with "Y".
      {SortOrder::postalCode, 'Y', "k1a0b1   ", "k1a0b1   "},
      {SortOrder::telephone, 'Y', "   5551212", "   5551212"},
      {SortOrder::idCode, 'Y', "a1     ", "A1     "},
      {SortOrder::idCode, 'N', "a1     ", "a1     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normaliseSortKey(c.key, c.order, c.capitals), c.want)
        << "order " << static_cast<int>(c.order) << ", capitals " << c.capitals << ", key \""
        << c.key << "\"";
  }
}

// Where small letters sort as capitals, a key is compared by its letters without their accents
// first and by its bytes after; otherwise, and for postal codes and telephones, as it is.
TEST(SortKeys, ComparedKeysFoldAccentsWithY) {
  const std::string ethier = platform::utf8ToCp437("\u00C9THIER");
  std::string folded = "ETHIER" + std::string(kMaxKeyLength - 6, '\0') + '\x06';
  EXPECT_EQ(comparedSortKey(ethier, SortOrder::nameMixed, 'Y'), folded + ethier);
  EXPECT_EQ(comparedSortKey(ethier, SortOrder::idCode, 'Y'), folded + ethier);
  EXPECT_EQ(comparedSortKey(ethier, SortOrder::nameMixed, 'N'), ethier);
  EXPECT_EQ(comparedSortKey(ethier, SortOrder::postalCode, 'Y'), ethier);
  auto before = [](std::string_view a, std::string_view b) {
    return comparedSortKey(a, SortOrder::nameMixed, 'Y') <
           comparedSortKey(b, SortOrder::nameMixed, 'Y');
  };
  EXPECT_TRUE(before("ETHERIDGE", ethier));
  EXPECT_TRUE(before(ethier, "ETHRIDGE"));
  EXPECT_TRUE(before("ETHIER", ethier));  // the tie goes by the byte
  EXPECT_TRUE(before("ETHIER", platform::utf8ToCp437("\u00E9THIER")));
  EXPECT_TRUE(before(platform::utf8ToCp437("\u00E9THIER"), ethier));
}

// "Y" changes a to z and nothing else, whatever the key's length and wherever a character
// stands in it; the characters next to the letters (@ [ ` {) and those above 127 stay.
TEST(SortKeys, CapitalsChangeOnlyTheLettersAToZ) {
  for (int length : {1, 7, 8, 9, 15, 16, 23, 28, 29, 31}) {
    for (int first = 0; first < 256; ++first) {
      std::string key, want;
      for (int i = 0; i < length; ++i) {
        auto c = static_cast<unsigned char>(first + i * 37);
        key += static_cast<char>(c);
        want += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      }
      ASSERT_EQ(normaliseSortKey(key, SortOrder::idCode, 'Y'), want)
          << "length " << length << ", first character " << first;
    }
  }
}

}  // namespace
}  // namespace pelidor::sort
