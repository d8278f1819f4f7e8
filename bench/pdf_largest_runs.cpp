// Draws the largest print runs a list can make (32,766 entries, the most a file holds) into
// PDFs and reports for each the bytes of the run, the pages, the time, the size of the PDF and
// the peak memory of the process that drew it (each run is drawn in a process of its own).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/pdf_printer.h"
#include "platform/pdf_streams.h"
#include "support/test_program.h"

using namespace pelidor;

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
  return 0;
}
