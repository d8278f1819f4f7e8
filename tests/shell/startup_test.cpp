// SPDX-License-Identifier: GPL-3.0-or-later
// Machine identification, colours and the title screen.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "shell/screen.h"
#include "support/test_program.h"

namespace pelidor::shell {
namespace {

using platform::Firmware;
using platform::MachineKind;
using testing::TestProgram;

// Writes the text byte by byte from a flat address and leaves the rest of the memory alone. The
// address is a copy, so the caller's value does not move.
void store(Firmware& fw, std::uint32_t address, std::string_view text) {
  for (char c : text) fw.memory[address++] = static_cast<std::uint8_t>(c);
}

// The TI machine gives profile 1. For an IBM the model number itself is the profile, from 252 up;
// 251 falls back to 0. A compatible with model 255 also gives 0, so the number counts only
// together with the maker.
TEST(IdentifyMachine, Profiles) {
  EXPECT_EQ(identifyMachine(platform::makeFirmware(MachineKind::ti, 0, true)).profile, 1u);
  EXPECT_EQ(identifyMachine(platform::makeFirmware(MachineKind::ibm, 255, false)).profile, 255u);
  EXPECT_EQ(identifyMachine(platform::makeFirmware(MachineKind::ibm, 252, false)).profile, 252u);
  EXPECT_EQ(identifyMachine(platform::makeFirmware(MachineKind::ibm, 251, false)).profile, 0u);
  EXPECT_EQ(identifyMachine(platform::makeFirmware(MachineKind::compatible, 255, false)).profile,
            0u);
}

TEST(IdentifyMachine, TexasMustBeInTheFirst63BytesInExactCase) {
  Firmware lower;
  // Segment times 16 plus offset gives the flat address, here 0xFE007, where the searched bytes
  // begin.
  store(lower, 0xF400 * 16 + 0xA007, "texas instruments");
  EXPECT_EQ(identifyMachine(lower).profile, 0u);
  Firmware beyond;
  // The 63 bytes have offsets 0 to 62. Five letters from 60 would end at 64, outside; from 58 they
  // end at 62, the last byte searched.
  store(beyond, 0xF400 * 16 + 0xA007 + 60, "Texas");  // starts inside, ends outside
  EXPECT_EQ(identifyMachine(beyond).profile, 0u);
  Firmware inside;
  store(inside, 0xF400 * 16 + 0xA007 + 58, "Texas");
  EXPECT_EQ(identifyMachine(inside).profile, 1u);
}

TEST(IdentifyMachine, MonochromeDisplay) {
  EXPECT_TRUE(identifyMachine(platform::makeFirmware(MachineKind::compatible, 0, true)).monochrome);
  EXPECT_FALSE(identifyMachine(platform::makeFirmware(MachineKind::ibm, 255, false)).monochrome);
  // The TI profile never asks about the display.
  EXPECT_FALSE(identifyMachine(platform::makeFirmware(MachineKind::ti, 0, true)).monochrome);
}

TEST(ChooseColours, ColourAndMonochromeSets) {
  ColourRoles colour = chooseColours(0, false);
  EXPECT_EQ((std::array{colour.alert, colour.frame, colour.text, colour.accent}),
            (std::array{4, 5, 2, 3}));
  ColourRoles mono = chooseColours(255, true);
  EXPECT_EQ((std::array{mono.alert, mono.frame, mono.text, mono.accent}),
            (std::array{7, 15, 7, 15}));
  // Profile 1 keeps the colour set even when the monochrome flag is true.
  ColourRoles ti = chooseColours(1, true);
  EXPECT_EQ(ti.text, 2);
}

TEST(Title, ScreenLayout) {
  TestProgram t;
  // The x ends the title's wait.
  t.type("x11\r");
  // The colours are set before showTitle because it draws with them: below, 5 is the frame role
  // and 3 the accent. Throwing ProgramEnd stops the run before any menu is drawn over the title,
  // and its code, 7, is what run returns.
  EXPECT_EQ(t.run([](Program& p) {
    p.colours = chooseColours(0, false);
    showTitle(p);
    throw ProgramEnd{7, {}};
  }),
            7);
  // The frame is 1 + 77 + 1 = 79 columns wide, so column 80 stays blank, as the two-character
  // checks at column 79 show. text() gives the raw code page 437 bytes, where \xBA is the double
  // upright line.
  EXPECT_EQ(t.rowUtf8(1),
            "╔" + std::string() + platform::cp437ToUtf8(std::string(77, '\xCD')) + "╗");
  EXPECT_EQ(t.text(2, 1, 1), "\xBA");
  EXPECT_EQ(t.text(23, 79, 2), "\xBA ");
  EXPECT_EQ(t.text(24, 1, 1), "\xC8");
  EXPECT_EQ(t.text(24, 79, 2), "\xBC ");
  EXPECT_EQ(t.text(10, 22, 36), "A MAIL/PHONE LIST MANAGEMENT PROGRAM");
  EXPECT_EQ(t.fg(10, 22), 7);
  EXPECT_EQ(t.text(12, 34, 12), "Version 3.21");
  EXPECT_EQ(t.text(18, 32, 17), "Autoinstalled for");
  EXPECT_EQ(t.text(20, 24, 33), "IBM-COMPATIBLE PERSONAL COMPUTERS");
  EXPECT_EQ(t.fg(20, 24), 14);
  EXPECT_EQ(t.fg(5, 17), 5);
  EXPECT_NE(t.text(5, 17, 1), " ");
  for (int r = 14; r <= 16; ++r) EXPECT_EQ(t.fg(r, 40), 3) << r;
  EXPECT_EQ(t.row(25), "");
}

TEST(Title, TiProfileTextsAndEnterLabel) {
  TestProgram t;
  // The firmware has to be replaced before runAll, which identifies the machine from it. It
  // reports a monochrome display, yet the text colour below is still 2.
  t.program().platform.firmware = platform::makeFirmware(MachineKind::ti, 0, true);
  t.type(" 11\r");
  EXPECT_EQ(t.runAll(), 0);
  EXPECT_EQ(t.program().enterKeyLabel, "PRESS <RETURN>");
  EXPECT_EQ(t.program().colours.text, 2);
}

TEST(Title, KeyEndsTheTitleAndIsDiscarded) {
  TestProgram t;
  t.type("7");  // ends the title; the menu must not see it
  t.runAll();
  EXPECT_EQ(t.text(6, 36, 9), "MAIN MENU");
  EXPECT_EQ(t.text(23, 25, 29), std::string(29, ' '));
  EXPECT_EQ(t.text(21, 49, 2), "__");
}

TEST(Title, EndsByItselfAfterAboutThreeSeconds) {
  TestProgram t;
  // The keys come 100 ms after the three seconds are up. A title still waiting would swallow the
  // first 1 and leave the menu with 1 instead of 11.
  t.pause(3100).type("11\r");
  EXPECT_EQ(t.runAll(), 0);
  EXPECT_GE(t.clock().steadyMs(), 3000);
}

TEST(Title, WaitEndsOnTimeBetweenClockSeconds) {
  // Started half-way through a clock second, the title's waits must not run on to the tick
  // after its three seconds are up.
  TestProgram t;
  // Starting at 500 ms, three seconds end at 3500. A wait that only looked at whole clock seconds
  // would run on to 4000.
  t.clock().advance(500);
  // The keyboard stays quiet well past the title's end, so only the time can end it.
  t.pause(5000);
  std::int64_t endedMs = 0;
  t.run([&](Program& p) {
    showTitle(p);
    endedMs = p.platform.clock->steadyMs();
    throw ProgramEnd{0, {}};
  });
  EXPECT_EQ(endedMs, 3500);
}

TEST(Title, IbmProfileLine) {
  TestProgram t;
  t.program().platform.firmware = platform::makeFirmware(MachineKind::ibm, 254, false);
  t.run([](Program& p) {
    // showTitle is called directly, so the profile that selects the machine line is set by hand.
    p.profile = 254;
    showTitle(p);
  });
  EXPECT_EQ(t.text(20, 30, 22), "IBM PERSONAL COMPUTERS");
}

}  // namespace
}  // namespace pelidor::shell
