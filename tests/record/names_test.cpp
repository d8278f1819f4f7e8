// SPDX-License-Identifier: GPL-3.0-or-later
// Personal names: parsing a typed name, the stored form, splitting it back and reading order.
#include "record/names.h"

#include <gtest/gtest.h>

namespace pelidor::record {
namespace {

std::string field28(std::string_view stored) {
  std::string out(stored);
  out.resize(28, ' ');
  return out;
}

struct NameCase {
  std::string typed;
  std::string stored;   // empty: refused as run together
  std::string reading;  // naturalOrderName of the split stored field
};

// Typed names as they leave the clean-up, with the stored form and the name read back.
const NameCase kNames[] = {
    {"MRS. JANE DOE", "DOE!JANE!!!MRS.", "MRS. JANE DOE "},
    {"MISS ANN LEE", "LEE!ANN!!!MISS", "MISS ANN LEE "},
    {"Mr. john doe", "doe!john!!!Mr.", "Mr. john doe "},
    {"DR. JOHN A. SMITH JR.", "SMITH!JOHN!A.!JR.!DR.", "DR. JOHN A. SMITH JR."},
    {"JOHN SMITH, JR.", "SMITH!JOHN!!JR.!", "JOHN SMITH JR."},
    {"JOHN SMITH, PHD", "SMITH!JOHN!!, PHD!", "JOHN SMITH, PHD"},
    {"JOHN SMITH JR., PHD", "SMITH!JOHN!!JR., PHD!", "JOHN SMITH JR., PHD"},
    {"JOHN SMITH, PHD, JR.", "SMITH!JOHN!!, PHD!", "JOHN SMITH, PHD"},
    {"JOHN QUINCY ADAMS III", "ADAMS!JOHN!QUINCY!III!", "JOHN QUINCY ADAMS III"},
    {"ANNA MARIA LUISA ROSSI", "ROSSI!ANNA!MARIA LUISA!!", "ANNA MARIA LUISA ROSSI "},
    {"LUDWIG VAN*BEETHOVEN", "VAN BEETHOVEN!LUDWIG!!!", "LUDWIG VAN BEETHOVEN "},
    {"ROY Sr. JONES", "", ""},  // the suffix runs to the end, leaving one word
    {"BILL HAWAII", "HAWA!BILL!!II!", "BILL HAWA II"},           // "II" inside a word is a suffix
    {"DR.SMITH JONES", "JONES!DR.SMITH!!!", "DR.SMITH JONES "},  // no space: not a title
    {"Rev. MARY O'NEIL SR.", "O'NEIL!MARY!!SR.!Rev.", "Rev. MARY O'NEIL SR."},
    {"JOS\x90 MU\xA5OZ", "MU\xA5OZ!JOS\x90!!!", "JOS\x90 MU\xA5OZ "},  // code page 437
    {"DR. SMITH", "", ""},
    {"SMITH", "", ""},
    {"MR. JR. SMITH", "", ""},
};

TEST(Names, TypedNamesAreStoredLastNameFirstAndReadBackInOrder) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.typed);
    std::optional<PersonalName> name = splitTypedName(c.typed);
    if (c.stored.empty()) {
      EXPECT_FALSE(name.has_value());
      continue;
    }
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(storedForm(*name), c.stored);
    PersonalName back = splitPersonalName(field28(c.stored));
    EXPECT_EQ(storedForm(back), c.stored);
    EXPECT_EQ(naturalOrderName(back), c.reading);
  }
}

TEST(Names, StoredFormNeverOutgrowsTheNameField) {
  // The longest typed names the form takes (25 characters) with every part in use.
  for (std::string typed : {"MRS. ANNE B. C. DEFGH, JR", "A B C D E F G H I J K L M",
                            "AAAAAAAAAA BBBBBBBBBBB, C", "Miss ABCDEFGHIJ KLMNO II"}) {
    ASSERT_LE(typed.size(), 25u);
    std::optional<PersonalName> name = splitTypedName(typed);
    ASSERT_TRUE(name.has_value()) << typed;
    EXPECT_LE(storedForm(*name).size(), 28u) << typed;
  }
}

// A name the list would read as a deleted entry is refused, whatever follows the 25 "~".
TEST(Names, ANameThatReadsAsDeletedIsRefused) {
  struct Case {
    std::string stored;
    bool refused;
  };
  const Case cases[] = {
      {std::string(25, '~'), true},
      {std::string(25, '~') + "!!!", true},  // a personal name: the sort's test skips it too
      {std::string(24, '~'), false},
      {std::string(24, '~') + "!A!!!", false},
      {"A" + std::string(25, '~'), false},
      {"ACME", false},
  };
  for (const Case& c : cases) {
    record::Verdict v = record::checkStoredName(c.stored);
    EXPECT_EQ(v.refusal, c.refused ? record::Refusal::readsAsDeleted : record::Refusal::none)
        << c.stored;
  }
}

TEST(Names, SplittingAStoredField) {
  // The filling spaces are not part of an empty title, nor of a title that ends the field.
  PersonalName a = splitPersonalName(field28("DOE!JANE!!!"));
  EXPECT_EQ(a.title, "");
  EXPECT_EQ(a.last, "DOE");
  EXPECT_EQ(a.first, "JANE");
  PersonalName b = splitPersonalName(field28("SMITH!JOHN!A.!JR.!DR."));
  EXPECT_EQ(b.title, "DR.");
  EXPECT_EQ(b.middle, "A.");
  EXPECT_EQ(b.suffix, "JR.");
  // A damaged field, a business name marked personal or a record of NULs: no crash, no
  // filling characters taken as parts.
  PersonalName c = splitPersonalName(field28("ACME TOOLS"));
  EXPECT_EQ(c.last, "ACME TOOLS");
  EXPECT_EQ(c.first, "");
  PersonalName d = splitPersonalName(std::string(28, '\0'));
  EXPECT_EQ(naturalOrderName(d), "  ");
}

}  // namespace
}  // namespace pelidor::record
