// SPDX-License-Identifier: GPL-3.0-or-later
// The two printer languages' tables.
#include "platform/printer_language.h"

#include <array>

namespace pelidor::platform {
namespace {

std::string esc(char letter) {
  return std::string{kEscape, letter};
}

// ESC ( s with one or more values, each closed by its parameter letter: pclFont("10h").
std::string pclFont(std::string_view values) {
  return esc(pcl::kFont) + pcl::kFontGroup + std::string(values);
}

const std::string kEpsonPica = esc(escp::kInitialise) + esc(escp::kPica) + esc(escp::kAfterPica);
const std::string kEpsonElite = esc(escp::kInitialise) + esc(escp::kElite) + esc(escp::kAfterElite);
const std::string kPclReset = esc(pcl::kReset);

// Each stock: letter, inches, set-up, first column, step, most across, pitch, paper.
// Continuous label stock: five across on a wide carriage. Condensed print after pica is
// 17.14 characters per inch.
const std::array<LabelStock, 5> kDotMatrixLabels{{
    {'V', "2.5", kEpsonPica + escp::kCondensed, 1, 45, 5, 120.0 / 7, PdfPaper::formFeed},
    {'S', "3", kEpsonElite, 1, 38, 5, 12, PdfPaper::formFeed},
    {'M', "3.25", kEpsonElite, 1, 41, 5, 12, PdfPaper::formFeed},
    {'L', "3.5", kEpsonElite, 1, 44, 5, 12, PdfPaper::formFeed},
    {'X', "4", kEpsonPica, 1, 41, 5, 10, PdfPaper::formFeed},
}};

// Letter sheets of labels: 3 across of 2.63 inches, or 2 across of 4 inches.
const std::array<LabelStock, 2> kLaserLabels{{
    {'S', "2.63", kPclReset + pclFont("16.66h"), 2, 46, 3, 16.66, PdfPaper::avery5160},
    {'L', "4", kPclReset + pclFont("10h"), 2, 41, 2, 10, PdfPaper::avery5161},
}};

const PrinterLanguage kDotMatrix{
    .type = PrinterType::dotMatrix,
    .startList = kEpsonPica,
    .lineEndAfterStart = true,
    .listPitch = std::string(1, escp::kCondensed),
    .titleOn = std::string(1, escp::kDoubleWidth) + esc(escp::kDoubleStrike),
    .titleOff = esc(escp::kSingleStrike),
    .titleCentre = 32,
    .underSortLine = {std::string{'\r', escp::kCondensed}, false},
    .pageBreak = std::string{'\r', kFormFeed},
    .endList = std::string(1, kFormFeed) + esc(escp::kInitialise),
    .labels = kDotMatrixLabels,
    .rowsPerSheet = 0,
    .sheetBreak = {},
    .endLabels = esc(escp::kInitialise),
    .linesAfterLabels = 6,
};

const PrinterLanguage kLaser{
    .type = PrinterType::laser,
    .startList = kPclReset,
    .lineEndAfterStart = false,
    .listPitch = pclFont("16.66H"),
    .titleOn = pclFont("10h") + pclFont("3B"),
    .titleOff = pclFont("0b") + pclFont("16.66H"),
    .titleCentre = 38,
    .underSortLine = {{}, true},
    .pageBreak = std::string{'\r', kFormFeed},
    .endList = kPclReset,
    .labels = kLaserLabels,
    .rowsPerSheet = 10,
    .sheetBreak = std::string{'\r', kFormFeed},
    .endLabels = kPclReset,
    .linesAfterLabels = 0,
};

}  // namespace

const LabelStock* PrinterLanguage::stock(char letter) const {
  for (const LabelStock& s : labels) {
    if (s.letter == letter) return &s;
  }
  return nullptr;
}

const PrinterLanguage& printerLanguage(PrinterType type) {
  return type == PrinterType::laser ? kLaser : kDotMatrix;
}

}  // namespace pelidor::platform
