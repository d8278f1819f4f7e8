// SPDX-License-Identifier: GPL-3.0-or-later
// The field input editor.
#include "shell/field_editor.h"

#include <gtest/gtest.h>

#include "shell/screen.h"
#include "support/test_program.h"

namespace pelidor::shell {
namespace {

using platform::keys::kBackspace;
using platform::keys::kEsc;
using platform::keys::kHome;
using testing::TestProgram;

// What one editField run leaves behind. The result is assigned only when editField returns, so a
// run cut short leaves it empty.
struct Edit {
  std::string result;
  int beeps = 0;
  bool home = false;
};

Edit edit(TestProgram& t, int maxLength, record::CharClass cls = record::CharClass::text,
          int row = 5, int column = 10) {
  Edit e;
  t.run([&](Program& p) { e.result = editField(p, row, column, maxLength, cls); });
  e.beeps = t.terminal().beeps;
  e.home = t.program().editor.homeRequested;
  return e;
}

TEST(FieldEditor, CharacterClasses) {
  struct Case {
    record::CharClass cls;
    std::string key;
    bool accepted;
  };
  const Case cases[] = {
      {record::CharClass::digits, "7", true},
      {record::CharClass::digits, " ", true},
      {record::CharClass::digits, "A", false},
      {record::CharClass::digits, "-", false},
      {record::CharClass::text, "a", true},
      {record::CharClass::text, "`", true},
      {record::CharClass::text, "@", true},
      {record::CharClass::text, "\"", true},
      {record::CharClass::text, "\x82", true},
      {record::CharClass::text, "\xA8", true},
      {record::CharClass::text, "\xAD", true},
      {record::CharClass::text, "\xEE", true},
      {record::CharClass::text, "<", false},
      {record::CharClass::text, "|", false},
      {record::CharClass::text, "\\", false},
      {record::CharClass::text, "{", false},
      {record::CharClass::text, "\xA9", false},
      {record::CharClass::text, "\xEF", false},
      {record::CharClass::text, "\xC4", false},
      {record::CharClass::text, "\x03", false},
      {record::CharClass::text, kHome, false},
      // A telephone number as it is written.
      {record::CharClass::telephone, "7", true},
      {record::CharClass::telephone, " ", true},
      {record::CharClass::telephone, "(", true},
      {record::CharClass::telephone, ")", true},
      {record::CharClass::telephone, "-", true},
      {record::CharClass::telephone, ".", true},
      {record::CharClass::telephone, "/", true},
      {record::CharClass::telephone, "+", true},
      {record::CharClass::telephone, "A", false},
      {record::CharClass::telephone, ",", false},
      {record::CharClass::telephone, "#", false},
      {record::CharClass::telephone, "*", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record::inCharClass(c.key, c.cls), c.accepted) << static_cast<int>(c.key[0]);
  }
}

TEST(FieldEditor, DigitsFieldRefusesLettersWithABeep) {
  TestProgram t;
  t.type("A 9\r");
  Edit e = edit(t, 2, record::CharClass::digits, 21, 49);
  EXPECT_EQ(e.result, " 9");
  EXPECT_EQ(e.beeps, 1);
  EXPECT_EQ(t.text(21, 49, 2), " 9");
}

// X finds three characters in place and only beeps. Backspace then removes C, which makes room for
// D.
TEST(FieldEditor, FullFieldBeepsAndBackspaceResumesTyping) {
  TestProgram t;
  t.type("ABCX").key(kBackspace).type("D\r");
  Edit e = edit(t, 3);
  EXPECT_EQ(e.result, "ABD");
  EXPECT_EQ(e.beeps, 1);
  EXPECT_EQ(t.text(5, 10, 4), "ABD ");
}

TEST(FieldEditor, FullFieldIgnoresEscAndHome) {
  TestProgram t;
  t.program().editor.homeEndsField = true;  // Home of the entry form
  t.type("AB").key(kEsc).key(kHome).type("\r");
  Edit e = edit(t, 2);
  EXPECT_EQ(e.result, "AB");
  EXPECT_EQ(e.beeps, 2);
  EXPECT_FALSE(e.home);
}

TEST(FieldEditor, EnterOnEmptyFieldWipesTheUnderscores) {
  TestProgram t;
  t.type("\r");
  Edit e = edit(t, 6);
  EXPECT_EQ(e.result, "");
  EXPECT_EQ(t.text(5, 10, 6), "      ");
}

TEST(FieldEditor, PartialAnswerWipesTheRest) {
  TestProgram t;
  t.type("AB\r");
  EXPECT_EQ(edit(t, 6).result, "AB");
  // Reads one column beyond each side of the field (9 to 16), so wiping that strayed onto a
  // neighbour would show.
  EXPECT_EQ(t.text(5, 9, 8), " AB     ");
}

// The caller gets the Esc key text itself in place of ABC and can compare with kEsc; the typed
// letters stay on the screen.
TEST(FieldEditor, EscReturnsTheEscTextWhateverWasTyped) {
  TestProgram t;
  t.type("ABC").key(kEsc);
  Edit e = edit(t, 6);
  EXPECT_EQ(e.result, kEsc);
  EXPECT_EQ(t.text(5, 10, 6), "ABC___");
  EXPECT_EQ(t.program().console().fg, t.program().colours.text);
}

TEST(FieldEditor, HomeEndsTheFieldWithWhatWasTyped) {
  TestProgram t;
  t.program().editor.homeEndsField = true;
  t.type("AB").key(kHome);
  Edit e = edit(t, 6);
  EXPECT_EQ(e.result, "AB");
  EXPECT_TRUE(e.home);
  EXPECT_EQ(t.text(5, 10, 6), "AB____");  // the underscores stay
}

TEST(FieldEditor, BackspaceOnEmptyFieldBeeps) {
  TestProgram t;
  t.key(kBackspace).type("\r");
  Edit e = edit(t, 3);
  EXPECT_EQ(e.beeps, 1);
  EXPECT_EQ(e.result, "");
}

TEST(FieldEditor, SpecialKeysBeep) {
  TestProgram t;
  t.key(platform::keys::special(platform::keys::kScanUp)).type("\t\x03").type("\r");
  EXPECT_EQ(edit(t, 3).beeps, 3);
}

TEST(FieldEditor, ChangeModeDrawsNothingKeepsTheFieldAndMarksTheFile) {
  TestProgram t;
  Program& p = t.program();
  locate(p, 5, 10);
  printText(p, "OLD VALUE", join);
  p.editor.changeMode = true;
  p.editor.homeEndsField = true;  // change mode is the entry form's
  t.type("\r");
  Edit e = edit(t, 9);
  EXPECT_EQ(e.result, "");
  EXPECT_EQ(t.text(5, 10, 9), "OLD VALUE");
  EXPECT_TRUE(p.editor.fileModified);
  // The first key typed blanks the rest of the shown value, to the end of the row but its last
  // column; Backspace shows an underscore that is typed over.
  locate(p, 5, 80);
  printText(p, "X", join);
  t.type("NE").key(kBackspace).type("W\r");
  e = edit(t, 9);
  EXPECT_EQ(e.result, "NW");
  EXPECT_EQ(t.text(5, 10, 9), "NW       ");
  EXPECT_EQ(t.row(5), std::string(9, ' ') + "NW" + std::string(68, ' ') + "X");
  // Typing taken back to nothing: Enter, or Home, keeps the old value, and shows it again.
  for (const std::string& end : {std::string("\r"), kHome}) {
    SCOPED_TRACE(end == kHome ? "Home" : "Enter");
    locate(p, 5, 10);
    setColour(p, kYellow);
    printText(p, "OLD VALUE", join);
    p.editor.homeRequested = false;
    t.type("Z").key(kBackspace).key(end);
    e = edit(t, 9);
    EXPECT_EQ(e.result, "");
    EXPECT_EQ(e.home, end == kHome);
    EXPECT_EQ(t.text(5, 10, 9), "OLD VALUE");
    EXPECT_EQ(t.fg(5, 10), kYellow);
    EXPECT_EQ(t.row(5), std::string(9, ' ') + "OLD VALUE" + std::string(61, ' ') + "X");
  }
}

// Editing inside the answer. `old` is the value shown before a change-mode field of 8
// characters (empty: a fresh field of 6); `shown` is the field on the screen after Enter.
TEST(FieldEditor, EditingInsideTheAnswer) {
  using platform::keys::kCtrlA;
  using platform::keys::kDelete;
  using platform::keys::kEnd;
  using platform::keys::kLeft;
  using platform::keys::kRight;
  const std::string bs = kBackspace, left = kLeft, right = kRight, home = kHome, end = kEnd,
                    del = kDelete, ctrlA = kCtrlA;
  struct Case {
    const char* what;
    std::string old;
    std::string keys;
    std::string result;
    std::string shown;  // 8 columns from the field's start
    int beeps;
  };
  const Case cases[] = {
      {"insert before the cursor", "", "ACE" + left + left + "B", "ABCE", "ABCE    ", 0},
      {"backspace inside", "", "ABXC" + left + bs, "ABC", "ABC     ", 0},
      {"delete under the cursor", "", "ABXC" + left + left + del, "ABC", "ABC     ", 0},
      {"home and end", "", "BC" + home + "A" + end + "D", "ABCD", "ABCD    ", 0},
      {"ctrl+a goes to the start too", "", "BC" + ctrlA + "A", "ABC", "ABC     ", 0},
      {"left at the start beeps", "", "A" + left + left + "B", "BA", "BA      ", 1},
      {"right at the end beeps", "", "AB" + right + "C", "ABC", "ABC     ", 1},
      {"delete at the end beeps", "", "AB" + del, "AB", "AB      ", 1},
      {"backspace at the start beeps", "", "AB" + home + bs, "AB", "AB      ", 1},
      // The width: a full field takes no character, wherever the cursor stands, but its
      // editing keys work; Esc still beeps there.
      {"full field refuses an insert", "", "ABCDEF" + home + "X" + "\x1b", "ABCDEF", "ABCDEF  ", 2},
      {"room again after a delete", "", "ABCDEF" + home + del + "Z", "ZBCDEF", "ZBCDEF  ", 0},
      // Change mode: the first character replaces the old value; a moving or rubbing-out key
      // takes the old value up, the cursor at its end.
      {"typing replaces the old value", "OLD ST", "N" + left + "E", "EN", "EN      ", 0},
      {"backspace takes up the old value", "OLD ST", bs + bs + "RD", "OLD RD", "OLD RD  ", 0},
      {"left takes it up", "OLD ST", left + left + left + "X", "OLDX ST", "OLDX ST ", 0},
      {"right takes it up at its end", "OLD ST", right + "S", "OLD STS", "OLD STS ", 0},
      {"end takes it up at its end", "OLD ST", end + "!", "OLD ST!", "OLD ST! ", 0},
      {"delete takes the first character", "OLD ST", del, "LD ST", "LD ST_  ", 0},
      {"ctrl+a takes it up at its start", "OLD ST", ctrlA + "G", "GOLD ST", "GOLD ST ", 0},
      {"spaces around the shown value go", "  555", bs, "55", "55_     ", 0},
      // A stored value longer than the field (a business name of 28 characters in a field of
      // 25) is taken up whole: rubbing out works, typing waits for room.
      {"an old value longer than the field", "LONGER OLD", bs + "X" + bs + bs + "D", "LONGER D",
       "LONGER D", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    Program& p = t.program();
    if (!c.old.empty()) {
      locate(p, 5, 10);
      setColour(p, kYellow);
      printText(p, c.old, join);
      p.editor.changeMode = true;
    }
    t.keys(c.keys + "\r");
    Edit e = edit(t, c.old.empty() ? 6 : 8);
    EXPECT_EQ(e.result, c.result);
    EXPECT_EQ(t.text(5, 10, 8), c.shown);
    EXPECT_EQ(e.beeps, c.beeps);
    EXPECT_FALSE(e.home);
    if (!c.old.empty()) {
      EXPECT_EQ(t.fg(5, 10), kLightGrey);  // the answer, no longer the old value
    }
  }
}

// The cursor stands where the next character goes: shown inside the answer, hidden again at
// its end outside change mode.
TEST(FieldEditor, CursorShownWhereItIs) {
  TestProgram t;
  bool shownInside = false;
  t.type("ABC").key(platform::keys::kLeft);
  t.onKey("X", [&] {
    const platform::Console& con = t.program().console();
    shownInside = con.cursorShown && con.row == 5 && con.column == 12;
  });
  t.type("X").key(platform::keys::kEnd).type("\r");
  Edit e = edit(t, 6);
  EXPECT_EQ(e.result, "ABXC");
  EXPECT_TRUE(shownInside);
  EXPECT_FALSE(t.program().console().cursorShown);
}

TEST(FieldEditor, ClockKeepsRunningAndTypingContinuesInPlace) {
  TestProgram t;
  t.type("A").pause(3000).type("B\r");
  Edit e = edit(t, 5, record::CharClass::text, 10, 30);
  EXPECT_EQ(e.result, "AB");
  EXPECT_EQ(t.text(10, 30, 5), "AB   ");
  EXPECT_EQ(t.text(1, 69, 11), "9:05:36 AM ");
  EXPECT_EQ(t.fg(10, 31), 7);
}

// Spaces are dropped wherever they stand, so "1 2" reads as 12 and not 1. Blank and empty answers
// both give 0.
TEST(FieldEditor, AnswerNumbers) {
  EXPECT_EQ(answerNumber(" 5"), 5);
  EXPECT_EQ(answerNumber("5 "), 5);
  EXPECT_EQ(answerNumber("1 2"), 12);
  EXPECT_EQ(answerNumber(""), 0);
  EXPECT_EQ(answerNumber("  "), 0);
}

}  // namespace
}  // namespace pelidor::shell
