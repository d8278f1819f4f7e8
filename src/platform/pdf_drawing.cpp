// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF printer's drawing, built as the module pelidor-pdf.so: reads a print run's bytes as the
// printer would (print position, pitch, double width, bold, line and form feeds), places each
// printed character on a dot-matrix form, a laser page or a sheet of labels, and draws the pages
// into the PDF file (pdf_document.h).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/pdf_document.h"
#include "platform/pdf_module.h"
#include "platform/printer_language.h"

namespace pelidor::platform {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLineHeight = 1.0 / 6;  // inches: 6 lines per inch on both printers
constexpr int kLinesPerPage = 66;        // an 11-inch form or page
constexpr double kPageWidth = 8.5;
constexpr double kPageHeight = 11;
constexpr double kLeftMargin = 0.25;          // where the print head's first column starts
constexpr double kLaserTopMargin = 0.5;       // a laser printer's first line starts this far down
constexpr double kBaselineShare = 0.75;       // the part of a line above the baseline
constexpr double kGlyphHeight = 10;           // points: the tallest characters are drawn
constexpr double kCondensedPica = 120.0 / 7;  // Epson condensed print after 10 cpi: 17.14 cpi
constexpr double kCondensedElite = 20;        // and after 12 cpi
constexpr unsigned char kNoBreakSpace = 255;  // in code page 437

// A laser sheet of labels: where its labels lie. The printer columns from one label to the
// next and the pitch are those of its label stock in the printer language.
struct LabelSheet {
  PdfPaper paper;
  double left;    // inches from the sheet's left edge to the first label
  double top;     // inches from the sheet's top edge to the first row
  double across;  // inches from one label's left edge to the next
  double down;    // inches from one row's top edge to the next
};
constexpr LabelSheet kLabelSheets[] = {{PdfPaper::avery5160, 0.15625, 0.5, 2.78125, 1.0},
                                       {PdfPaper::avery5161, 0.15625, 0.5, 4.1875, 1.0}};
// Where a label's text starts inside it: a little in from its left edge, and its six lines
// centred in its inch (the sixth line of a label is always empty).
constexpr double kLabelInsetX = 0.125;
constexpr double kLabelInsetY = 1.0 / 12;

// One printed character and the print mode it was printed in.
struct Mark {
  int page = 0;  // 0-based page (form, sheet) of the run
  int line = 1;  // 1-based line of the page, counting from where the printer starts
  double x = 0;  // the print head, inches right of the first column
  double pitch = 10;
  bool doubleWidth = false;
  bool bold = false;
  unsigned char code = ' ';  // the printer's byte, a code page 437 character
  double advance() const { return (doubleWidth ? 2 : 1) / pitch; }
};

// The printer: follows the control codes the program sends to either printer type and hands
// every character that puts ink on the paper to `sink`. Other bytes below 32 are ignored.
template <typename Sink>
class Interpreter {
 public:
  explicit Interpreter(Sink sink) : sink_(std::move(sink)) {}

  void run(std::span<const unsigned char> bytes) {
    bytes_ = bytes;
    i_ = 0;
    while (i_ < bytes_.size()) {
      unsigned char b = bytes_[i_++];
      if (b >= 32) {
        print(b);
        continue;
      }
      switch (b) {
        case 13:
          head_.x = 0;
          break;
        case 10:
          lineFeed();
          break;
        case kFormFeed:
          newPage();
          head_.doubleWidth = false;
          break;
        case escp::kDoubleWidth:
          head_.doubleWidth = true;
          break;
        case escp::kCondensed:
          condensed_ = true;
          break;
        case kEscape:
          escape();
          break;
        default:
          break;
      }
    }
  }

 private:
  void print(unsigned char code) {
    head_.pitch = pitch();
    head_.code = code;
    pageUsed_ = true;
    if (code != ' ' && code != kNoBreakSpace) sink_(head_);
    head_.x += head_.advance();
  }

  double pitch() const {
    if (!condensed_) return basePitch_;
    if (basePitch_ == 10) return kCondensedPica;
    if (basePitch_ == 12) return kCondensedElite;
    return basePitch_;
  }

  void lineFeed() {
    head_.doubleWidth = false;
    if (++head_.line > kLinesPerPage) newPage();
  }

  void newPage() {
    ++head_.page;
    head_.line = 1;
    head_.x = 0;
    pageUsed_ = false;
  }

  void resetMode() {
    basePitch_ = 10;
    condensed_ = false;
    head_.doubleWidth = false;
    head_.bold = false;
  }

  void escape() {
    if (i_ >= bytes_.size()) return;
    unsigned char c = bytes_[i_++];
    switch (c) {
      case escp::kInitialise:
        resetMode();
        break;
      case escp::kPica:
        basePitch_ = 10;
        break;
      case escp::kElite:
        basePitch_ = 12;
        break;
      case escp::kDoubleStrike:
        head_.bold = true;
        break;
      case escp::kSingleStrike:
        head_.bold = false;
        break;
      case pcl::kReset:  // ends the page when anything was printed on it
        if (pageUsed_) {
          newPage();
        } else {
          head_.line = 1;
          head_.x = 0;
        }
        resetMode();
        break;
      default:
        if (c >= '!' && c <= '/') pclParameters(c);
        // Any other letter is a one-letter command (ESC y, ESC z) with no effect on the page.
        break;
    }
  }

