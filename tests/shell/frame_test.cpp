// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of every screen, the clock on row 1, key polling and footers.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "record/text.h"
#include "shell/key_reader.h"
#include "shell/screen.h"
#include "support/test_program.h"

namespace pelidor::shell {
namespace {

using testing::TestProgram;

// Midnight and noon are the edge cases: hour 0 shows as 12 AM and hour 12 stays 12 but turns to
// PM, while 13 wraps to 1.
TEST(Clock, TwelveHourTexts) {
  struct Case {
    const char* time;
    const char* shown;
  };
  const Case cases[] = {{"00:00:00", "12:00:00 AM "}, {"00:30:00", "12:30:00 AM "},
                        {"09:05:33", "9:05:33 AM "},  {"12:00:00", "12:00:00 PM "},
                        {"13:05:09", "1:05:09 PM "},  {"23:59:59", "11:59:59 PM "}};
  for (const Case& c : cases) {
    TestProgram t;
    t.clock().set("03-05-1990", c.time);
    showClock(t.program());
    EXPECT_EQ(t.program().clockText, c.shown);
    // The clock starts at column 69, so a two-digit hour gives 12 characters ending in column 80.
    // A one-digit hour gives 11 and stops at column 79; the added blank is the untouched cell of a
    // fresh screen.
    EXPECT_EQ(t.text(1, 69, 12), std::string(c.shown) + (std::strlen(c.shown) == 11 ? " " : ""));
  }
}

TEST(Clock, ElevenCharacterClockLeavesColumn80AsItWas) {
  TestProgram t;
  Program& p = t.program();
  locate(p, 1, 80);
  printText(p, "#", join);
  t.clock().set("03-05-1990", "09:05:33");
  showClock(p);
  EXPECT_EQ(t.text(1, 80, 1), "#");
  // With a two-digit hour the text's trailing space falls on column 80 and wipes the # that the
  // shorter text left alone.
  t.clock().set("03-05-1990", "10:05:33");
  showClock(p);
  EXPECT_EQ(t.text(1, 69, 12), "10:05:33 AM ");
  EXPECT_EQ(p.console().row, 2);
  EXPECT_EQ(p.console().column, 1);
}

TEST(Clock, RedrawnOnlyWhenTheSecondChanges) {
  TestProgram t;
  Program& p = t.program();
  showClock(p);
  locate(p, 1, 69);
  // The marker overwrites the clock on the screen but not the remembered text, so it survives just
  // as long as nothing is redrawn.
  printText(p, "xxxx", join);
  showClock(p);  // same second: nothing drawn
  EXPECT_EQ(t.text(1, 69, 4), "xxxx");
  t.clock().advance(1000);
  showClock(p);
  EXPECT_EQ(t.text(1, 69, 11), "9:05:34 AM ");
}

TEST(Frame, RowOneShowsFileAndClock) {
  TestProgram t;
  Program& p = t.program();
  drawFrame(p);
  // No file is selected yet, so the 68 columns before the clock are blank.
  EXPECT_EQ(t.row(1), std::string(68, ' ') + "9:05:33 AM");
  EXPECT_EQ(t.fg(1, 69), p.colours.accent);
  EXPECT_EQ(p.console().row, 2);
  EXPECT_EQ(p.console().column, 1);
  EXPECT_EQ(p.console().fg, 0);
  EXPECT_EQ(p.console().bg, p.colours.accent);
  p.selectedFile = "A:CLIENTS.PLD";
  drawFrame(p);  // the clock is reprinted although its second has not changed
  EXPECT_EQ(t.text(1, 1, 13), "A:CLIENTS.PLD");
  EXPECT_EQ(t.text(1, 69, 10), "9:05:33 AM");
  // The frame leaves the cursor at row 2, column 1, so a heading printed straight after it cannot
  // overwrite the file name on row 1.
  printText(p, " SELECT FILES ", join);
  EXPECT_EQ(t.text(1, 1, 13), "A:CLIENTS.PLD");
}

TEST(PollKey, UpperCasesLettersOnlyAndKeepsSpecialKeys) {
  EXPECT_EQ(record::upcase("y"), "Y");
  EXPECT_EQ(record::upcase("\x82z1"), "\x82Z1");
  TestProgram t;
  t.type("y").key(platform::keys::kHome);
  int status = t.run([](Program& p) {
    EXPECT_EQ(pollKeyClockRunning(p), "Y");
    EXPECT_EQ(pollKeyClockRunning(p), platform::keys::kHome);
  });
  // A run whose function simply returns gives -1, unlike the status 1 of a run ended by a failure.
  EXPECT_EQ(status, -1);
}

TEST(PollKey, RefreshesTheClockWhileWaiting) {
  TestProgram t;
  // From 9:05:33, a wait of 2.5 seconds passes two changes of second, hence 9:05:35 below.
  t.pause(2500).type("x");
  t.run([](Program& p) {
    drawFrame(p);
    std::string key;
    // An empty string means no key has come yet, so the caller must keep polling; the polling is
    // also what moves the clock on.
    while ((key = pollKeyClockRunning(p)).empty()) {
    }
    EXPECT_EQ(key, "X");
  });
  EXPECT_EQ(t.text(1, 69, 11), "9:05:35 AM ");
}

TEST(Footer, ChoiceFooterLayoutAndKeys) {
  TestProgram t;
  // The first call skips x and ends on Enter with false; the second skips q and takes the
  // lower-case s as S, giving true. Skipped keys make no beep.
  t.type("x\rqs");
  bool again = true;
  t.run([&](Program& p) {
    again = choiceFooter(p, 21, "TO SELECT FILE", "PRESS <S>");
    EXPECT_FALSE(again);
    again = choiceFooter(p, 21, "TO SELECT FILE", "PRESS <S>");
  });
  EXPECT_TRUE(again);
  EXPECT_EQ(t.text(21, 1, 80), std::string(80, '\xC4'));
  // Both rows put PRESS at column 55: 9 + 14 + 31 and 9 + 22 + 23 each fill 54 columns.
  EXPECT_EQ(t.row(22), "         TO SELECT FILE" + std::string(31, ' ') + "PRESS <S>");
  EXPECT_EQ(t.row(23), "         TO RETURN TO MAIN MENU" + std::string(23, ' ') + "PRESS <ENTER>");
  EXPECT_EQ(t.terminal().beeps, 0);
}

// The one-key question of the print, sort and search screens: ignored keys leave the default
// standing; the answer (or a space on cancel) replaces it, the cursor hidden after.
TEST(OneKey, TakesAcceptedKeysEnterOrACancelKey) {
  const struct {
    std::string keys;
    std::string_view cancelKeys;
    std::optional<char> answer;
    char shown;
  } cases[] = {
      {"xq\r", "\x1b ", 'N', 'N'},  // other keys are ignored, Enter takes the default
      {"y", "\x1b ", 'Y', 'Y'},     // read upper-cased
      {"Zn", "\x1b ", 'N', 'N'},
      {"\x1b", "\x1b ", std::nullopt, ' '},
      {" ", "\x1b ", std::nullopt, ' '},
      {"\x1bY", "", 'Y', 'Y'},  // with no cancel keys Esc is ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TestProgram t;
    t.type(c.keys);
    std::optional<char> answer;
    t.run([&](Program& p) {
      locate(p, 5, 10);
      // Yellow marks the default as not yet answered. When Enter accepts N the character stays the
      // same, so the change to light grey is the visible sign that the answer was written; a
      // cancel leaves the cell yellow.
      setColour(p, kYellow);
      printText(p, "N", join);
      answer = answerOneKey(p, 5, 10, 'N', "YN", c.cancelKeys);
    });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(t.text(5, 10, 1), std::string(1, c.shown));
    EXPECT_EQ(t.fg(5, 10), c.answer ? kLightGrey : kYellow);
    EXPECT_FALSE(t.program().console().cursorShown);
    // The cursor ends one column past the answer after a cancel too.
    EXPECT_EQ(t.program().console().column, 11);
    EXPECT_EQ(t.terminal().beeps, 0);
  }
}

}  // namespace
}  // namespace pelidor::shell
