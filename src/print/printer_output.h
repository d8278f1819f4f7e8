// SPDX-License-Identifier: GPL-3.0-or-later
// Output to the printer as the print commands see it: texts, tabs and numbers sent through the
// printer port, with the printer's column counter, the line width, and a line feed after every
// carriage return that goes out. Output is gathered up to the end of each line the commands
// print (a record's line, a row of labels) and sent as one piece.
#pragma once

#include <string>
#include <string_view>

#include "platform/condition.h"
#include "platform/console.h"
#include "shell/program.h"

namespace pelidor::print {

// The printer of one print run.
struct Printer {
  explicit Printer(shell::Program& program) : p(program) {}

  shell::Program& p;
  int column = 0;  // printable characters printed since the last carriage return
  int width = 80;  // a printable character that brings the column to the width ends the line
  // While set, a printer that stops taking data is kept in `failed` for the caller (who tries
  // again), and output is dropped until the caller takes it with takeFailure().
  bool catching = false;
  platform::Condition failed;
  bool lineFeedOwed = false;  // a carriage return went out without its line feed
  std::string pending;        // gathered, not yet sent
  int pendingColumn = 0;      // the column counter where `pending` starts
  // Any other printer failure ends the run: nothing more is sent, and `stopReason` says why.
  bool stopped = false;
  std::string stopReason;
};

void setPrinterWidth(Printer& printer, int columns);
// Sends `text`; `end` newline then sends a line end (13, 10), join nothing more.
void printerText(Printer& printer, std::string_view text, platform::End end);
// Moves on to printer column `column` (1-based): a line end first when the column counter is
// already past it, then spaces.
void printerTab(Printer& printer, int column);
// A number in the program's number form (" 5 "), then `end` as for printerText.
void printerNumber(Printer& printer, long value, platform::End end);
// Sends what has been gathered.
void flushPrinter(Printer& printer);
// Fails the attempt for a reason of the caller's (a record that could not be read): what was
// gathered before it goes out first, as it would have without the gathering, and output is
// dropped until takeFailure(). A printer failure that came first stands.
void failAttempt(Printer& printer, platform::Condition c);
// The failure kept while catching, cleared for the next attempt.
platform::Condition takeFailure(Printer& printer);
// Ends the run at the printer port; a failure there stops the printer as a send would.
void finishPrinterRun(Printer& printer);

// A number as text with its leading space (or "-") and no trailing space: " 25".
std::string numberWithSign(long value);

}  // namespace pelidor::print
