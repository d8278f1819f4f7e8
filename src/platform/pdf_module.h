// SPDX-License-Identifier: GPL-3.0-or-later
// Between the program and the PDF printer's drawing, which is a module of its own
// (pelidor-pdf.so) so that the font and compression libraries it needs are loaded only when a
// print run is drawn into a PDF. The module is looked for beside the program, then in the folder it
// is installed in.
#pragma once

#include <cstddef>

#include "platform/pdf_settings.h"

namespace pelidor::platform {

// Takes the next bytes of the PDF; false when they could not be written.
using PdfWrite = bool (*)(void* closure, const unsigned char* data, unsigned int length);

// One print run to draw. The module hands the PDF's bytes to `write` as it makes them, in
// blocks of 64 KiB and the rest at the end.
struct PdfDrawing {
  const unsigned char* run = nullptr;
  std::size_t size = 0;
  PdfSettings settings;  // its paper told already
  PdfWrite write = nullptr;
  void* closure = nullptr;
  int pages = 0;           // set by the module: the pages drawn
  char problem[256] = {};  // set by the module when it cannot draw: why, in words
};

// The module's one entry point, pelidor_draw_pdf: true when the whole PDF was drawn and taken.
using PdfDrawFunction = bool (*)(PdfDrawing* drawing);

inline constexpr const char* kPdfModuleFile = "pelidor-pdf.so";
inline constexpr const char* kPdfDrawSymbol = "pelidor_draw_pdf";

}  // namespace pelidor::platform
