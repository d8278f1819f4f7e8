// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line options.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelidor::shell {
namespace {

TEST(Options, DrivesPrinterAndMachine) {
  Settings s;
  // A value may be the next word or follow "=" in the same word. In --drive=C=/srv only the first
  // "=" ends the option's name, so the value is C=/srv. The drive letter, in either case, picks
  // the index: b fills folders[1] and C fills folders[2]. An empty return means success.
  EXPECT_EQ(parseOptions({"--drive", "b=/tmp/lists", "--drive=C=/srv", "--printer", "|lp -o raw",
                          "--machine", "ibm", "--model", "253", "--monochrome"},
                         s),
            "");
  EXPECT_EQ(s.drives.folders[0], "");  // not named: the data folder, once settled
  EXPECT_EQ(s.drives.folders[1], "/tmp/lists");
  EXPECT_EQ(s.drives.folders[2], "/srv");
  EXPECT_EQ(s.printer, "|lp -o raw");
  EXPECT_EQ(s.machine, platform::MachineKind::ibm);
  EXPECT_EQ(s.model, 253);
  EXPECT_TRUE(s.monochrome);
}

// "~" and "~/" at the start of a drive folder or of a printer destination's path are the home
// folder; a command, and "~user", are left to whoever reads them.
TEST(Options, TildeIsTheHomeFolder) {
  struct Case {
    std::vector<std::string> args;
    std::string printer;
    std::string driveB;
  };
  const std::string home = "/home/ann";
  for (const Case& c : {
           Case{{"--printer", "pdf:~/labels.pdf"}, "pdf:" + home + "/labels.pdf", ""},
           Case{{"--printer=pdf:~"}, "pdf:" + home, ""},
           Case{{"--printer", "~/out.prn"}, home + "/out.prn", ""},
           Case{{"--printer", "|lp ~/x"}, "|lp ~/x", ""},
           Case{{"--printer", "pdf:|lp -d office"}, "pdf:|lp -d office", ""},
           Case{{"--printer", "~ann/out.prn"}, "~ann/out.prn", ""},
           Case{{"--drive", "b=~/lists"}, "", home + "/lists"},
           Case{{"--drive=B=~"}, "", home},
       }) {
    Settings s;
    // The home folder has to be in the settings before parsing, because "~" is replaced while the
    // options are read.
    s.home = home;
    EXPECT_EQ(parseOptions(c.args, s), "") << c.args[0];
    EXPECT_EQ(s.printer, c.printer) << c.args[0];
    EXPECT_EQ(s.drives.folders[1], c.driveB) << c.args[0];
  }
  // With no home folder known, "~" is kept as typed and is not an error.
  Settings noHome;
  ASSERT_EQ(parseOptions({"--printer", "pdf:~/labels.pdf"}, noHome), "");
  EXPECT_EQ(noHome.printer, "pdf:~/labels.pdf");
}

TEST(Options, BadOptionsGiveAOneLineMessage) {
  // Each row fails for its own reason: K is past the last drive letter, A names no folder, and 256
  // is one above the largest model number. A word that is no option, such as extra, is refused as
  // well.
  const std::vector<std::vector<std::string>> bad = {
      {"--drive", "K=/tmp"}, {"--drive", "A"},   {"--drive"},
      {"--machine", "mac"},  {"--model", "256"}, {"--model", "x"},
      {"--printer"},         {"--frobnicate"},   {"extra"},
  };
  for (const auto& args : bad) {
    Settings s;
    std::string error = parseOptions(args, s);
    EXPECT_FALSE(error.empty()) << args[0];
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// A word the program does not know, command or option, is named and points to --help; the
// word "help" alone is --help.
TEST(Options, UnknownWordsPointToHelp) {
  for (std::string word : {"frobnicate", "--frobnicate", "-x"}) {
    Settings s;
    EXPECT_EQ(parseOptions({word}, s),
              "unknown command or option " + word + " (pelidor --help lists them)");
  }
  Settings s;
  EXPECT_EQ(parseOptions({"help"}, s), "");
  EXPECT_TRUE(s.help);
  Settings late;
  // After another option, help is an ordinary unknown word, so this must fail where the lone word
  // succeeds.
  EXPECT_NE(parseOptions({"--monochrome", "help"}, late), "");
}

// Only a word that is no option at all reads as unknown, not a known option with a bad value.
TEST(Options, UnknownIsToldApartFromABadValue) {
  // --monochrome takes no value, so the help after it is read as a word of its own and is unknown.
  // In --machine unknown the bad value happens to be the word "unknown": the flag must not be
  // derived from the text of the message.
  const struct {
    std::vector<std::string> args;
    bool unknown;
  } cases[] = {
      {{"--colour", "red"}, true},
      {{"--monochrome", "help"}, true},
      {{"--machine", "unknown"}, false},
      {{"--printer-timeout", "0"}, false},
      {{"--drive"}, false},
  };
  for (const auto& c : cases) {
    Settings s;
    OptionsOutcome read = readOptions(c.args, s);
    EXPECT_FALSE(read.message.empty()) << c.args[0];
    EXPECT_EQ(read.unknown, c.unknown) << c.args[0];
  }
  Settings s;
  EXPECT_EQ(readOptions({"--monochrome"}, s).message, "");
  EXPECT_FALSE(readOptions({"--monochrome"}, s).unknown);
}

TEST(Options, PrinterOffsetForPdfPrintouts) {
  Settings s;
  // The offset is two numbers with a comma between, x first, and either may carry a sign and a
  // fraction.
  EXPECT_EQ(parseOptions({"--printer", "pdf:/tmp/lists", "--printer-offset", "0.1,-0.05"}, s), "");
  EXPECT_EQ(s.printer, "pdf:/tmp/lists");
  EXPECT_DOUBLE_EQ(s.printerOffset.x, 0.1);
  EXPECT_DOUBLE_EQ(s.printerOffset.y, -0.05);
  // "1" lacks the second number. "2,0" is well formed and still refused, so the range is checked
  // as well as the form.
  for (const char* bad : {"1", "2,0", "x,y", ""}) {
    Settings t;
    EXPECT_FALSE(parseOptions({"--printer-offset", bad}, t).empty()) << bad;
  }
  Settings t;
  EXPECT_FALSE(parseOptions({"--printer", "pdf:"}, t).empty());
}

TEST(Options, PrinterTimeoutInSeconds) {
  Settings s;
  // The default is 20 seconds. The option is given in seconds but kept in milliseconds, so 2.5
  // becomes 2500.
  EXPECT_EQ(s.printerTimeoutMs, 20'000);
  EXPECT_EQ(parseOptions({"--printer-timeout", "2.5"}, s), "");
  EXPECT_EQ(s.printerTimeoutMs, 2'500);
  // The same settings are parsed into again, and the later value replaces the earlier one.
  EXPECT_EQ(parseOptions({"--printer-timeout=30"}, s), "");
  EXPECT_EQ(s.printerTimeoutMs, 30'000);
  // Zero is refused in both spellings. 1.2345 has a digit finer than a millisecond, 3601 is too
  // large, and "1." has no digit after its point.
  for (const char* bad : {"0", "0.0", "-1", "1.2345", "3601", "x", "1.", ""}) {
    Settings t;
    EXPECT_FALSE(parseOptions({"--printer-timeout", bad}, t).empty()) << bad;
  }
  // A "|" needs a command after it, just as pdf: needs a destination.
  EXPECT_FALSE(parseOptions({"--printer", "|"}, s).empty());
}

}  // namespace
}  // namespace pelidor::shell
