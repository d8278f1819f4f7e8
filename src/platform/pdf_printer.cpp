// The PDF printer's drawing, built as the module pelidor-pdf.so: reads a print run's bytes as the
// printer would (print position, pitch, double width, bold, line and form feeds), places each
// printed character on a dot-matrix form, a laser page or a sheet of labels, and draws the pages
// with cairo.
#include "platform/pdf_module.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"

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
constexpr unsigned char kEsc = 27;

// A laser sheet of labels: where its labels lie, and how many printer columns the program
// steps from one label to the next at the pitch it sets for that stock.
struct LabelSheet {
  double left;    // inches from the sheet's left edge to the first label
  double top;     // inches from the sheet's top edge to the first row
  double across;  // inches from one label's left edge to the next
  double down;    // inches from one row's top edge to the next
  int columns;    // printer columns per label
  double pitch;   // characters per inch of the run
};
constexpr LabelSheet kAvery5160{0.15625, 0.5, 2.78125, 1.0, 46, 16.66};
constexpr LabelSheet kAvery5161{0.15625, 0.5, 4.1875, 1.0, 41, 10};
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
  char32_t ch = U' ';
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
        case 12:
          newPage();
          head_.doubleWidth = false;
          break;
        case 14:
          head_.doubleWidth = true;
          break;
        case 15:
          condensed_ = true;
          break;
        case kEsc:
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
    head_.ch = code < 127 ? static_cast<char32_t>(code) : cp437ToUnicode(code);
    pageUsed_ = true;
    if (head_.ch != U' ' && head_.ch != U'\u00A0') sink_(head_);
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
      case '@':
        resetMode();
        break;  // Epson: initialise
      case 'P':
        basePitch_ = 10;
        break;
      case 'M':
        basePitch_ = 12;
        break;
      case 'G':
        head_.bold = true;
        break;  // double strike
      case 'H':
        head_.bold = false;
        break;
      case 'E':  // PCL reset: ends the page when anything was printed on it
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
    if (kind != '(' || group != 's') return;
    if (letter == 'H' && value > 0) {
      basePitch_ = value;
      condensed_ = false;
    } else if (letter == 'B') {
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

// A character as cairo draws it, in points from the page's top left corner.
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
      : kind_(kind), settings_(settings), unitAdvance_(unitAdvance) {}

  Placed place(const Mark& m) const {
    double x = kLeftMargin + m.x;
    double top = (m.line - 1) * kLineHeight;
    if (kind_ == PdfPaper::laserPage) top += kLaserTopMargin;
    if (const LabelSheet* sheet = labelSheet()) {
      // Each label from the sheet's own edges, so that no rounding of the printer's column
      // and line steps can add up across or down the sheet.
      long cell = std::lround(m.x * sheet->pitch);
      long label = std::max(0L, cell / sheet->columns);
      x = sheet->left + label * sheet->across + kLabelInsetX +
          (m.x - label * sheet->columns / sheet->pitch);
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
  const LabelSheet* labelSheet() const {
    if (kind_ == PdfPaper::avery5160) return &kAvery5160;
    if (kind_ == PdfPaper::avery5161) return &kAvery5161;
    return nullptr;
  }

  PdfPaper kind_;
  PdfSettings settings_;
  double unitAdvance_;
};

// Hands cairo's PDF output to the program.
cairo_status_t writePdf(void* closure, const unsigned char* data, unsigned int length) {
  auto* drawing = static_cast<PdfDrawing*>(closure);
  return drawing->write(drawing->closure, data, length) ? CAIRO_STATUS_SUCCESS
                                                        : CAIRO_STATUS_WRITE_ERROR;
}

// Draws the placed characters in runs: the characters printed one after another in one print
// mode on one page, over any number of lines, become one array of glyphs, each glyph where the
// printer put its character. The font is set only when a run needs another one, and each
// character's glyph is looked up once per face.
class Drawer {
 public:
  Drawer(cairo_t* cr, const Paper& paper, double unitAdvance)
      : cr_(cr), paper_(paper), unitAdvance_(unitAdvance) {
    faces_[0] = cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                           CAIRO_FONT_WEIGHT_NORMAL);
    faces_[1] = cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (auto& face : ascii_) std::fill(std::begin(face), std::end(face), kUnknown);
  }
  ~Drawer() {
    for (cairo_font_face_t* face : faces_) cairo_font_face_destroy(face);
  }
  Drawer(const Drawer&) = delete;
  Drawer& operator=(const Drawer&) = delete;

  void add(const Mark& m) {
    Placed p = paper_.place(m);
    bool joins = !glyphRun_.empty() && m.page == page_ && m.bold == runBold_ &&
                 p.height == run_.height && p.advance == run_.advance;
    if (!joins) {
      flush();
      turnTo(m.page);
      run_ = p;
      runBold_ = m.bold;
    }
    // The character stands in the glyph's place until the run's font is set.
    glyphRun_.push_back(cairo_glyph_t{m.ch, p.x, p.baseline});
  }

  // Ends the last page; returns the number of pages drawn.
  int finish() {
    flush();
    cairo_show_page(cr_);
    return onPage_ + 1;
  }

 private:
  void turnTo(int page) {
    while (onPage_ < page) {
      cairo_show_page(cr_);
      ++onPage_;
    }
    page_ = page;
  }

  // The glyph of `ch` in the current font's face.
  unsigned long glyphOf(char32_t ch) {
    int face = runBold_ ? 1 : 0;
    if (ch < kAscii && ascii_[face][ch] != kUnknown) return ascii_[face][ch];
    auto& known = glyphs_[face];
    if (auto found = known.find(ch); found != known.end()) return found->second;
    std::string utf8;
    appendUtf8(utf8, ch);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long index = 0;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                         nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
      index = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
    if (ch < kAscii) {
      ascii_[face][ch] = index;
    } else {
      known.emplace(ch, index);
    }
    return index;
  }

  void flush() {
    if (glyphRun_.empty()) return;
    if (!fontSet_ || runBold_ != fontBold_ || run_.advance != fontAdvance_ ||
        run_.height != fontHeight_) {
      cairo_set_font_face(cr_, faces_[runBold_ ? 1 : 0]);
      cairo_matrix_t size;
      cairo_matrix_init_scale(&size, run_.advance / unitAdvance_, run_.height);
      cairo_set_font_matrix(cr_, &size);
      fontSet_ = true;
      fontBold_ = runBold_;
      fontAdvance_ = run_.advance;
      fontHeight_ = run_.height;
    }
    for (cairo_glyph_t& glyph : glyphRun_)
      glyph.index = glyphOf(static_cast<char32_t>(glyph.index));
    cairo_show_glyphs(cr_, glyphRun_.data(), static_cast<int>(glyphRun_.size()));
    glyphRun_.clear();
  }

  cairo_t* cr_;
  const Paper& paper_;
  double unitAdvance_;
  bool fontSet_ = false;  // the font of the last run drawn
  bool fontBold_ = false;
  double fontAdvance_ = 0;
  double fontHeight_ = 0;
  cairo_font_face_t* faces_[2];  // regular, bold
  static constexpr char32_t kAscii = 128;
  static constexpr unsigned long kUnknown = ~0UL;
  unsigned long ascii_[2][kAscii];                         // of each face, not looked up yet
  std::unordered_map<char32_t, unsigned long> glyphs_[2];  // and beyond ASCII
  int onPage_ = 0;
  int page_ = 0;
  Placed run_{};  // the print mode of the run: its advance and height
  bool runBold_ = false;
  std::vector<cairo_glyph_t> glyphRun_;  // the run, each character where it goes
};

// The advance of the font at size 1: every character of a monospaced font has it.
double unitAdvance(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 1000);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, "0", &extents);
  double advance = extents.x_advance / 1000;
  return advance > 0.1 && advance < 2 ? advance : 0.6;
}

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

  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      writePdf, drawing, width * kPointsPerInch, kPageHeight * kPointsPerInch);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "PELIDOR printout");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "PELIDOR 3.21");
  cairo_t* cr = cairo_create(surface);
  double unit = unitAdvance(cr);
  {
    Paper paper(kind, settings, unit);
    Drawer drawer(cr, paper, unit);
    Interpreter draw([&](const Mark& m) { drawer.add(m); });
    draw.run(run);
    drawing->pages = drawer.finish();
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace pelidor::platform
