// SPDX-License-Identifier: GPL-3.0-or-later
// The record entry form: name modes, defaults, refused answers, change mode, Home and the
// sort-key test, checked on the screen and in the record buffer.
#include "entry/entry_form.h"

#include "entry/change_delete.h"

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

namespace pelidor::entry {
namespace {

using pelidor::testing::bytesOf;
using pelidor::testing::recordOf;

using platform::keys::kEsc;
using platform::keys::kHome;
using record::Field;
using record::Record;
using testing::FixtureEntry;
using testing::TestProgram;
namespace fields = record::fields;

// Each '\r' is one Enter. The form asks eight fields in a fixed order (name, organization, street,
// city, state, postal code, telephone, ID code), so enter(8) walks the whole form and enter(7)
// finishes it after the name. enter(0) gives an empty string; n must not be negative, since the
// cast would turn it into a huge length.
std::string enter(int n) {
  return std::string(static_cast<std::size_t>(n), '\r');
}

// A stored personal record, for the change-mode cases.
const FixtureEntry kStored{'P',          "SMITH!JOHN!A.!JR.!DR.",
                           "ACME TOOLS", "12 MAIN ST",
                           "FRESNO",     "CA",
                           "93721",      "5595551234",
                           "K7",         "ABCDEFGH"};

// One run of the form over a record buffer that starts as 128 "#".
struct FormRun {
  TestProgram t;
  EntryForm form;
  // The fill is a character no answer here contains, so a field that still reads "#" was not
  // written by the form.
  Record record = recordOf(std::string(128, '#'));
  // Empty until the form returns. A test for "still waiting on a field" is therefore a test that
  // this has no value.
  std::optional<EntryOutcome> outcome;

