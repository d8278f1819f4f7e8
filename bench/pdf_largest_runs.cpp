// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the largest print runs a list can make (32,766 entries, the most a file holds) into
// PDFs and reports for each the bytes of the run, the pages, the time, the size of the PDF and
// the peak memory of the process that drew it (each run is drawn in a process of its own).
// Then, side by side, the record list of the largest list printed by the program on the
// in-memory printer and the same printout drawn into a PDF, best of five each in processor
// time (user and system, which the load of a shared machine disturbs least), with the ratio.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "datafile/list_file.h"
#include "platform/pdf_printer.h"
#include "platform/pdf_streams.h"
#include "print/record_lists.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

using namespace pelidor;
namespace fixture = pelidor::testing;

namespace {

double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Prints the whole list as a record list on the in-memory printer (`printer` D or L); returns
// the seconds it took and the printout in `run`.
double printInMemory(const std::string& data, char printer, std::string& run) {
  fixture::TestProgram t;
  fixture::writeFileBytes(t.driveA() / "BIG.PLD", data);
  t.program().selectedFile = "A:BIG.PLD";
  t.type(std::string("1\r32766\rY") + printer + "\r").pause(1).type("\r");
  double start = processorSeconds();
  t.run([](shell::Program& p) { datafile::withSelectedFile(p, print::printRecordLists); });
  double seconds = processorSeconds() - start;
  run = t.printer().runs.empty() ? std::string() : t.printer().runs[0];
  return seconds;
}

void sideBySide(const char* what, char printer, const std::string& data,
                const std::filesystem::path& out) {
  double memory = 1e9;
  double pdf = 1e9;
  std::string run;
  int pages = 0;
  for (int k = 0; k < 5; ++k) {
    memory = std::min(memory, printInMemory(data, printer, run));
    auto bytes = std::span(reinterpret_cast<const unsigned char*>(run.data()), run.size());
    double start = processorSeconds();
    if (platform::renderPdf(bytes, {}, out, &pages)) {
      std::printf("%s: the PDF failed\n", what);
      return;
    }
    pdf = std::min(pdf, processorSeconds() - start);
  }
  std::printf(
      "%s, %d pages: in memory %.3f s, PDF %.3f s of processor time, PDF against "
      "memory %.1fx\n",
      what, pages, memory, pdf, pdf / memory);
}

}  // namespace

int main() {
  constexpr int kEntries = 32766;
  std::vector<pdfstreams::Entry> list = pdfstreams::entries(kEntries);
  struct Run {
    const char* name;
    std::string bytes;
  };
  const Run runs[] = {
      {"dot-matrix record list", pdfstreams::recordList(false, true, list)},
      {"laser record list", pdfstreams::recordList(true, true, list)},
      {"laser 2.63-inch labels, 3 across", pdfstreams::labels('L', 'S', 3, false, list)},
      {"dot-matrix 2.5-inch labels, 3 across", pdfstreams::labels('D', 'V', 3, true, list)},
  };
  pelidor::testing::TempDir dir;
  for (const Run& run : runs) {
    std::filesystem::path out = dir / "run.pdf";
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
      auto start = std::chrono::steady_clock::now();
      int pages = 0;
      auto bytes =
          std::span(reinterpret_cast<const unsigned char*>(run.bytes.data()), run.bytes.size());
      platform::Condition drawn = platform::renderPdf(bytes, {}, out, &pages);
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (drawn) {
        std::printf("%s: failed, condition %d\n", run.name, drawn.number);
        _exit(1);
      }
      std::printf("%s: %zu bytes, %d pages, %.0f ms, PDF %.1f MB", run.name, run.bytes.size(),
                  pages, ms, static_cast<double>(std::filesystem::file_size(out)) / 1e6);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf(", peak memory %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
  }
  std::string data = fixture::sampleList(32766);
  sideBySide("dot-matrix record list of 32 766 entries", 'D', data, dir / "list.pdf");
  sideBySide("laser record list of 32 766 entries", 'L', data, dir / "list.pdf");
  return 0;
}
