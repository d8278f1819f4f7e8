// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF printer: a printer port that keeps the bytes of a print run and, when the run ends,
// draws them into a PDF page by page as the dot-matrix (Epson ESC/P) or laser (HP PCL) printer
// would have printed them. The bytes themselves are never changed.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/condition.h"
#include "platform/pdf_settings.h"
#include "platform/printer_port.h"

namespace pelidor::platform {

// The paper of a run, from how it starts (printer_language.h): a laser run with the set-up of
// one of its label stocks is drawn on that sheet of labels, any other laser run on Letter pages,
// and a dot-matrix run on continuous forms.
PdfPaper detectPdfPaper(std::span<const unsigned char> run);

// Draws one print run into a PDF file at `out`, replacing it only once the new file is
// complete. Fails with a device fault (the PDF could not be drawn), a device I/O error (it
// could not be written), with the system's error number where there is one, or device
// unavailable when the drawing module cannot be opened (see pdfPrinterProblem).
// `pages`, when given, receives the number of pages drawn; `problem`, when the PDF could not
// be drawn, why in words (no font, for one).
Condition renderPdf(std::span<const unsigned char> run, const PdfSettings& settings,
                    const std::filesystem::path& out, int* pages = nullptr,
                    std::string* problem = nullptr);

// Opens the drawing module, pelidor-pdf.so, when it is not open yet: empty when it is open,
// otherwise what keeps it from opening, in words.
std::string pdfPrinterProblem();

// Takes a new file name in `folder` for a run printed at the date and time of `clock`:
// PELIDOR-1990-03-05-090533.pdf, or -2, -3 ... after it when that name is taken. The file is
// created empty, so that two programs printing into one folder never take the same name.
Condition takePdfRunName(const std::filesystem::path& folder, Clock& clock,
                         std::filesystem::path& out);

// Clears what PDF runs killed in `folder` left behind: the work file of a run whose process is
// gone, and with it the run's file, still empty, that takePdfRunName had made for its name.
// The files of runs still under way, and every other file, stay.
void clearKilledPdfRuns(const std::filesystem::path& folder);

// Reads a printer offset "X,Y" in inches (each from -1 to 1, for example 0.1,-0.05).
bool parsePdfOffset(std::string_view text, PdfSettings& settings);

// A printer port that writes one PDF per print run to `path`: that file, replaced by each run,
// or, when `path` is a folder, a new file in it per run. `clock` names the files in a folder
// (the system clock when null; it must outlive the port). A run not ended when the port is
// destroyed (the program ended in mid-run) is drawn then, as far as it got.
std::unique_ptr<PrinterPort> makePdfPrinterPort(std::filesystem::path path, PdfSettings settings,
                                                Clock* clock = nullptr);

// A printer port that draws each print run into a PDF and pipes it to a new `/bin/sh -c COMMAND`
// (lp, say), failing as the pipe printer fails: with the first line of the command's error
// output, or its exit status.
std::unique_ptr<PrinterPort> makePdfCommandPrinterPort(std::string command, PdfSettings settings,
                                                       int timeoutMs);

}  // namespace pelidor::platform
