// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF file the PDF printer writes: pages of printer characters, each drawn in the regular or
// bold face of a monospaced font at its own place, size and width. Part of the module
// pelidor-pdf.so. The file is written as it is drawn, page by page; the fonts, embedded as
// subsets of the characters used, and the page tree follow the last page.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf_module.h"

namespace pelidor::platform {

// The printer characters whose widths set the scale of the others and fill the gaps.
inline constexpr unsigned int kZeroCode = '0';
inline constexpr unsigned int kSpaceCode = ' ';

// One face of the printout's font: the font file fontconfig chooses, and for each printer
// character (a code page 437 byte) its glyph and width.
struct PdfFace {
  std::string file;
  int index = 0;  // of the face in its file
  std::string postscriptName;
  void* face = nullptr;  // hb_face_t
  unsigned int unitsPerEm = 1000;
  unsigned int glyph[256] = {};
  double width[256] = {};  // in thousandths of the em
  bool used[256] = {};     // drawn in the printout
};

class PdfDocument {
 public:
  PdfDocument(double pageWidth, double pageHeight, PdfWrite write, void* closure);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Finds the two faces of the font; false when there is no font to draw with, and `problem`
  // says why.
  bool openFaces(std::string& problem);
  // The width of the regular face's characters as a share of the em.
  double unitAdvance() const { return faces_[0].width[kZeroCode] / 1000; }

  // Draws printer character `code` on `page` (0-based, never lower than the last one drawn)
  // with its left edge at `x` and its baseline at `baseline`, in points from the page's top
  // left corner, `advance` points wide and `height` points tall.
  void draw(int page, bool bold, double advance, double height, double x, double baseline,
            unsigned char code);

  // Ends the last page and writes the fonts, the page tree and the index; false when the PDF
  // could not be made or written. `pages` receives the number of pages.
  bool finish(int& pages);

 private:
  void turnTo(int page);
  void endText();
  void endPage();
  void startLine(bool bold, double scale, double height, double x, double baseline);
  void putCode(unsigned char code);
  int newObject();
  void beginObject(int number);
  void writeStream(int number, std::string_view dictionary, std::string_view data);
  bool writeFont(int face, int font);
  void emit(std::string_view text);
  void flushOutput(bool last = false);

  double pageWidth_;
  double pageHeight_;
  PdfWrite write_;
  void* closure_;
  bool failed_ = false;
  std::string out_;                      // written out in blocks
  std::size_t written_ = 0;              // bytes handed to write_
  std::vector<std::size_t> offsets_{0};  // of each object, by number
  std::vector<int> pageObjects_;
  PdfFace faces_[2];  // regular, bold
  z_stream zip_{};
  bool zipOpen_ = false;
  std::vector<unsigned char> zipped_;

  // The page being drawn: its content stream, and the text line being drawn in it.
  int page_ = 0;
  std::string content_;
  bool inText_ = false;    // between BT and ET
  bool inString_ = false;  // inside a ( ) string of the line's TJ array
  bool inLine_ = false;    // a TJ array is open
  int lineFace_ = -1;      // the face set with Tf on this page (-1: none yet)
  double lineScale_ = 0;   // the line's horizontal scale: points per em
  double lineHeight_ = 0;
  double lineBaseline_ = 0;
  double lineX_ = 0;  // where the next character of the line would fall
  bool lineBold_ = false;
  double scaledAdvance_ = 0;  // the last advance drawn, and its horizontal scale
  double scale_ = 0;
};

}  // namespace pelidor::platform
