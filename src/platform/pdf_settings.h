// SPDX-License-Identifier: GPL-3.0-or-later
// What the PDF printer draws a run on, and the settings of a PDF printout: shared by the port
// in the program and the drawing module.
#pragma once

namespace pelidor::platform {

// The paper a run is drawn on.
enum class PdfPaper {
  fromRun,    // told by the run's first bytes (see detectPdfPaper)
  formFeed,   // dot-matrix paper: 11-inch forms of 66 lines from the top of each form
  laserPage,  // a laser printer's Letter page: 66 lines from its 0.5-inch top margin
  avery5160,  // laser sheet of 2.63-inch labels, 3 across and 10 down
  avery5161,  // laser sheet of 4-inch labels, 2 across and 10 down
};

struct PdfSettings {
  PdfPaper paper = PdfPaper::fromRun;
  // The printer's own offset in inches, added to every page: right and down.
  double offsetX = 0;
  double offsetY = 0;
  // For a named pipe or a device at the path: how long it may take no data before the run
  // fails (0: no limit). A file is never waited on.
  int stallMs = 0;
};

}  // namespace pelidor::platform
