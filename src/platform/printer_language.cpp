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
    PrinterType::dotMatrix,
    kEpsonPica,
    true,
    std::string(1, escp::kCondensed),
    std::string(1, escp::kDoubleWidth) + esc(escp::kDoubleStrike),
    esc(escp::kSingleStrike),
    32,
    {std::string{'\r', escp::kCondensed}, false},
    std::string{'\r', kFormFeed},
    std::string(1, kFormFeed) + esc(escp::kInitialise),
    kDotMatrixLabels,
    0,
    {},
    esc(escp::kInitialise),
    6,
};

const PrinterLanguage kLaser{
    PrinterType::laser,
    kPclReset,
    false,
    pclFont("16.66H"),
    pclFont("10h") + pclFont("3B"),
    pclFont("0b") + pclFont("16.66H"),
    38,
    {{}, true},
    std::string{'\r', kFormFeed},
    kPclReset,
    kLaserLabels,
    10,
    std::string{'\r', kFormFeed},
    kPclReset,
    0,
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
