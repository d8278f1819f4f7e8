// The text clean-up, the state/province and postal code checks and their messages.
#include "entry/validation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "shell/screen.h"
#include "support/test_program.h"

namespace pelidor::entry {
namespace {

using testing::TestProgram;

// cleanInput works on plain strings, so no test program is needed. The cases combine its rules:
// runs of blanks, commas or periods shrink to one, a blank before punctuation moves behind it, and
// leading punctuation and trailing commas go. Letter case is left alone.
TEST(CleanInput, Cases) {
  struct Case {
    std::string answer;
    // In this table the flag matters for answers made only of blanks: three spaces stay three
    // spaces in an ordinary field but become empty in the name field.
    bool nameField;
    std::string cleaned;
  };
  // A comma directly before a period changes places with it, which explains two results: "A,.B"
  // becomes "A.,B", and in "MY  LIST,." the comma ends up last and is dropped, leaving "MY LIST.".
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
    // The quotes around the answer make leading and trailing blanks visible when a case fails.
    EXPECT_EQ(cleanInput(c.answer, c.nameField), c.cleaned)
        << '"' << c.answer << "\" name=" << c.nameField;
  }
}

// The order of StateCodes matters as well as its contents, because the position alone tells the
// countries apart: the first kUsStateCount entries are US codes and the rest Canadian. With the 59
// US codes written here, AB at index 59 is the first Canadian one.
TEST(StateCodes, TablesInOrder) {
  // Written out as the lists give them, to catch a code lost or misspelt in the program.
  const std::string us =
      "AK AL AR AZ CA CO CT DC DE FL GA HI IA ID IL IN KS KY LA MA MD ME MI MN MO MS MT NC ND NE "
      "NH NJ NM NV NY OH OK OR PA RI SC SD TN TX UT VT VA WA WV WI WY AS GU PR VI FM MH MP PW";
  const std::string canada = "AB BC LB MB NB NF NS NT ON PE PQ SK YT";
  std::vector<std::string> codes;
  // The blank between the lists keeps PW and AB from being read as one word.
  std::istringstream words(us + " " + canada);
  for (std::string code; words >> code;) codes.push_back(code);
  // This has to be an ASSERT: the loop indexes StateCodes by the length of the written list, so it
  // must not run when the sizes differ.
  ASSERT_EQ(codes.size(), StateCodes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(StateCodes[i], codes[i]) << i;
    bool canadian = i >= static_cast<std::size_t>(kUsStateCount);
    EXPECT_EQ(isCanadianCode(codes[i]), canadian) << codes[i];
    EXPECT_EQ(isUsStateCode(codes[i]), !canadian) << codes[i];
    // A search in a packed string can also match the end of one code and the start of the next, so
    // this checks too that no US code turns up by such an overlap.
    EXPECT_EQ(PackedCanadianCodes.find(codes[i]) != std::string_view::npos, canadian) << codes[i];
  }
}

// The answer comes back in upper case even when it is refused, as "c " does as "C ". CL is refused
// here because it is not a whole code, although the conflict warning takes it for Canadian.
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
    CheckResult r = checkStateCode(c.answer);
    EXPECT_EQ(r.accepted, c.accepted) << c.answer;
    EXPECT_EQ(r.answer, c.stored) << c.answer;
  }
}

TEST(PostalCode, Check) {
  struct Case {
    std::string answer;
    std::string state;
    bool accepted;
    std::string stored;
    // The message belongs to a well-formed code that does not suit the state. An answer of the
    // wrong form, such as "1234567" for NY, is refused without it.
    bool wrongType;  // the wrong-type message on row 22
  };
  // Accepted forms are 5 or 9 digits with a US code, or letter-digit pairs such as K1A0B1 with a
  // Canadian one. A blank or empty state suits neither form, so "12345" with no state is a wrong
  // type, unlike in the conflict warning, which lets digits with a blank state pass.
  const Case cases[] = {
      {"12345", "CA", true, "12345", false},        {"123456789", "PW", true, "123456789", false},
      {"k1a0b1", "ON", true, "K1A0B1", false},      {"M5H1A1", "YT", true, "M5H1A1", false},
      {"12345", "ON", false, "12345", true},        {"123456789", "PQ", false, "123456789", true},
      {"k1a0b1", "  ", false, "K1A0B1", true},      {"K1A0B1", "NY", false, "K1A0B1", true},
      {"12345", "", false, "12345", true},          {"1234567", "NY", false, "1234567", false},
      {"12345678", "NY", false, "12345678", false}, {"1234 ", "NY", false, "1234 ", false},
      {"1234A", "NY", false, "1234A", false},       {"K1A 0B", "ON", false, "K1A 0B", false},
      {"1A2B3C", "ON", false, "1A2B3C", false},     {"123456", "ON", false, "123456", false},
      {"KKA0B1", "ON", false, "KKA0B1", false},     {"", "NY", false, "", false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    CheckResult r;
    // The result is captured by reference because the check needs the running program, while the
    // expectations are evaluated after the run has ended.
    t.run([&](shell::Program& p) { r = checkPostalCode(p, c.answer, c.state); });
    EXPECT_EQ(r.accepted, c.accepted) << c.answer << " " << c.state;
    EXPECT_EQ(r.answer, c.stored) << c.answer;
    if (c.wrongType) {
      EXPECT_EQ(t.row(22), std::string(18, ' ') + "WRONG POSTAL CODE TYPE FOR STATE/PROVINCE")
          << c.answer;
      // Column 19 is the first character of the message, after its 18 leading spaces.
      EXPECT_EQ(t.fg(22, 19), t.program().colours.alert);
    } else {
      EXPECT_EQ(t.row(22), "") << c.answer;
    }
    // The check stays silent even when it prints its message, unlike warnStatePostalConflict,
    // which beeps.
    EXPECT_EQ(t.terminal().beeps, 0);
  }
}

TEST(PostalCode, ConflictWarning) {
  struct Case {
    std::string postalCode;  // the 9-character field
    std::string state;
    bool warned;
  };
  const Case cases[] = {
      {"12345    ", "ON", true},  {"K1A0B1   ", "NY", true},
      {"K1A0B1   ", "  ", true},  {"12345    ", "CL", true},  // CL is a pair of the packed list
      {"         ", "ON", false}, {"K1A0B1   ", "ON", false},
      {"12345    ", "NY", false}, {"123456789", "  ", false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.run([&](shell::Program& p) {
      shell::locate(p, 21, 1);
      shell::printText(p, "OLD WARNING", shell::newline);
      warnStatePostalConflict(p, c.postalCode, c.state);
    });
    if (c.warned) {
      EXPECT_TRUE(t.shows(21, 20, "STATE/PROVINCE AND POSTAL CODE TYPE CONFLICT"))
          << c.postalCode << c.state;
      EXPECT_EQ(t.fg(21, 20), t.program().colours.alert);
      EXPECT_EQ(t.terminal().beeps, 1);
    } else {
      // An empty row, not just a missing warning, is required: the old text printed above must be
      // gone even when there is no conflict.
      EXPECT_EQ(t.row(21), "") << c.postalCode << c.state;
      EXPECT_EQ(t.terminal().beeps, 0);
    }
  }
}

TEST(InvalidData, MessageAndBeep) {
  TestProgram t;
  t.run([](shell::Program& p) { showInvalidData(p); });
  EXPECT_TRUE(t.shows(21, 30, "INVALID DATA ENTERED"));
  EXPECT_EQ(t.fg(21, 30), t.program().colours.alert);
  EXPECT_EQ(t.terminal().beeps, 1);
}

}  // namespace
}  // namespace pelidor::entry
