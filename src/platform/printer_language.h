// SPDX-License-Identifier: GPL-3.0-or-later
// The languages of the two printer types, as data: the commands of Epson ESC/P (dot matrix) and
// HP PCL (laser), and for each printer type what the printouts send to start a run, set the
// pitch, print a title, break a page, place labels and end a run. The print commands send
// these bytes and the PDF printer reads them back, so both take them from here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/pdf_settings.h"

namespace pelidor::platform {

inline constexpr char kEscape = 27;    // starts every escape sequence of both languages
inline constexpr char kFormFeed = 12;  // ends the page (form, sheet) in both

// Epson ESC/P: commands are ESC and a letter, or a control byte of their own.
namespace escp {
inline constexpr char kInitialise = '@';    // ESC @: the printer's defaults, 10 characters per inch
inline constexpr char kPica = 'P';          // ESC P: 10 characters per inch
inline constexpr char kElite = 'M';         // ESC M: 12 characters per inch
inline constexpr char kAfterPica = 'y';     // ESC y, sent after ESC P; no effect relied on
inline constexpr char kAfterElite = 'z';    // ESC z, sent after ESC M; no effect relied on
inline constexpr char kDoubleStrike = 'G';  // ESC G: double-strike (bold) on
inline constexpr char kSingleStrike = 'H';  // ESC H: and off
inline constexpr char kCondensed = 15;      // condensed print on
inline constexpr char kDoubleWidth = 14;    // double-width print for the rest of the line
}  // namespace escp

// HP PCL: ESC and a letter, or a parameterized sequence: ESC, a kind, a group letter, then
// values each closed by a parameter letter (lower case when another value follows).
namespace pcl {
inline constexpr char kReset = 'E';         // ESC E: ends and ejects the page, defaults again
inline constexpr char kFont = '(';          // the kind of the font sequences
inline constexpr char kFontGroup = 's';     // ESC ( s: the primary font's attributes
inline constexpr char kPitch = 'H';         // value: characters per inch
inline constexpr char kStrokeWeight = 'B';  // value: 0 medium, 3 bold
}  // namespace pcl

// "D": dot matrix, driven with ESC/P; "L": laser, driven with PCL.
enum class PrinterType : char { dotMatrix = 'D', laser = 'L' };

// Label stock of one length, as the labels question offers it.
struct LabelStock {
  char letter;              // the answer to the length question
  std::string_view inches;  // its length as the question shows it: "2.63"
  std::string setUp;        // starts a label run on it, pitch included
  int firstColumn;          // printer column of the first label of a row
  int step;                 // printer columns from one label to the next
  int maxAcross;            // labels across that the paper holds
  double pitch;             // characters per inch of the run
  PdfPaper paper;           // what the PDF printer draws the run on
  int column(int label) const { return firstColumn + step * (label - 1); }  // label from 1
};

// Bytes sent together with whether they end the line (a carriage return after them, and the
// gathered output goes to the printer).
struct PrinterCodes {
  std::string bytes;
  bool endsLine = false;
};

struct PrinterLanguage {
  PrinterType type;
  // Record lists.
  std::string startList;       // starts a record list
  bool lineEndAfterStart;      // a line end follows the start before the first page header
  std::string listPitch;       // at the head of every page: the record lines' condensed pitch
  std::string titleOn;         // before the page title: larger, bold print
  std::string titleOff;        // after it: back to the record lines' print
  int titleCentre;             // printer column the title is centred on, at the title's pitch
  PrinterCodes underSortLine;  // the empty line under the sort line
  std::string pageBreak;       // ends a page before the next page header
  std::string endList;         // after the closing lines
  // Labels.
  std::span<const LabelStock> labels;  // in the order the length question offers them
  int rowsPerSheet;                    // rows of labels on a sheet; 0 for continuous stock
  std::string sheetBreak;              // ends a sheet of labels (after its last row's line end)
  std::string endLabels;               // after the closing block
  int linesAfterLabels;                // empty lines fed out after that
  const LabelStock* stock(char letter) const;
};

const PrinterLanguage& printerLanguage(PrinterType type);

}  // namespace pelidor::platform
