// SPDX-License-Identifier: GPL-3.0-or-later
// render_pdf: draws a saved printer byte stream (a printout sent to a file) into a PDF, as the
// PDF printer does at the end of a print run, and says how many pages it drew and how long
// that took.
//   render_pdf STREAM OUT.pdf [--paper auto|form|laser|5160|5161] [--offset X,Y]
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pdf_printer.h"

using namespace pelidor::platform;

namespace {

// Returns the exit status so that main can end with "return usage()": 2 for a wrong call, while a
// failed read or drawing gives 1.
int usage() {
  std::fputs(
      "Usage: render_pdf STREAM OUT.pdf [--paper auto|form|laser|5160|5161] [--offset X,Y]\n"
      "  --paper   the paper to draw on; auto (the default) tells it from the printout\n"
      "  --offset  the printer's own offset in inches, right and down (e.g. 0.1,-0.05)\n",
      stderr);
  return 2;
}

// An unknown name returns false and leaves the paper as it was.
bool parsePaper(const std::string& name, PdfPaper& paper) {
  if (name == "auto") {
    paper = PdfPaper::fromRun;
  } else if (name == "form") {
    paper = PdfPaper::formFeed;
  } else if (name == "laser") {
    paper = PdfPaper::laserPage;
  } else if (name == "5160") {
    paper = PdfPaper::avery5160;
  } else if (name == "5161") {
    paper = PdfPaper::avery5161;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  PdfSettings settings;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option without its value fails the i + 1 test, falls through to the "--" branch and ends
    // in the usage text. The ++i consumes the value, so an offset such as -0.1,0.05 is not taken
    // for a file name.
    if (arg == "--paper" && i + 1 < argc) {
      if (!parsePaper(argv[++i], settings.paper)) return usage();
    } else if (arg == "--offset" && i + 1 < argc) {
      if (!parsePdfOffset(argv[++i], settings)) return usage();
    } else if (arg.rfind("--", 0) == 0) {
      return usage();
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return usage();

  std::ifstream in(files[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "render_pdf: cannot read %s: %s\n", files[0].c_str(),
                 std::strerror(errno));
    return 1;
  }
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives an empty run, which is still passed on to renderPdf.
  std::vector<unsigned char> run((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());

  // Started after the stream is in memory, so the time covers renderPdf but not the reading.
  auto start = std::chrono::steady_clock::now();
  int pages = 0;
  std::string problem;
  Condition drawn = renderPdf(run, settings, files[1], &pages, &problem);
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  // A Condition that tests true means failure. Only a device error is reported through sysError;
  // otherwise the text in problem is preferred, and the general text for the number is used when
  // that is empty.
  if (drawn) {
    if (drawn.number == condition::deviceIoError) {
      std::fprintf(stderr, "render_pdf: cannot write %s: %s\n", files[1].c_str(),
                   std::strerror(drawn.sysError));
    } else {
      std::fprintf(stderr, "render_pdf: cannot draw the PDF (%s)\n",
                   problem.empty() ? conditionText(drawn.number).c_str() : problem.c_str());
    }
    return 1;
  }
  std::printf("%s: %d page%s from %zu bytes in %.1f ms\n", files[1].c_str(), pages,
              pages == 1 ? "" : "s", run.size(), ms.count());
  return 0;
}
