// SPDX-License-Identifier: GPL-3.0-or-later
// The screens both print commands share: the ID-code and printer-type questions, the last
// check before printing, the progress line, the abort message and the run summary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/printer_language.h"
#include "shell/program.h"

namespace pelidor::print {

using platform::PrinterType;

// Before the questions: true when the printer destination can take a run; otherwise its
// problem on row 18, that nothing was printed on row 19, and a key (the main menu follows).
bool destinationWritable(shell::Program& p);
// After a print run: where it went, in words, on row 21.
void showDestination(shell::Program& p);
// "PRINT ID CODES? (Y/N) " on row 8: 'Y', 'N', or cancelled.
std::optional<char> askIdCodes(shell::Program& p);
// "PRINTER TYPE? (D=Dot Matrix, L=Laser) " on row 10.
std::optional<PrinterType> askPrinterType(shell::Program& p);
// "CHECK PRINTER AND PAPER." on row 14, with the status test on the TI Professional. True to
// print, false when Esc cancelled.
bool checkPrinter(shell::Program& p);
// "PROCESSING RECORD: " and the entry number on row 16.
void showProgress(shell::Program& p, long recordNumber);
// "PRINTING ABORTED" on row 16 when `key` is Esc.
void showAbortIfEsc(shell::Program& p, const std::string& key);
// A printer that failed: "Printer failure: " and `reason` on row 18 in the alert colour, and on
// row 19 that the printing stopped; waits for a key (then the main menu follows).
void showPrinterFailure(shell::Program& p, const std::string& reason);
// The counts on rows 18 to 20 and the "TO PRINT AGAIN" footer. True for P (print again),
// false for Enter (back to the main menu).
bool showPrintSummary(shell::Program& p, const shell::PrintCounters& counters, long entryCount);

}  // namespace pelidor::print