  // Runs the form until it returns or the keys run out (it then waits on a field).
  void run(const std::string& keys, bool changeMode = false) {
    // The keys are queued before the form starts, so keys a test queued earlier on t come first.
    t.keys(keys);
    t.run([&](shell::Program& p) {
      p.editor.changeMode = changeMode;
      // Assigned only when runEntryForm returns. A run that ends for lack of keys leaves the value
      // of the run before it, which is why most loops below make a new FormRun for each case.
      outcome = runEntryForm(p, form, record);
    });
  }
  // Sets up what CHANGE RECORDS would have ready: the command, the name mode of the stored record
  // and its bytes in place of the "#" fill. The record is loaded afresh on each call, so changes
  // from an earlier call are lost. It draws nothing; a test that needs the old values on the
  // screen calls showRecordInForm first.
  void runChange(const std::string& keys, const FixtureEntry& stored = kStored) {
    form.command = EntryCommand::changeRecords;
    form.nameMode = stored.nameMode;
    record = recordOf(testing::entryBytes(stored));
    run(keys, true);
  }
  std::string field(Field f) const { return record::getField(record, f); }
  // Removes trailing spaces only. Leading ones stay, so a right-justified telephone number such as
  // "   5551234" keeps its padding.
  std::string trimmed(Field f) const {
    std::string s = field(f);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

// Inheriting FormRun lets a test body use t, form, record and run directly for its single run,
// while table-driven tests build their own FormRun objects.
struct FormTest : ::testing::Test, FormRun {};

// One answer for each clean-up: the name is split into last, first, middle, suffix and title and
// loses its comma, "  ACME ,TOOLS " becomes "ACME, TOOLS", P.O. becomes PO and the state goes to
// capitals. The city and the title "Dr." keep the case they were typed in.
TEST_F(FormTest, EveryFieldIsStoredWithItsCleanUpAndJustification) {
  form.defaults.areaCode = "916";
  run("Dr. JOHN A. SMITH, JR.\r  ACME ,TOOLS \rP.O. BOX 12\rsacramento\rca\r95814\r5551234\r"
      "X-1\r");
  ASSERT_EQ(outcome, EntryOutcome::completed);
  // The form leaves the last eight bytes alone; ADD sets them to spaces beforehand.
  EXPECT_EQ(bytesOf(record),
            testing::entryBytes({'P', "SMITH!JOHN!A.!JR.!Dr.", "ACME, TOOLS", "PO BOX 12",
                                 "sacramento", "CA", "95814", "9165551234", "X-1", "########"}));
  // The area code put in front of a local number is shown in yellow.
  EXPECT_TRUE(t.shows(17, 40, "9165551234"));
  // Columns 40 to 42 hold the added 916; column 43 is the first digit that was typed, in the
  // ordinary colour.
  EXPECT_EQ(t.fg(17, 40), 14);
  EXPECT_EQ(t.fg(17, 43), 7);
}

TEST_F(FormTest, LabelsAndTheNameModeHint) {
  // With no keys the form draws itself and waits on the name, which is the state checked here.
  run("");
  EXPECT_TRUE(t.shows(5, 20, "PERSONAL NAME:"));
  EXPECT_EQ(t.fg(5, 20), t.program().colours.text);
  const char* labels[] = {"ORGANIZATION:", "STREET/BOX ADDRESS:", "CITY:",   "STATE/PROVINCE:",
                          "POSTAL CODE:",  "TELEPHONE NUMBER:",   "ID CODE:"};
  // The seven labels after the name stand on every second row: 7 for the organization down to 7 +
  // 2 * 6 = 19 for the ID code.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(t.shows(7 + 2 * i, 20, labels[i]));
  EXPECT_TRUE(t.shows(5, 18, "*"));
  EXPECT_TRUE(t.shows(21, 18, "* ENTER `B' OR `P' TO SWITCH NAME MODES"));
  EXPECT_EQ(t.fg(21, 18), 14);
  EXPECT_TRUE(t.shows(5, 40, std::string(25, '_')));

  // A second screen, because the labels under DELETE must be seen without the star and the hint
  // that the form has already drawn on t.
  TestProgram d;
  d.run([](shell::Program& p) { drawEntryLabels(p, EntryCommand::deleteRecords, 'B'); });
  // The two leading spaces cover column 18, where the star would stand.
  EXPECT_TRUE(d.shows(5, 18, "  BUSINESS NAME:"));
  EXPECT_EQ(d.fg(5, 20), d.program().colours.accent);
  EXPECT_EQ(d.row(21), "");
}

TEST_F(FormTest, NameModes) {
  struct Case {
    char modeBefore;
    std::string keys;
    char mode;
    std::string name;
    int beeps;
  };
  // A switching letter is an answer of its own and the name is then asked again, so those cases
  // hold two or three Enters before the name is stored. In the third, P and B switch there and
  // back, and "B AND B" is then an ordinary business name. In the last, a single word is refused
  // as a personal name with one beep and the next answer is taken.
  const Case cases[] = {
      {'P', "b\rACME BOLTS\r", 'B', "ACME BOLTS", 0},  // a name holding B is a name
      {'B', "p\rJOHN SMITH\r", 'P', "SMITH!JOHN!!!", 0},
      {'B', "P\rB\rB AND B\r", 'B', "B AND B", 0},
      {'B', " P\r", 'B', "P", 0},  // only the bare letter switches
      {'P', "SMITH\rJOHN SMITH\r", 'P', "SMITH!JOHN!!!", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FormRun f;
    f.form.nameMode = c.modeBefore;
    // The case's keys end with the name accepted, so seven Enters remain for the other fields.
    f.run(c.keys + enter(7));
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(f.form.nameMode, c.mode);
    EXPECT_EQ(f.field(record::fields::nameMode), std::string(1, c.mode));
    EXPECT_EQ(f.trimmed(record::fields::name), c.name);
    EXPECT_EQ(f.t.terminal().beeps, c.beeps);
    EXPECT_TRUE(f.t.shows(5, 20, c.mode == 'P' ? "PERSONAL NAME:" : "BUSINESS NAME:"));
  }
}

TEST_F(FormTest, RefusedPersonalNameShowsTheMessageAndAsksTheNameAgain) {
  // A title and one name are not enough for a personal name, just as the single word SMITH is not
  // in the test above.
  run("DR. SMITH\r");
  EXPECT_FALSE(outcome.has_value());  // waiting on the name again
  // The message was shown, then the restart put the hint back over it.
  EXPECT_EQ(t.terminal().beeps, 1);
  EXPECT_TRUE(t.shows(21, 18, "* ENTER `B'"));
  EXPECT_TRUE(t.shows(5, 40, std::string(25, '_')));
  // The mode byte is written along with an accepted name, so a refused name leaves even this first
  // field alone.
  EXPECT_EQ(field(record::fields::nameMode), "#");  // nothing stored
}

TEST_F(FormTest, StoppingLeavesWhatWasStored) {
  struct Case {
    std::string keys;
    std::string organization;  // after the stop
    std::string street;
  };
  // On a new record an empty or blank name stops the form just as Esc does. Later fields go into
  // the record as they are answered: in the fourth case ACME is stored and padded to 25 before Esc
  // on the street, and in the fifth five empty answers store spaces before Esc on the telephone.
  const Case cases[] = {
      {"\r", std::string(25, '#'), std::string(20, '#')},
      {"   \r", std::string(25, '#'), std::string(20, '#')},
      {kEsc, std::string(25, '#'), std::string(20, '#')},
      {"JOHN SMITH\rACME\r" + kEsc, "ACME" + std::string(21, ' '), std::string(20, '#')},
      {"JOHN SMITH\r\r\r\r\r\r" + kEsc, std::string(25, ' '), std::string(20, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FormRun f;
    f.run(c.keys);
    EXPECT_EQ(f.outcome, EntryOutcome::stopped);
    EXPECT_EQ(f.field(record::fields::organization), c.organization);
    EXPECT_EQ(f.field(record::fields::street), c.street);
    EXPECT_EQ(f.field(record::fields::telephone), std::string(10, '#'));
  }
}

TEST_F(FormTest, StreetPostOfficeIsStoredAsPO) {
  // Each "P.O." in capitals is replaced wherever it stands, even inside "P.O.ST", while the
  // lower-case form is kept. The fourth case also loses its outer space and its trailing comma.
  const std::pair<std::string, std::string> cases[] = {
      {"P.O. BOX 12", "PO BOX 12"},  {"P.O.P.O. BOX 3", "POPO BOX 3"}, {"p.o. box 4", "p.o. box 4"},
      {" P.O. BOX 5 ,", "PO BOX 5"}, {"12 P.O.ST", "12 POST"},
  };
  for (const auto& [typed, stored] : cases) {
    FormRun f;
    // The two Enters answer the name and the organization; the five at the end cover city to ID
    // code.
    f.run("JOHN SMITH\r\r" + typed + "\r" + enter(5));
    ASSERT_EQ(f.outcome, EntryOutcome::completed) << typed;
    EXPECT_EQ(f.trimmed(record::fields::street), stored) << typed;
  }
}

TEST_F(FormTest, DefaultsFillEmptyAnswers) {
  struct Case {
    std::string cityAndState;  // the keys for city and state
    std::string city;
    std::string state;
    std::string postalCode;
  };
  // The default postal code goes with the default city and state together, whether these were
  // typed or filled in. FRESNO or NV leaves it out, since 95814 would not belong to them, and so
  // does a state answered with spaces.
  const Case cases[] = {
      {"\r\r", "SACRAMENTO", "CA", "95814"}, {"SACRAMENTO\r\r", "SACRAMENTO", "CA", "95814"},
      {"FRESNO\r\r", "FRESNO", "CA", ""},    {"\rNV\r", "SACRAMENTO", "NV", ""},
      {"\r  \r", "SACRAMENTO", "", ""},  // spaces: no check, no default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cityAndState);
    FormRun f;
    f.form.defaults = {"SACRAMENTO", "CA", "95814", "916", "X1"};
    f.run("JOHN SMITH\r\r\r" + c.cityAndState + "\r\r\r");
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(f.trimmed(record::fields::city), c.city);
    EXPECT_EQ(f.trimmed(record::fields::state), c.state);
    EXPECT_EQ(f.trimmed(record::fields::postalCode), c.postalCode);
    // The default area code alone does not make a number: an empty telephone answer is stored as
    // ten spaces.
    EXPECT_EQ(f.field(record::fields::telephone), std::string(10, ' '));
    EXPECT_EQ(f.trimmed(record::fields::idCode), "X1");
    EXPECT_TRUE(f.t.shows(19, 40, "X1"));
    EXPECT_EQ(f.t.fg(19, 40), 14);
  }
  FormRun f;
  f.form.defaults = {"SACRAMENTO", "CA", "95814", "916", "X1"};
  // The screen is checked in a run of its own where Enter is pressed on each field after the name,
  // so the defaults have been drawn by the form and not typed.
  f.run("JOHN SMITH\r" + enter(7));
  EXPECT_TRUE(f.t.shows(11, 40, "SACRAMENTO"));
  EXPECT_EQ(f.t.fg(11, 40), 14);
  EXPECT_TRUE(f.t.shows(13, 40, "CA"));
  EXPECT_TRUE(f.t.shows(15, 40, "95814    "));
  EXPECT_EQ(f.t.fg(15, 40), 14);
}

TEST_F(FormTest, Telephone) {
  struct Case {
    EntryCommand command;
    std::string areaCode;
    std::string typed;
    std::string stored;
    // A local number given the default area code: the area code shows in yellow, and nothing
    // of what was typed stays beside it.
    bool areaCodeAdded = false;
  };
  // Punctuation is dropped and a leading 1 is taken off eleven digits. Ten digits are stored as
  // they are; seven get the default area code under ADD, or three spaces in front when there is
  // none. CHANGE does not add the area code: 5551234 is stored as "   5551234" although the
  // default is 916.
  const Case cases[] = {
      {EntryCommand::addRecords, "916", "5551234", "9165551234", true},
      {EntryCommand::addRecords, "", "5551234", "   5551234"},
      // Three spaces are an area code of three characters, shown and added like digits.
      {EntryCommand::addRecords, "   ", "5551234", "   5551234", true},
      {EntryCommand::addRecords, "916", "8055551212", "8055551212"},
      {EntryCommand::addRecords, "916", "   ", std::string(10, ' ')},
      {EntryCommand::changeRecords, "916", "5551234", "   5551234"},
      // Written as people write them.
      {EntryCommand::addRecords, "916", "(212) 555-7890", "2125557890"},
      {EntryCommand::addRecords, "916", "212-555-7890", "2125557890"},
      {EntryCommand::addRecords, "916", "212.555.7890", "2125557890"},
      {EntryCommand::addRecords, "916", "+1 212 555 7890", "2125557890"},
      {EntryCommand::addRecords, "916", "1-212-555-7890", "2125557890"},
      {EntryCommand::addRecords, "916", "+1 (212) 555-7890", "2125557890"},
      {EntryCommand::changeRecords, "916", "(212) 555-7890", "2125557890"},
      {EntryCommand::addRecords, "916", "555-1234", "9165551234", true},
      {EntryCommand::addRecords, "916", "555 1234", "9165551234", true},
      {EntryCommand::addRecords, "", "555-1234", "   5551234"},
      {EntryCommand::changeRecords, "916", "555 1234", "   5551234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FormRun f;
    f.form.defaults.areaCode = c.areaCode;
    if (c.command == EntryCommand::addRecords) {
      f.run("JOHN SMITH\r" + enter(5) + c.typed + "\r\r");
    } else {
      // One Enter more than under ADD, because here the name is kept with Enter and not typed.
      f.runChange(enter(6) + c.typed + "\r\r");
    }
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(f.field(record::fields::telephone), c.stored);
    EXPECT_EQ(f.t.terminal().beeps, 0);
    if (c.areaCodeAdded) {
      // The whole field of 17 columns is compared: ten for the number and seven blanks. Typing
      // 555-1234 and redrawing a shorter text would otherwise leave remains unnoticed.
      EXPECT_EQ(f.t.text(17, 40, 17), c.stored + std::string(7, ' '));
      EXPECT_EQ(f.t.fg(17, 40), 14);
      EXPECT_EQ(f.t.fg(17, 43), 7);
    }
  }
}

TEST_F(FormTest, TelephoneFieldTakesAWholeWrittenNumber) {
  // No Enter at the end, so the field is still being edited and shows what was accepted. Twenty
  // characters are typed and 17 fit, which gives the three beeps.
  run("JOHN SMITH\r" + enter(5) + "+1 (212) 555-7890123");
  // 17 characters, the rest refused with a beep.
  EXPECT_TRUE(t.shows(17, 40, "+1 (212) 555-7890"));
  EXPECT_EQ(t.terminal().beeps, 3);
  FormRun f;
  f.run("JOHN SMITH\r" + enter(5));
  // The space after the underscores proves that the field is 17 wide and no wider.
  EXPECT_TRUE(f.t.shows(17, 40, std::string(17, '_') + " "));
}

TEST_F(FormTest, TelephonesRefused) {
  // The causes differ: nine digits, four digits, letters, eleven digits that do not begin with 1,
  // and a plus sign that is not at the front.
  for (const char* typed : {"212 555789", "55-12", "555-CALL", "2-212-555-7890", "555+1234"}) {
    SCOPED_TRACE(typed);
    FormRun f;
    f.run("JOHN SMITH\r" + enter(5) + typed + "\r");
    EXPECT_FALSE(f.outcome.has_value());  // asked again
    EXPECT_TRUE(f.t.shows(21, 30, "INVALID DATA ENTERED"));
    // The whole row is compared, so the text must begin in column 28 with nothing else on the row.
    EXPECT_EQ(f.t.row(22), std::string(27, ' ') + "TELEPHONE: 7 OR 10 DIGITS");
    EXPECT_EQ(f.t.fg(22, 28), f.t.program().colours.alert);
  }
}

TEST_F(FormTest, StateAndPostalCodeAsWrittenToday) {
  struct Case {
    std::string state, postal;  // typed
    std::string storedState, storedPostal;
  };
  // The space or hyphen is dropped and letters go to capitals, so a Canadian code takes six of the
  // nine stored characters and 12345-6789 fills them all. PQ is accepted next to QC, and AA, AE
  // and AP take a United States postal code.
  const Case cases[] = {
      {"qc", "K1A 0B1", "QC", "K1A0B1   "},    {"NL", "K1A-0B1", "NL", "K1A0B1   "},
      {"nu", "k1a0b1", "NU", "K1A0B1   "},     {"PQ", "h2x 3k4", "PQ", "H2X3K4   "},
      {"ny", "12345-6789", "NY", "123456789"}, {"AE", "12345 6789", "AE", "123456789"},
      {"ap", "96201", "AP", "96201    "},      {"aa", "34002-1234", "AA", "340021234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state + " " + c.postal);
    FormRun f;
    f.run("JOHN SMITH\r\r\r\r" + c.state + "\r" + c.postal + "\r\r\r");
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(f.field(record::fields::state), c.storedState);
    // Compared untrimmed, to show that short codes stand at the left with spaces after them.
    EXPECT_EQ(f.field(record::fields::postalCode), c.storedPostal);
    EXPECT_EQ(f.t.terminal().beeps, 0);
  }
  // The postal code field is as wide as 12345-6789.
  FormRun f;
  // Ends on the postal code. Its field shows ten places although nine characters are stored, to
  // leave room for the hyphen.
  f.run("JOHN SMITH\r\r\r\rNY\r");
  EXPECT_TRUE(f.t.shows(15, 40, std::string(10, '_') + " "));
}

TEST_F(FormTest, ChangeShowsWhatEnterStores) {
  FixtureEntry stored = kStored;
  stored.city = "TORONTO";
  // The record as CHANGE RECORDS shows it before the form.
  auto shown = [&](FormRun& run) {
    run.t.run(
        [&](shell::Program& p) { showRecordInForm(p, recordOf(testing::entryBytes(stored))); });
  };
  shown(*this);
  // Stops before Enter to catch the field in the middle of the edit. "Ottawa" is one letter
  // shorter than TORONTO, so without the blanking the screen would read "OttawaO".
  runChange(enter(3) + "Ottawa", stored);
  // The first key blanks the rest of the old value.
  EXPECT_EQ(t.text(11, 40, 10), "Ottawa    ");
  FormRun f;
  shown(f);
  f.runChange(enter(3) + "Ottawa\r" + enter(4), stored);
  ASSERT_EQ(f.outcome, EntryOutcome::completed);
  EXPECT_EQ(f.trimmed(record::fields::city), "Ottawa");
  // Untouched fields keep their shown value and what they store.
  EXPECT_TRUE(f.t.shows(13, 40, "CA"));
  EXPECT_TRUE(f.t.shows(9, 40, "12 MAIN ST"));
  EXPECT_EQ(f.trimmed(record::fields::street), "12 MAIN ST");
}

// Editing inside an answer of the name, street and telephone fields, in ADD (a fresh form)
// and in CHANGE (over the stored record as CHANGE RECORDS shows it), up to the field's width.
TEST(FormEditing, EditsInsideAnAnswerAreStored) {
  using platform::keys::kBackspace;
  using platform::keys::kCtrlA;
  using platform::keys::kDelete;
  using platform::keys::kEnd;
  using platform::keys::kLeft;
  using platform::keys::kRight;
  const std::string bs = kBackspace, left = kLeft, right = kRight, end = kEnd, del = kDelete,
                    ctrlA = kCtrlA;
  auto times = [](const std::string& key, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += key;
    return out;
  };
  // The value is the field's place in the order of the questions, which is also the number of
  // Enters that lead to it from the name. The key strings below are computed from it.
  enum Which { name = 0, street = 2, telephone = 6 };
  struct Case {
    const char* what;
    bool change;
    Which field;
    std::string keys;  // the answer of the field, before its Enter
    std::string stored;
    int beeps;
  };
  // Under CHANGE the first key decides: a letter replaces the old value, Backspace and Left start
  // at its end, Delete at its start. So four Backspaces take " JR." off the shown name, and Delete
  // then 3 turns 12 MAIN ST into 32 MAIN ST. Each refused key beeps once: the 24-character name
  // has room for X but not for Y or Z, which makes two.
  const Case cases[] = {
      {"add: a missing letter", false, name, "JHN SMITH" + ctrlA + right + "O", "SMITH!JOHN!!!", 0},
      {"add: a letter too many", false, name, "XMARIE CURIE" + ctrlA + del, "CURIE!MARIE!!!", 0},
      {"add: a wrong letter mid-name", false, name, "MARIA GARXIA" + left + left + bs + "C",
       "GARCIA!MARIA!!!", 0},
      {"add: the name's width", false, name, "JOHN ABCDEFGHIJKLMNOPQRS" + ctrlA + "XY" + end + "Z",
       "ABCDEFGHIJKLMNOPQRS!XJOHN!!!", 2},
      {"add: street", false, street, "2 MAIN" + ctrlA + "1" + end + " ST", "12 MAIN ST", 0},
      {"add: street full, delete then type", false, street,
       "12345678901234567890" + std::string("X") + left + del + "Y", "1234567890123456789Y", 1},
      {"add: street keeps P.O. as PO", false, street,
       "PO BOX 7" + ctrlA + right + "." + right + ".", "PO BOX 7", 0},
      {"add: telephone digit left out", false, telephone, "212551234" + times(left, 4) + "5",
       "2125551234", 0},
      {"add: telephone, backspace at the start", false, telephone, "5551234" + ctrlA + bs + "212",
       "2125551234", 1},
      {"add: telephone's width", false, telephone,
       "(212) 555-1234" + std::string("5678") + times(bs, 3), "2125551234", 1},
      {"change: first key replaces", true, name, "JANE DOE", "DOE!JANE!!!", 0},
      {"change: backspace edits the name", true, name, times(bs, 4), "SMITH!JOHN!A.!!DR.", 0},
      {"change: left edits the name", true, name, times(left, 6) + bs + "Y",
       "SMYTH!JOHN!A.!JR.!DR.", 0},
      {"change: backspace edits the street", true, street, bs + bs + "AVE", "12 MAIN AVE", 0},
      {"change: right to the end of the street", true, street, right + " E", "12 MAIN ST E", 0},
      {"change: delete at the street's start", true, street, del + "3", "32 MAIN ST", 0},
      {"change: the street's width", true, street, end + "0123456789X", "12 MAIN ST0123456789", 1},
      {"change: everything rubbed out keeps it", true, street, times(bs, 10), "12 MAIN ST", 0},
      {"change: telephone", true, telephone, times(left, 4) + bs + "6", "5595561234", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormRun f;
    // Under ADD an empty name would stop the form, so a real name stands in for the first Enter.
    // For the telephone that is the name and 6 - 1 = 5 Enters; under CHANGE it is six Enters.
    std::string before = c.change ? enter(c.field)
                                  : (c.field == name ? "" : "JOHN SMITH\r") +
                                        enter(c.field == name ? 0 : c.field - 1);
    // The fields left after this one: 7 - 2 = 5 for the street, 7 - 6 = 1 for the telephone.
    std::string keys = before + c.keys + "\r" + enter(7 - c.field);
    if (c.change) {
      // The edits start from the value on the screen, so the stored record has to be drawn before
      // the form runs.
      f.t.run(
          [&](shell::Program& p) { showRecordInForm(p, recordOf(testing::entryBytes(kStored))); });
      f.runChange(keys);
    } else {
      f.form.command = EntryCommand::addRecords;
      f.run(keys);
    }
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    Field stored = c.field == name     ? record::fields::name
                   : c.field == street ? record::fields::street
                                       : record::fields::telephone;
    std::string want = c.stored;
    if (c.field == telephone) {
      // Telephone numbers are padded on the left, the other fields on the right. The expected
      // number must not exceed ten characters, or the unsigned subtraction would wrap.
      want.insert(0, 10 - want.size(), ' ');
    } else {
      want.resize(static_cast<std::size_t>(stored.width), ' ');
    }
    EXPECT_EQ(f.field(stored), want);
    EXPECT_EQ(f.t.terminal().beeps, c.beeps);
  }
}

TEST_F(FormTest, RefusedAnswersShowTheMessageAndAskAgain) {
  struct Case {
    std::string before;  // keys up to the field
    std::string bad;
    std::string good;
    std::string after;  // keys for the rest of the form
    int row;            // of the field
    Field field;
    std::string stored;
    bool wrongType;        // the postal code's wrong-country message on row 22
    std::string why = "";  // otherwise the form the field takes, on row 22
  };
  // Two kinds of refusal are kept apart. 12345 is a well-formed postal code but not for ON, so the
  // message names the conflict; 1234 or "H2X 3K" fits no form, so row 22 tells which forms are
  // taken. "X" is too short for a state and "XX" is no known code.
  const Case cases[] = {
      {"JOHN SMITH\r" + enter(3), "X", "on", enter(3), 13, record::fields::state, "ON", false,
       "STATE/PROVINCE: 2-LETTER CODE"},
      {"JOHN SMITH\r" + enter(3), "XX", "qc", enter(3), 13, record::fields::state, "QC", false,
       "STATE/PROVINCE: 2-LETTER CODE"},
      {"JOHN SMITH\r\r\r\rON\r", "12345", "k1a0b1", enter(2), 15, record::fields::postalCode,
       "K1A0B1   ", true},
      {"JOHN SMITH\r\r\r\rCA\r", "1234", "12345", enter(2), 15, record::fields::postalCode,
       "12345    ", false, "POSTAL CODE: 12345, 12345-6789 OR A1A 1A1"},
      {"JOHN SMITH\r\r\r\rQC\r", "H2X 3K", "h2x 3k4", enter(2), 15, record::fields::postalCode,
       "H2X3K4   ", false, "POSTAL CODE: 12345, 12345-6789 OR A1A 1A1"},
      {"JOHN SMITH\r" + enter(5), "123456789", "6135551234", enter(1), 17,
       record::fields::telephone, "6135551234", false, "TELEPHONE: 7 OR 10 DIGITS"},
      {"JOHN SMITH\r" + enter(5), "(212) 555789", "(212) 555-7890", enter(1), 17,
       record::fields::telephone, "2125557890", false, "TELEPHONE: 7 OR 10 DIGITS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    {
      // This run ends right after the refused answer, while the messages still stand. The run
      // below repeats it and goes on with a good answer, which must clear both rows again.
      FormRun f;
      f.run(c.before + c.bad + "\r");
      EXPECT_FALSE(f.outcome.has_value());  // asked again
      EXPECT_TRUE(f.t.shows(21, 30, "INVALID DATA ENTERED"));
      EXPECT_EQ(f.t.fg(21, 30), f.t.program().colours.alert);
      EXPECT_EQ(f.t.terminal().beeps, 1);
      // The refused text is gone and the field is empty again, at least as far as the bad answer
      // reached.
      EXPECT_TRUE(f.t.shows(c.row, 40, std::string(c.bad.size(), '_')));
      if (c.wrongType) {
        EXPECT_TRUE(f.t.shows(22, 19, "WRONG POSTAL CODE TYPE FOR STATE/PROVINCE"));
      } else {
        // The form the field takes, below the message.
        EXPECT_NE(f.t.row(22).find(c.why), std::string::npos) << f.t.row(22);
      }
    }
    FormRun f;
    f.run(c.before + c.bad + "\r" + c.good + "\r" + c.after);
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(f.field(c.field), c.stored);
    EXPECT_EQ(f.t.row(21), "");
    EXPECT_EQ(f.t.row(22), "");
  }
}

TEST_F(FormTest, ChangeModeWithEnterEverywhereKeepsTheRecord) {
  for (char mode : {'P', 'B'}) {
    FixtureEntry stored = kStored;
    stored.nameMode = mode;
    if (mode == 'B') stored.name = "ACME TOOLS OF CALIFORNIA";
    FormRun f;
    f.runChange(enter(8), stored);
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(bytesOf(f.record), testing::entryBytes(stored));
    // Going through the form to its end marks the file as modified even if no field was typed in.
    EXPECT_TRUE(f.t.program().editor.fileModified);
    EXPECT_EQ(f.t.text(5, 40, 25), std::string(25, ' '));  // no underscores in change mode
  }
}

TEST_F(FormTest, ChangeModeStoresWhatIsTypedAndStopsOnEsc) {
  // Seven answers cannot finish eight fields, so the form is left waiting and outcome stays empty.
  runChange("\r\r\r\r\rCA\r95814\r");
  ASSERT_FALSE(outcome.has_value());
  // The record starts from kStored again, so nothing of the run above is expected in it. Only
  // city, postal code and ID code are typed; Enter keeps the rest.
  runChange(enter(3) + "SACRAMENTO\r\r95814\r\rZ9\r");
  ASSERT_EQ(outcome, EntryOutcome::completed);
  FixtureEntry want = kStored;
  want.city = "SACRAMENTO";
  want.postalCode = "95814";
  want.idCode = "Z9";
  EXPECT_EQ(bytesOf(record), testing::entryBytes(want));

  // outcome still holds completed from the run above, so finding stopped shows that this run
  // returned by itself.
  runChange(enter(2) + "1 ELM ST\r" + kEsc);
  EXPECT_EQ(outcome, EntryOutcome::stopped);
}

TEST_F(FormTest, ChangeModeWarnsOfAStateAndPostalCodeOfDifferentCountries) {
  FixtureEntry stored = kStored;
  stored.state = "ON";
  stored.postalCode = "12345";
  // Four Enters pass the name, organization, street and city. ON is Canadian and 12345 is not, and
  // the warning is up before the state is answered.
  runChange(enter(4), stored);  // waits on the state
  EXPECT_TRUE(t.shows(21, 20, "STATE/PROVINCE AND POSTAL CODE TYPE CONFLICT"));
  EXPECT_EQ(t.fg(21, 20), t.program().colours.alert);
}

TEST_F(FormTest, HomeAsksTheRestThenStartsAgainAtTheName) {
  // Home ends the organization as Enter would, storing AC. Six Enters then answer street to ID
  // code, and the form goes back to the name when it would otherwise have returned.
  t.type("JOHN SMITH\rAC").key(kHome);
  run(enter(6));
  EXPECT_FALSE(outcome.has_value());  // back on the name
  EXPECT_EQ(trimmed(record::fields::organization), "AC");
  EXPECT_EQ(field(record::fields::street), std::string(20, ' '));  // the other fields were asked
  EXPECT_TRUE(t.shows(21, 18, "* ENTER `B'"));
  EXPECT_TRUE(t.shows(5, 40, std::string(25, '_')));

  // In change mode Enter then keeps what the first pass stored.
  FormRun f;
  f.t.type("\rAC").key(kHome);
  // Six Enters finish the pass in which Home was pressed, eight more make the second pass, and
  // only then does the form complete.
  f.runChange(enter(6) + enter(8));
  ASSERT_EQ(f.outcome, EntryOutcome::completed);
  FixtureEntry want = kStored;
  want.organization = "AC";
  EXPECT_EQ(bytesOf(f.record), testing::entryBytes(want));
}

TEST_F(FormTest, SortKeyTestUnderChange) {
  struct Case {
    std::string sortState;
    std::string keys;
    bool valid;
  };
  // Typing an answer in the field the file is sorted by makes the sort state invalid, even when
  // the value is the same. Enter alone does not, nor does typing in another field, such as the
  // street of a file sorted by city. A sort state of one null byte names no field, so a typed city
  // leaves it valid.
  const Case cases[] = {
      {"CITY", enter(3) + "FRESNO\r" + enter(4), false},  // the same city
      {"CITY", enter(2) + "1 ELM ST\r" + enter(5), true},
      {"NAME: BUS.,PERS.", "JANE DOE\r" + enter(7), false},
      {"ORGANIZATION", "\rX\r" + enter(6), false},
      {"STATE/PROVINCE", enter(4) + "NV\r" + enter(3), false},
      {"POSTAL CODE", enter(5) + "93722\r\r\r", false},
      {"TELEPHONE NUMBER", enter(6) + "5551234\r\r", false},
      {"ID CODE", enter(7) + "A\r", false},
      {"ID CODE", enter(8), true},
      {std::string(1, '\0'), enter(3) + "X\r" + enter(4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sortState + " " + c.keys);
    FormRun f;
    // Set before the run, since runChange does not touch the sort state.
    f.form.sortState = c.sortState;
    f.runChange(c.keys);
    ASSERT_EQ(f.outcome, EntryOutcome::completed);
    EXPECT_EQ(f.form.sortStateValid, c.valid);
  }
  // Correcting a new record under ADD never touches the sort state.
  FormRun f;
  f.form.sortState = "CITY";
  f.record = recordOf(testing::entryBytes(kStored));
  // Change mode is on, but the command is not changeRecords. The same kind of city answer that
  // clears the state in the first case leaves it valid here, so the command decides and not the
  // mode.
  f.run(enter(3) + "X\r" + enter(4), true);
  EXPECT_TRUE(f.form.sortStateValid);
}

TEST_F(FormTest, CodePage437LettersAreStoredAsTyped) {
  // The escapes are single code page 437 bytes: É, Ñ, é and ä. A hex escape runs on through any
  // following hex digit, so a letter from A to F must not come directly after one; here O, a space
  // or '\r' ends it.
  run("JOS\x90 MU\xA5OZ\rCAF\x82 \x84\r" + enter(6));
  ASSERT_EQ(outcome, EntryOutcome::completed);
  EXPECT_EQ(trimmed(record::fields::name), "MU\xA5OZ!JOS\x90!!!");
  EXPECT_EQ(trimmed(record::fields::organization), "CAF\x82 \x84");
  EXPECT_TRUE(t.shows(5, 40, "JOS\x90 MU\xA5OZ"));
}

}  // namespace
}  // namespace pelidor::entry
