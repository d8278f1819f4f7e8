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

TEST(CleanInput, Cases) {
  struct Case {
    std::string answer;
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
    EXPECT_EQ(cleanInput(c.answer, c.nameField), c.cleaned)
        << '"' << c.answer << "\" name=" << c.nameField;
  }
}

TEST(StateCodes, TablesInOrder) {
  // Written out as the lists give them, to catch a code lost or misspelt in the program.
  const std::string us =
      "AK AL AR AZ CA CO CT DC DE FL GA HI IA ID IL IN KS KY LA MA MD ME MI MN MO MS MT NC ND NE "
      "NH NJ NM NV NY OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY AS GU PR VI FM MH MP PW";
  const std::string canada = "AB BC LB MB NB NF NS NT ON PE PQ SK YT";
  std::vector<std::string> codes;
  std::istringstream words(us + " " + canada);
  for (std::string code; words >> code;) codes.push_back(code);
  ASSERT_EQ(codes.size(), StateCodes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(StateCodes[i], codes[i]) << i;
    bool canadian = i >= static_cast<std::size_t>(kUsStateCount);
    EXPECT_EQ(isCanadianCode(codes[i]), canadian) << codes[i];
    EXPECT_EQ(isUsStateCode(codes[i]), !canadian) << codes[i];
    EXPECT_EQ(PackedCanadianCodes.find(codes[i]) != std::string_view::npos, canadian) << codes[i];
  }
}

TEST(StateCodes, Check) {
  struct Case {
    std::string answer;
    bool accepted;
    std::string stored;
  };
  const Case cases[] = {
      {"ca", true, "CA"},  {"Pq", true, "PQ"},  {"pw", true, "PW"},    {"C", false, "C"},
      {"XX", false, "XX"}, {"CL", false, "CL"}, {"CAL", false, "CAL"}, {"  ", false, "  "},
      {"", false, ""},     {"c ", false, "C "},
  };
  for (const Case& c : cases) {
    Verdict r = checkStateCode(c.answer);
    EXPECT_EQ(r.accepted(), c.accepted) << c.answer;
    EXPECT_EQ(r.value, c.stored) << c.answer;
  }
}

TEST(PostalCode, Check) {
  struct Case {
    std::string answer;
    std::string state;
    std::string stored;
    Refusal refusal;
  };
  constexpr Refusal ok = Refusal::none;
  constexpr Refusal malformed = Refusal::malformed;
  constexpr Refusal wrongType = Refusal::wrongCountryForState;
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
      {"1234 ", "NY", "1234 ", malformed},
      {"1234A", "NY", "1234A", malformed},
      {"K1A 0B", "ON", "K1A 0B", malformed},
      {"1A2B3C", "ON", "1A2B3C", malformed},
      {"123456", "ON", "123456", malformed},
      {"KKA0B1", "ON", "KKA0B1", malformed},
      {"", "NY", "", malformed},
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
    std::function<Verdict(std::string_view)> check;
    std::string answer;
    std::string value;
    Refusal refusal;
  };
  auto postalIn = [](std::string state) {
    return [state](std::string_view answer) { return checkPostalCode(answer, state); };
  };
  const Case cases[] = {
      {"state", checkStateCode, "ny", "NY", Refusal::none},
      {"state", checkStateCode, "yt", "YT", Refusal::none},
      {"state", checkStateCode, "N", "N", Refusal::unknownState},
      {"state", checkStateCode, "QC", "QC", Refusal::unknownState},
      {"postal code", postalIn("NY"), "123456789", "123456789", Refusal::none},
      {"postal code", postalIn("BC"), "v6b4y8", "V6B4Y8", Refusal::none},
      {"postal code", postalIn("BC"), "12345", "12345", Refusal::wrongCountryForState},
      {"postal code", postalIn("NY"), "V6B 4Y8", "V6B 4Y8", Refusal::malformed},
      {"postal code", checkPostalCodeForm, "v6b4y8", "V6B4Y8", Refusal::none},
      {"postal code", checkPostalCodeForm, "12-45", "12-45", Refusal::malformed},
      {"telephone", checkTelephone, "5551234", "5551234", Refusal::none},
      {"telephone", checkTelephone, "8055551212", "8055551212", Refusal::none},
      {"telephone", checkTelephone, "   5551234", "   5551234", Refusal::none},
      {"telephone", checkTelephone, "555123", "555123", Refusal::wrongLength},
      {"telephone", checkTelephone, "55512345", "55512345", Refusal::wrongLength},
      {"telephone", checkTelephone, "80555512120", "80555512120", Refusal::wrongLength},
      {"telephone", checkTelephone, "555-1234", "555-1234", Refusal::notDigits},
      {"telephone", checkTelephone, "", "", Refusal::wrongLength},
      {"area code", checkAreaCode, "805", "805", Refusal::none},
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
    EXPECT_EQ(v.accepted(), c.refusal == Refusal::none) << c.rule << " \"" << c.answer << '"';
  }
}

TEST(StatePostalConflict, DifferentCountries) {
  struct Case {
    std::string postalCode;  // the 9-character field
    std::string state;
    bool conflict;
  };
  const Case cases[] = {
      {"12345    ", "ON", true},  {"K1A0B1   ", "NY", true},  {"K1A0B1   ", "  ", true},
      {"12345    ", "CL", true},  // CL is a pair of the packed list
      {"         ", "ON", false}, {"", "ON", false},          {"K1A0B1   ", "ON", false},
      {"12345    ", "NY", false}, {"123456789", "  ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statePostalConflict(c.postalCode, c.state), c.conflict)
        << '"' << c.postalCode << "\" " << c.state;
  }
}

}  // namespace
}  // namespace pelidor::record
