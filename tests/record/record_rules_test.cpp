// SPDX-License-Identifier: GPL-3.0-or-later
// The record rules: the text clean-up, the state/province, postal code and telephone checks
// and their verdicts.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/typed_text.h"

namespace pelidor::record {
namespace {

// cleanInput tidies spacing and punctuation but leaves letter case alone. A space before a comma
// or period moves behind it ("A ,B" gives "A, B"), and repeated marks shrink to one. A comma left
// at the end goes while a period stays, so "MY  LIST,." ends as "MY LIST.". Marks at the front go
// as well: ",.,SMITH" gives "SMITH".
TEST(CleanInput, Cases) {
  struct Case {
    std::string answer;
    // Decides what a blank answer becomes: three spaces come back unchanged with false and as an
    // empty string with true.
    bool nameField;
    std::string cleaned;
  };
  const Case cases[] = {
      {" SMITH ,JOHN.", true, "SMITH, JOHN."},
      {"A...B", false, "A.B"},
      {"END...", false, "END."},
      {"A,.B", false, "A.,B"},
      {"A,,,B", false, "A,B"},
      {"A ,B", false, "A, B"},
      {"A .B", false, "A. B"},
      {"A  ,B", false, "A, B"},
      {"A. .", false, "A."},
      {"MY  LIST,.", false, "MY LIST."},
      {"  my   list, ", false, "my list"},
      {",.,SMITH", false, "SMITH"},
      {"SMITH, ,", false, "SMITH"},
      {"A    B", false, "A B"},
      // Blank answers: kept as they are outside the name field, up to 25 spaces.
      {"   ", false, "   "},
      {"   ", true, ""},
      {"", false, ""},
      {"", true, ""},
      {std::string(25, ' '), false, std::string(25, ' ')},
      {std::string(26, ' '), false, ""},
      {" , . ", false, ""},
  };
  for (const Case& c : cases) {
    // The quotes in the failure text make leading and trailing spaces visible, which is all that
    // tells the blank rows apart.
    EXPECT_EQ(cleanInput(c.answer, c.nameField), c.cleaned)
        << '"' << c.answer << "\" name=" << c.nameField;
  }
}

// Checks order as well as content, because the country of a code follows from its position in
// StateCodes. A code added to the table must go into the matching list here, at the same place.
TEST(StateCodes, TablesInOrder) {
  // Written out as the lists give them, to catch a code lost or misspelt in the program.
  const std::string us =
      "AK AL AR AZ CA CO CT DC DE FL GA HI IA ID IL IN KS KY LA MA MD ME MI MN MO MS MT NC ND NE "
      "NH NJ NM NV NY OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY AS GU PR VI FM MH MP PW "
      "AA AE AP";
  // PQ and QC are both Quebec, and NF and NL are both Newfoundland, so old and new codes stand
  // side by side. QC, NL and NU come last.
  const std::string canada = "AB BC LB MB NB NF NS NT ON PE PQ SK YT QC NL NU";
  std::vector<std::string> codes;
  // Extraction splits on white space, so the joining " " matters: without it "AP" and "AB" would
  // become one word and the count would be one short.
  std::istringstream words(us + " " + canada);
  for (std::string code; words >> code;) codes.push_back(code);
  // Must stop the test on a mismatch, since the loop uses positions from codes to index StateCodes
  // and could run past the end of a shorter table.
  ASSERT_EQ(codes.size(), StateCodes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(StateCodes[i], codes[i]) << i;
    // The U.S. list has 62 codes, AK at index 0 to AP at 61, so AB at index 62 is the first
    // Canadian one. This holds while kUsCodeCount equals the length of the U.S. block.
    bool canadian = i >= static_cast<std::size_t>(kUsCodeCount);
    EXPECT_EQ(isCanadianCode(codes[i]), canadian) << codes[i];
    EXPECT_EQ(isUsStateCode(codes[i]), !canadian) << codes[i];
    // The packed list holds the codes of 1990 only; the conflict warning knows them all.
    bool of1990 = codes[i] != "QC" && codes[i] != "NL" && codes[i] != "NU";
    // find() matches at any offset, so this also fails if a U.S. code turns up anywhere in the
    // packed text, even across two neighbouring codes.
    EXPECT_EQ(PackedCanadianCodes.find(codes[i]) != std::string_view::npos, canadian && of1990)
        << codes[i];
    // Both postal codes are padded to the 9-character field. Each state code must conflict with
    // exactly one of the two, the one from the other country.
    EXPECT_EQ(statePostalConflict("K1A0B1   ", codes[i]), !canadian) << codes[i];
    EXPECT_EQ(statePostalConflict("12345    ", codes[i]), canadian) << codes[i];
  }
}

// The answer is put in capitals before the lookup and must then equal a whole code. "CL" is
// refused here although statePostalConflict treats it as Canadian, and "c " is refused because its
// space is not trimmed.
TEST(StateCodes, Check) {
  struct Case {
    std::string answer;
    bool accepted;
    std::string stored;
  };
  const Case cases[] = {
      {"ca", true, "CA"},  {"Pq", true, "PQ"},  {"pw", true, "PW"},    {"C", false, "C"},
      {"qc", true, "QC"},  {"NL", true, "NL"},  {"nu", true, "NU"},    {"ae", true, "AE"},
      {"XX", false, "XX"}, {"CL", false, "CL"}, {"CAL", false, "CAL"}, {"  ", false, "  "},
      {"", false, ""},     {"c ", false, "C "},
  };
  for (const Case& c : cases) {
    Verdict r = checkStateCode(c.answer);
    EXPECT_EQ(r.accepted(), c.accepted) << c.answer;
    // The value is compared for refused answers too: they come back in capitals, so "c " gives "C
    // ".
    EXPECT_EQ(r.value, c.stored) << c.answer;
  }
}

// The form is judged before the country: "123456" with ON is malformed, not of the wrong country.
// A well-formed code must then fit the state, and a blank state fits neither kind, so "12345" with
// "" is refused.
TEST(PostalCode, Check) {
  struct Case {
    std::string answer;
    std::string state;
    // A code of good form is returned joined and in capitals even when its country is wrong:
    // "12345-6789" with ON gives "123456789". A malformed one loses its outer spaces but keeps
    // what is inside, as "K1A  0B1" does.
    std::string stored;
    Refusal refusal;
  };
  constexpr Refusal ok = Refusal::none;
  constexpr Refusal malformed = Refusal::malformed;
  constexpr Refusal wrongType = Refusal::wrongCountryForState;
  // A separator counts just at the break between the halves, after the third character of a
  // Canadian code or the fifth digit of a ZIP. "K1A 0B1" therefore becomes K1A0B1, while "K1 A0B1"
  // keeps its space and is malformed.
  const Case cases[] = {
      {"12345", "CA", "12345", ok},
      {"123456789", "PW", "123456789", ok},
      {"k1a0b1", "ON", "K1A0B1", ok},
      {"M5H1A1", "YT", "M5H1A1", ok},
      {"12345", "ON", "12345", wrongType},
      {"123456789", "PQ", "123456789", wrongType},
      {"k1a0b1", "  ", "K1A0B1", wrongType},
      {"K1A0B1", "NY", "K1A0B1", wrongType},
      {"12345", "", "12345", wrongType},
      {"1234567", "NY", "1234567", malformed},
      {"12345678", "NY", "12345678", malformed},
      {"1234 ", "NY", "1234", malformed},
      {"1234A", "NY", "1234A", malformed},
      {"K1A 0B", "ON", "K1A 0B", malformed},
      {"1A2B3C", "ON", "1A2B3C", malformed},
      {"123456", "ON", "123456", malformed},
      {"KKA0B1", "ON", "KKA0B1", malformed},
      {"", "NY", "", malformed},
      // Written as people write them: one space or dash between the halves.
      {"K1A 0B1", "ON", "K1A0B1", ok},
      {"K1A-0B1", "QC", "K1A0B1", ok},
      {"k1a0b1", "NU", "K1A0B1", ok},
      {" h2x 3k4 ", "QC", "H2X3K4", ok},
      {"12345-6789", "NY", "123456789", ok},
      {"12345 6789", "AE", "123456789", ok},
      {"12345-6789", "ON", "123456789", wrongType},
      {"K1A 0B1", "AP", "K1A0B1", wrongType},
      {"K1A  0B1", "ON", "K1A  0B1", malformed},
      {"K1 A0B1", "ON", "K1 A0B1", malformed},
      {"K1A0-B1", "ON", "K1A0-B1", malformed},
      {"1234-56789", "NY", "1234-56789", malformed},
      {"12345-", "NY", "12345-", malformed},
      {"123-45", "NY", "123-45", malformed},
      {"12345--6789", "NY", "12345--6789", malformed},
  };
  for (const Case& c : cases) {
    Verdict r = checkPostalCode(c.answer, c.state);
    EXPECT_EQ(r.refusal, c.refusal) << c.answer << " " << c.state;
    EXPECT_EQ(r.value, c.stored) << c.answer;
    // The form alone refuses only what is malformed.
    EXPECT_EQ(checkPostalCodeForm(c.answer).accepted(), c.refusal != malformed) << c.answer;
  }
}

// Every rule's verdict on its answers: the value it stores, or why it refuses.
TEST(RecordRules, Verdicts) {
  struct Case {
    const char* rule;
    // std::function lets plain functions such as checkStateCode share the table with the lambdas
    // from postalIn, which carry a state with them.
    std::function<Verdict(std::string_view)> check;
    std::string answer;
    // Filled in for refused answers too, since the verdict still hands back a text: the bare
    // digits for a wrong length ("55-12" gives "5512"), the answer as typed for notDigits
    // ("555-CALL").
    std::string value;
    Refusal refusal;
  };
  // Turns the two-argument postal check into a one-argument rule for a fixed state. The inner
  // lambda must capture state by copy, because the parameter is gone once postalIn returns.
  auto postalIn = [](std::string state) {
    return [state](std::string_view answer) { return checkPostalCode(answer, state); };
  };
  // A leading 1 is dropped from a telephone number of 11 digits, so "1-212-555-7890" is stored as
  // 2125557890. "1555-1234" has 8 digits and keeps its 1, and "2-212-555-7890" stays at 11; both
  // have the wrong length. A plus sign is accepted in front of the number but not inside or after
  // it. Area codes get no such treatment: "1805" stays at four digits and is refused.
  const Case cases[] = {
      {"state", checkStateCode, "ny", "NY", Refusal::none},
      {"state", checkStateCode, "yt", "YT", Refusal::none},
      {"state", checkStateCode, "N", "N", Refusal::unknownState},
      {"state", checkStateCode, "QC", "QC", Refusal::none},
      {"state", checkStateCode, "PQ", "PQ", Refusal::none},
      {"state", checkStateCode, "QU", "QU", Refusal::unknownState},
      {"postal code", postalIn("NY"), "123456789", "123456789", Refusal::none},
      {"postal code", postalIn("BC"), "v6b4y8", "V6B4Y8", Refusal::none},
      {"postal code", postalIn("BC"), "12345", "12345", Refusal::wrongCountryForState},
      {"postal code", postalIn("BC"), "V6B 4Y8", "V6B4Y8", Refusal::none},
      {"postal code", checkPostalCodeForm, "v6b4y8", "V6B4Y8", Refusal::none},
      {"postal code", checkPostalCodeForm, "12-45", "12-45", Refusal::malformed},
      {"telephone", checkTelephone, "5551234", "5551234", Refusal::none},
      {"telephone", checkTelephone, "8055551212", "8055551212", Refusal::none},
      {"telephone", checkTelephone, "   5551234", "5551234", Refusal::none},
      // Written as people write them.
      {"telephone", checkTelephone, "(212) 555-7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "212-555-7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "212.555.7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "212/555-7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "+1 212 555 7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "+1 (212) 555-7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, " +12125557890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "1-212-555-7890", "2125557890", Refusal::none},
      {"telephone", checkTelephone, "555-1234", "5551234", Refusal::none},
      {"telephone", checkTelephone, "555 1234", "5551234", Refusal::none},
      {"telephone", checkTelephone, "212 555789", "212555789", Refusal::wrongLength},
      {"telephone", checkTelephone, "55-12", "5512", Refusal::wrongLength},
      {"telephone", checkTelephone, "2-212-555-7890", "22125557890", Refusal::wrongLength},
      {"telephone", checkTelephone, "+44 20 7946 0958", "442079460958", Refusal::wrongLength},
      {"telephone", checkTelephone, "1555-1234", "15551234", Refusal::wrongLength},
      {"telephone", checkTelephone, "555-1234+", "555-1234+", Refusal::notDigits},
      {"telephone", checkTelephone, "555+1234", "555+1234", Refusal::notDigits},
      {"telephone", checkTelephone, "++5551234", "++5551234", Refusal::notDigits},
      {"telephone", checkTelephone, "555-CALL", "555-CALL", Refusal::notDigits},
      {"telephone", checkTelephone, "555123", "555123", Refusal::wrongLength},
      {"telephone", checkTelephone, "55512345", "55512345", Refusal::wrongLength},
      {"telephone", checkTelephone, "80555512120", "80555512120", Refusal::wrongLength},
      {"telephone", checkTelephone, "", "", Refusal::wrongLength},
      {"area code", checkAreaCode, "805", "805", Refusal::none},
      {"area code", checkAreaCode, "(805)", "805", Refusal::none},
      {"area code", checkAreaCode, "2 1", "21", Refusal::wrongLength},
      {"area code", checkAreaCode, "1805", "1805", Refusal::wrongLength},
      {"area code", checkAreaCode, "80", "80", Refusal::wrongLength},
      {"area code", checkAreaCode, "8055", "8055", Refusal::wrongLength},
      {"area code", checkAreaCode, "8O5", "8O5", Refusal::notDigits},
      {"personal name", checkPersonalName, "DR. JOHN A. SMITH JR.", "SMITH!JOHN!A.!JR.!DR.",
       Refusal::none},
      {"personal name", checkPersonalName, "JOHN SMITH, PHD", "SMITH!JOHN!!, PHD!", Refusal::none},
      {"personal name", checkPersonalName, "DR. SMITH", "DR. SMITH", Refusal::namesRunTogether},
      {"personal name", checkPersonalName, "SMITH", "SMITH", Refusal::namesRunTogether},
  };
  for (const Case& c : cases) {
    Verdict v = c.check(c.answer);
    EXPECT_EQ(v.refusal, c.refusal) << c.rule << " \"" << c.answer << '"';
    EXPECT_EQ(v.value, c.value) << c.rule << " \"" << c.answer << '"';
    // accepted() has to agree with the refusal, as callers may test either one.
    EXPECT_EQ(v.accepted(), c.refusal == Refusal::none) << c.rule << " \"" << c.answer << '"';
  }
}

// A stored field is judged as it stands, without the clean-up typed numbers get. "(212)55578" is
// refused for its parentheses, and "212 555789" for its inner space, where checkTelephone would
// drop the space and report the length.
TEST(StoredTelephone, SpacesInsideAndOtherCharacters) {
  // Leading spaces are padding, and a blank or empty field passes as no number. With both faults
  // present the character wins: "212 55-789" gives notDigits, not spacesInside.
  const std::pair<std::string_view, Refusal> cases[] = {
      {"2125557890", Refusal::none},         {"   5551234", Refusal::none},
      {"          ", Refusal::none},         {"", Refusal::none},
      {"212 555789", Refusal::spacesInside}, {"  555 1234", Refusal::spacesInside},
      {"212555-789", Refusal::notDigits},    {"(212)55578", Refusal::notDigits},
      {"212 55-789", Refusal::notDigits},
  };
  for (const auto& [field, fault] : cases) EXPECT_EQ(checkStoredTelephone(field), fault) << field;
}

// The rule is not symmetric for a blank state: a Canadian postal code conflicts with it, a ZIP
// does not. An empty postal code conflicts with nothing here, so an unfilled field raises no
// warning. checkPostalCode is stricter and refuses a ZIP with a blank state.
TEST(StatePostalConflict, DifferentCountries) {
  struct Case {
    std::string postalCode;  // the 9-character field
    std::string state;
    bool conflict;
  };
  // The codes newer than the packed list are covered in both directions: QC conflicts with 12345
  // but not with H2X3K4, and NU accepts X0A0H0. AE counts as U.S., so K1A0B1 conflicts with it and
  // 09012 does not.
  const Case cases[] = {
      {"12345    ", "ON", true},  {"K1A0B1   ", "NY", true},  {"K1A0B1   ", "  ", true},
      {"12345    ", "CL", true},  // CL is a pair of the packed list
      {"         ", "ON", false}, {"", "ON", false},          {"K1A0B1   ", "ON", false},
      {"12345    ", "NY", false}, {"123456789", "  ", false}, {"12345    ", "QC", true},
      {"H2X3K4   ", "QC", false}, {"X0A0H0   ", "NU", false}, {"K1A0B1   ", "AE", true},
      {"09012    ", "AE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statePostalConflict(c.postalCode, c.state), c.conflict)
        << '"' << c.postalCode << "\" " << c.state;
  }
}

}  // namespace
}  // namespace pelidor::record