  // A PCL parameterized sequence after ESC and `kind` ("(" for fonts): an optional group
  // letter, then values each closed by a parameter letter; a lower-case letter lets another
  // value follow, an upper-case one ends the sequence. A byte that fits nowhere ends it too
  // and is read again as itself.
  void pclParameters(unsigned char kind) {
    unsigned char group = 0;
    if (i_ < bytes_.size() && bytes_[i_] >= '`' && bytes_[i_] <= '~') group = bytes_[i_++];
    while (i_ < bytes_.size()) {
      std::size_t start = i_;
      std::string value;
      while (i_ < bytes_.size() && (std::isdigit(bytes_[i_]) || bytes_[i_] == '.' ||
                                    bytes_[i_] == '+' || bytes_[i_] == '-')) {
        value += static_cast<char>(bytes_[i_++]);
      }
      if (i_ >= bytes_.size()) return;
      unsigned char letter = bytes_[i_];
      bool more = letter >= '`' && letter <= '~';
      bool last = letter >= '@' && letter <= '^';
      if (!more && !last) {
        i_ = start;
        return;
      }
      ++i_;
      double number = 0;
      if (!value.empty() && value[0] == '+') value.erase(0, 1);
      std::from_chars(value.data(), value.data() + value.size(), number);
      pclParameter(kind, group, number, static_cast<unsigned char>(more ? letter - 32 : letter));
      if (last) return;
    }
  }

  void pclParameter(unsigned char kind, unsigned char group, double value, unsigned char letter) {
    if (kind != pcl::kFont || group != pcl::kFontGroup) return;
    if (letter == pcl::kPitch && value > 0) {
      basePitch_ = value;
      condensed_ = false;
    } else if (letter == pcl::kStrokeWeight) {
      head_.bold = value > 0;
    }
  }

  Sink sink_;
  std::span<const unsigned char> bytes_;
  std::size_t i_ = 0;
  Mark head_;
  double basePitch_ = 10;
  bool condensed_ = false;
  bool pageUsed_ = false;
};

// A character as the PDF draws it, in points from the page's top left corner.
struct Placed {
  double x;
  double baseline;
  double advance;
  double height;  // the glyph size upwards
};

// Puts the marks of a run on its paper.
class Paper {
 public:
  Paper(PdfPaper kind, const PdfSettings& settings, double unitAdvance)
      : kind_(kind), settings_(settings), unitAdvance_(unitAdvance) {
    for (const LabelStock& stock : printerLanguage(PrinterType::laser).labels) {
      if (stock.paper == kind) stock_ = &stock;
    }
    for (const LabelSheet& sheet : kLabelSheets) {
      if (sheet.paper == kind) sheet_ = &sheet;
    }
  }

  Placed place(const Mark& m) const {
    double x = kLeftMargin + m.x;
    double top = (m.line - 1) * kLineHeight;
    if (kind_ == PdfPaper::laserPage) top += kLaserTopMargin;
    if (const LabelSheet* sheet = sheet_; sheet && stock_) {
      // Each label from the sheet's own edges, so that no rounding of the printer's column
      // and line steps can add up across or down the sheet.
      long cell = std::lround(m.x * stock_->pitch);
      long label = std::max(0L, cell / stock_->step);
      x = sheet->left + label * sheet->across + kLabelInsetX +
          (m.x - label * stock_->step / stock_->pitch);
      int fromFirstRow = m.line - 2;  // the sheet's first line is empty
      int row = fromFirstRow >= 0 ? fromFirstRow / 6 : -((5 - fromFirstRow) / 6);
      top = sheet->top + row * sheet->down + kLabelInsetY + (fromFirstRow - 6 * row) * kLineHeight;
    }
    x += settings_.offsetX;
    top += settings_.offsetY;
    double advance = m.advance() * kPointsPerInch;
    // A dot-matrix printer's characters keep the height of its pins at every pitch; a laser
    // printer's font is chosen by its pitch, so its smaller pitches are smaller type.
    double height = kGlyphHeight;
    if (kind_ != PdfPaper::formFeed) {
      height = std::min(kGlyphHeight, kPointsPerInch / (m.pitch * unitAdvance_));
    }
    return Placed{x * kPointsPerInch, (top + kBaselineShare * kLineHeight) * kPointsPerInch,
                  advance, height};
  }

 private:
  PdfPaper kind_;
  const LabelStock* stock_ = nullptr;
  const LabelSheet* sheet_ = nullptr;
  PdfSettings settings_;
  double unitAdvance_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) bool pelidor_draw_pdf(PdfDrawing* drawing) {
  std::span<const unsigned char> run(drawing->run, drawing->size);
  const PdfSettings& settings = drawing->settings;
  PdfPaper kind = settings.paper;

  // Continuous dot-matrix paper is Letter width, or as wide as the widest line of the run
  // needs, in whole inches.
  double width = kPageWidth;
  if (kind == PdfPaper::formFeed) {
    double right = 0;
    Interpreter measure([&](const Mark& m) { right = std::max(right, m.x + m.advance()); });
    measure.run(run);
    double needed = kLeftMargin + right + kLeftMargin;
    if (needed > kPageWidth) width = std::ceil(needed);
  }

  PdfDocument document(width * kPointsPerInch, kPageHeight * kPointsPerInch, drawing->write,
                       drawing->closure);
  std::string problem;
  if (!document.openFaces(problem)) {
    std::snprintf(drawing->problem, sizeof drawing->problem, "%s", problem.c_str());
    return false;
  }
  Paper paper(kind, settings, document.unitAdvance());
  Interpreter draw([&](const Mark& m) {
    Placed p = paper.place(m);
    document.draw(m.page, m.bold, p.advance, p.height, p.x, p.baseline, m.code);
  });
  draw.run(run);
  return document.finish(drawing->pages);
}

}  // namespace pelidor::platform
