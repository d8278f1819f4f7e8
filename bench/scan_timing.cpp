// SPDX-License-Identifier: GPL-3.0-or-later
// Measures, on a data file, the computation of a search that finds nothing (the whole file
// scanned, in three modes) and of DISPLAY RECORDS showing one page, on the headless screen.
//
//   scan_timing LIST.PLD [RUNS]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datafile/list_file.h"
#include "platform/headless.h"
#include "present/display.h"
#include "search/search_engine.h"
#include "shell/program.h"
#include "support/test_program.h"

using namespace pelidor;

namespace {

// Processor time of the whole process, so waiting for the disk or for other processes is not
// counted. 2 s and 500,000,000 ns give 2500 ms.
double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. It needs at least one value; with an
// even count it returns the upper of the two middle ones, as v[2] of four.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scan_timing LIST.PLD [RUNS]\n");
    return 2;
  }
  std::filesystem::path path = std::filesystem::absolute(argv[1]);
  int runs = argc > 2 ? std::atoi(argv[2]) : 21;

  platform::Platform platform;
  auto owned = std::make_unique<platform::HeadlessTerminal>();
  platform::HeadlessTerminal& terminal = *owned;
  platform.terminal = std::move(owned);
  platform.clock = std::make_unique<platform::SystemClock>();
  platform.drives.folders[0] = path.parent_path().string();
  shell::Program p(platform);
  p.rule = shell::Rule::errorTrap;
  p.selectedFile = "A:" + path.filename().string();
  datafile::ListFile file;
  if (pelidor::testing::openListFile(platform.drives, p.selectedFile, platform.clock->dateText(),
                                     file)) {
    std::fprintf(stderr, "scan_timing: cannot open %s\n", argv[1]);
    return 1;
  }
  p.listFile = &file;
  int entries = file.lastRecord - 1;

  struct Mode {
    search::SearchMode mode;
    const char* key;
    bool ignoreCase = false;
  };
  // The last: letter case ignored, with a key of two words, which the name search also tries
  // first name first.
  const Mode modes[] = {{search::SearchMode::name, "QQQQQ"},
                        {search::SearchMode::city, "QQQQQ"},
                        {search::SearchMode::telephone, "9999999999"},
                        {search::SearchMode::name, "QQQQQ QQQQQ", true}};
  std::printf("search with no match over %d entries, computation (processor time):\n", entries);
  for (const Mode& m : modes) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
      // The prompt at the end takes Enter once the scan is over.
      terminal.pause(1);
      terminal.type("\r");
      search::SearchScan scan;
      scan.end = file.lastRecord;
      search::SearchOptions options;
      options.ignoreCase = m.ignoreCase;
      double start = cpuMs();
      search::scanForMatches(p, m.mode, m.key, options, scan);
      times.push_back(cpuMs() - start);
    }
    std::printf(
        "  %-17s %7.2f ms\n",
        (std::string(search::modeLabel(m.mode)) + (m.ignoreCase ? ", ANY CASE" : "")).c_str(),
        median(times));
  }

  std::vector<double> first, last;
  std::string lastPage = std::to_string(std::max(1, entries - 9));
  for (int r = 0; r < runs; ++r) {
    for (auto* out : {&first, &last}) {
      // Range, the page's pause, and Enter at the footer.
      terminal.type(out == &first ? "1\r10\r" : lastPage + "\r" + std::to_string(entries) + "\r");
      terminal.pause(1);
      terminal.type(" ");
      terminal.pause(1);
      terminal.type("\r");
      double start = cpuMs();
      present::displayRecords(p);
      out->push_back(cpuMs() - start);
    }
  }
  std::printf("DISPLAY RECORDS, one page of ten with its range question and footer:\n");
  std::printf("  first page        %7.2f ms\n  last page         %7.2f ms\n", median(first),
              median(last));
  return 0;
}
