// SPDX-License-Identifier: GPL-3.0-or-later
// The table of help pages: every place has a page that fits the help screen, and the field
// pages tell the forms and the verdicts of the record rules themselves.
#include "help/help_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "present/record_format.h"
#include "record/field_forms.h"
#include "record/layout.h"
#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "support/pld_fixture.h"

namespace pelidor::help {
namespace {

using shell::HelpTopic;

// Gives the first line that begins with start, as a copy, so the result outlives a page passed as
// a temporary. With no such line it gives a sentence naming what was sought, so the check in the
// calling test fails with a readable message.
std::string lineWith(const shell::HelpPage& page, std::string_view start) {
  for (const std::string& line : page.lines) {
    if (line.starts_with(start)) return line;
  }
  return "(no line starting " + std::string(start) + ")";
}

TEST(HelpTexts, EveryPlaceHasAPageThatFits) {
  // Walks the topics by their integer values, so it relies on title and manageConfirm standing at
  // the two ends of HelpTopic with no gaps between them. A topic placed outside that range is not
  // checked until these bounds move with it.
  for (int t = static_cast<int>(HelpTopic::title); t <= static_cast<int>(HelpTopic::manageConfirm);
       ++t) {
    shell::HelpPage page = helpPage(static_cast<HelpTopic>(t));
    SCOPED_TRACE("topic " + std::to_string(t) + " " + page.title);
    EXPECT_FALSE(page.title.empty());
    EXPECT_LE(page.title.size(), 40u);
    EXPECT_FALSE(page.lines.empty());
    EXPECT_LE(page.lines.size(), static_cast<std::size_t>(shell::kHelpLines));
    // The width is counted in bytes, so a character that takes two bytes in UTF-8 uses up two of
    // the 78.
    for (const std::string& line : page.lines) EXPECT_LE(line.size(), 78u) << line;
  }
}

TEST(HelpTexts, FieldPagesSayTheRulesForm) {
  // formState and defaultState are both tied to FormField::state, so the two pages must quote the
  // same form and a change to it has to reach both.
  const std::pair<HelpTopic, record::FormField> fields[] = {
      {HelpTopic::formState, record::FormField::state},
      {HelpTopic::defaultState, record::FormField::state},
      {HelpTopic::formPostalCode, record::FormField::postalCode},
      {HelpTopic::formTelephone, record::FormField::telephone},
      {HelpTopic::defaultAreaCode, record::FormField::areaCode},
  };
  for (const auto& [topic, field] : fields) {
    // The expected text is built from fieldForm at run time, so a reworded rule fails here unless
    // the page follows. Comparing the whole line also catches words left over after the form.
    EXPECT_EQ(lineWith(helpPage(topic), "TAKES"),
              "TAKES  " + std::string(record::fieldForm(field)));
  }
}

// Each example is shown with the verdict its rule gives, checked against the rule and against
// the text written out here, so a rule that changes its verdict shows up too.
TEST(HelpTexts, ExamplesCarryTheRulesVerdicts) {
  const struct {
    HelpTopic topic;
    std::string_view typed;
    record::Verdict verdict;
    std::string_view told;  // what the page says of it
  } cases[] = {
      {HelpTopic::formTelephone, "5557890", record::checkTelephone("5557890"),
       "TAKEN, STORED AS 5557890"},
      {HelpTopic::formTelephone, "55512", record::checkTelephone("55512"),
       "REFUSED: WRONG NUMBER OF DIGITS"},
      {HelpTopic::formTelephone, "(212) 555-7890", record::checkTelephone("(212) 555-7890"),
       "TAKEN, STORED AS 2125557890"},
      {HelpTopic::formState, "XX", record::checkStateCode("XX"),
       "REFUSED: NOT A STATE OR PROVINCE CODE"},
      {HelpTopic::formState, "qc", record::checkStateCode("qc"), "TAKEN, STORED AS QC"},
      {HelpTopic::formPostalCode, "12345 ", record::checkPostalCode("12345", "NY"),
       "TAKEN, STORED AS 12345"},
      {HelpTopic::formPostalCode, "A1A 1A1", record::checkPostalCode("A1A 1A1", "ON"),
       "TAKEN, STORED AS A1A1A1"},
  };
  for (const auto& c : cases) {
    // The two blanks are the page's indent before an example. The match is by prefix, which is why
    // the "12345 " case ends in a blank: without it the text would also fit the line for
    // 12345-6789.
    std::string line = lineWith(helpPage(c.topic), "  " + std::string(c.typed));
    SCOPED_TRACE(line);
    if (c.verdict.accepted()) {
      // For "qc" the rule gives the value QC, so the line must hold TAKEN, STORED AS QC. This
      // search alone would accept a longer value that begins the same way; the ends_with below
      // rules that out.
      EXPECT_NE(line.find("TAKEN, STORED AS " + c.verdict.value), std::string::npos);
    } else {
      // The verdict settles only that the answer is refused; the reason shown after it is held by
      // told.
      EXPECT_NE(line.find("REFUSED: "), std::string::npos);
    }
    EXPECT_TRUE(line.ends_with(c.told)) << c.told;
  }
  // Fixed points of the rules, whatever else they take.
  EXPECT_EQ(lineWith(helpPage(HelpTopic::formPostalCode), "  12345-6789"),
            "  12345-6789                TAKEN, STORED AS 123456789");
  // Comparing the whole line also fixes the run of blanks before the verdict, so moving the
  // verdict column means changing this text and the one above.
  EXPECT_EQ(lineWith(helpPage(HelpTopic::formTelephone), "  +1 212 555 7890"),
            "  +1 212 555 7890           TAKEN, STORED AS 2125557890");
  // The blank after 55512 keeps the prefix from fitting a longer number that starts with the same
  // digits.
  EXPECT_NE(lineWith(helpPage(HelpTopic::formTelephone), "  55512 ").find("REFUSED"),
            std::string::npos);
  EXPECT_NE(lineWith(helpPage(HelpTopic::formState), "  XX ").find("REFUSED"), std::string::npos);
  EXPECT_NE(lineWith(helpPage(HelpTopic::formName), "  MADONNA").find("NAMES RUN TOGETHER"),
            std::string::npos);
  EXPECT_NE(lineWith(helpPage(HelpTopic::formName), "  Mary Van*Buren").find("LAST NAME Van Buren"),
            std::string::npos);
}

// Joins a page into one string with a line break after each line, the last included. A phrase can
// then be sought across a wrap, and a text followed by a break matches only at the end of a line.
std::string pageText(HelpTopic topic) {
  std::string all;
  // The loop's hidden reference to the lines member keeps the whole page alive if helpPage returns
  // it by value.
  for (const std::string& line : helpPage(topic).lines) all += line + "\n";
  return all;
}

// What a page says of its keys and of Enter on an empty answer is what the question does.
TEST(HelpTexts, PagesSayWhatTheQuestionDoes) {
  const struct {
    HelpTopic topic;
    std::string_view says;
    std::string_view never;  // empty: nothing to rule out
  } cases[] = {
      {HelpTopic::mainMenu, "F1 THIS HELP", "ESC"},
      {HelpTopic::defaultState, "ENTER ON A BLANK FIELD LEAVES IT BLANK",
       "DEFAULT STATE/PROVINCE,"},
      {HelpTopic::formState, "ENTER ON AN EMPTY FIELD TAKES THE DEFAULT, SHOWN IN YELLOW",
       "LEAVES IT BLANK"},
      {HelpTopic::formState, "ENTER KEEPS AN\n       UNTOUCHED FIELD, TYPING REPLACES IT",
       "LEAVES IT BLANK"},
      {HelpTopic::formStreet, "LEFT/RIGHT/END/BACKSPACE EDIT IT", ""},
      {HelpTopic::formName, "CTRL+A, END TAKE IT TO THE START, END", "HOME AND END"},
      {HelpTopic::formCity, "HOME, AND AFTER THE LAST FIELD THE FORM\n       GOES BACK TO THE NAME",
       "HOME GOES BACK"},
      {HelpTopic::defaultCity, "HOME AND END TO ITS START AND END", "CTRL+A"},
      {HelpTopic::recordNumber, "TO THE FOOTER, WHERE ENTER RETURNS TO THE MAIN MENU",
       "ALONE RETURNS"},
      {HelpTopic::printIdCodes, "ESC OR SPACE PRINTS NOTHING", "ESC LEAVES"},
      {HelpTopic::printerType, "ESC OR SPACE PRINTS NOTHING", "ESC LEAVES"},
      {HelpTopic::labelsAcross, "SPACE OR 0 PRINTS NOTHING", "ESC"},
      {HelpTopic::labelLength, "ESC OR SPACE PRINTS NOTHING", "ESC LEAVES"},
      {HelpTopic::searchKey, "LAST NAME FIRST", "READING ORDER"},
      // The first question of each main-menu option tells the option as well.
      {HelpTopic::defaultCity, "ADD RECORDS ASKS FIRST FOR THE DEFAULT DATA", "ESC STOPS"},
      {HelpTopic::recordNumber, "CHANGE RECORDS: THE FORM SHOWS THE RECORD", "Y DELETES IT"},
      {HelpTopic::recordNumber, "Y AT DELETE ABOVE RECORD? AND\nY AGAIN AT CONTINUE? DELETE IT",
       "Y DELETES IT"},
      {HelpTopic::sortOrder, "THE FILE IS MARKED UNSORTED", "AS IT WAS"},
      {HelpTopic::searchMode, "SHOWN A PAGE AT A TIME", "READING ORDER"},
      {HelpTopic::recordRange, "DISPLAY RECORDS SHOWS THE RANGE", ""},
      {HelpTopic::recordRange, "PRINT MAILING LABELS AS LABELS", ""},
      {HelpTopic::fileName, "SELECT FILES CHOOSES THE DATA FILE", "NEVER CHANGED"},
      {HelpTopic::manageOption, "DONE OR NOT, NO FILE IS\nSELECTED", "NEVER CHANGED"},
  };
  for (const auto& c : cases) {
    // Phrases that span a wrap carry the break and the indent of the next line, as in "ENTER KEEPS
    // AN\n       UNTOUCHED FIELD". Rewrapping a page therefore means changing its phrases here,
    // even when the words stay the same.
    std::string text = pageText(c.topic);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find(c.says), std::string::npos) << c.says;
    // An empty text is found at position 0 of any string, so without this guard such a case would
    // fail.
    if (!c.never.empty()) {
      EXPECT_EQ(text.find(c.never), std::string::npos) << c.never;
    }
  }
}

// The search key page shows a name as the name search reads it: the name line of the lists.
TEST(HelpTexts, TheSearchKeyPageShowsTheNameLine) {
  record::Verdict stored = record::checkPersonalName("DR. JOHN A. SMITH");
  // The test stops here if the name is refused, since the steps below build a record from the
  // stored value.
  ASSERT_TRUE(stored.accepted());
  testing::FixtureEntry entry;
  entry.name = stored.value;
  std::string bytes = testing::entryBytes(entry);
  record::Record record{};
  // Copies exactly one record's length, so entryBytes has to supply at least that many bytes.
  std::copy_n(bytes.begin(), record.size(), record.begin());
  std::string nameLine = present::formatNameLine(record);
  // Cuts the padding after the name. If the line were all blanks, find_last_not_of would give
  // npos, npos + 1 would wrap to 0, and the whole line would be erased.
  nameLine.erase(nameLine.find_last_not_of(' ') + 1);
  EXPECT_EQ(nameLine, "SMITH, JOHN A. DR.");
  // The added line break requires the name to stand at the end of its line on the page, with
  // nothing after it.
  EXPECT_NE(pageText(HelpTopic::searchKey).find(nameLine + "\n"), std::string::npos);
}

TEST(HelpTexts, TheNameFieldTellsItsKeys) {
  shell::HelpPage page = helpPage(HelpTopic::formName);
  std::string all;
  for (const std::string& line : page.lines) all += line + "\n";
  // The blanks around the asterisk matter: one inside an example such as Van*Buren does not count
  // as the page telling of that key.
  for (std::string_view word : {"B OR P", "HOME", "ESC", "BACKSPACE", "ENTER", " * "}) {
    EXPECT_NE(all.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace pelidor::help
