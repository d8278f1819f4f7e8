// SPDX-License-Identifier: GPL-3.0-or-later
// Sorts a data file with the program's own sort engine, without a screen, and rewrites it:
// the whole command as one process, to be timed beside other programs.
//
//   sort_file FILE ORDER CAPITALS     ORDER 1-8, CAPITALS Y or N
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "datafile/list_file.h"
#include "platform/headless.h"
#include "shell/program.h"
#include "sort/sort_menu.h"
#include "support/test_program.h"

using namespace pelidor;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sort_file FILE ORDER CAPITALS\n");
    return 2;
  }
  // Made absolute because a bare LIST.PLD has an empty parent path, and the folder is needed for
  // drive A below.
  std::filesystem::path path = std::filesystem::absolute(argv[1]);
  int order = std::atoi(argv[2]);
  // Anything that does not begin with y or Y counts as N, an empty argument included.
  char capitals = argv[3][0] == 'y' || argv[3][0] == 'Y' ? 'Y' : 'N';
  // atoi turns text that is not a number into 0, which is refused here, before the cast to
  // SortOrder.
  if (order < 1 || order > 8) {
    std::fprintf(stderr, "sort_file: ORDER is 1 to 8\n");
    return 2;
  }

  platform::Platform platform;
  platform.terminal = std::make_unique<platform::HeadlessTerminal>();
  platform.clock = std::make_unique<platform::SystemClock>();
  // The file's folder becomes drive A, so /data/LIST.PLD is opened as A:LIST.PLD.
  platform.drives.folders[0] = path.parent_path().string();
  shell::Program p(platform);
  p.rule = shell::Rule::errorTrap;
  p.selectedFile = "A:" + path.filename().string();

  datafile::ListFile file;
  if (platform::Condition c = pelidor::testing::openListFile(platform.drives, p.selectedFile,
                                                             platform.clock->dateText(), file)) {
    std::fprintf(stderr, "sort_file: cannot open %s: %s\n", argv[1],
                 platform::systemReport(c, 0).c_str());
    return 1;
  }
  // The program holds only a pointer, so file has to outlive the sort.
  p.listFile = &file;
  sort::SortStats stats;
  try {
    if (sort::sortFile(p, static_cast<sort::SortOrder>(order), capitals, &stats) ==
        sort::SortOutcome::notWritten) {
      std::fprintf(stderr, "sort_file: the disk refused the sorted list; it is as it was\n");
      return 1;
    }
  } catch (const shell::ProgramEnd& end) {
    std::fprintf(stderr, "%s\n", end.report.c_str());
    return end.status;
  }
  // lastRecord is read after the sort, so the removed entries are added back: 98 with 3 removed
  // gives 98 - 1 + 3 = 100.
  std::printf("%d entries: %lld comparisons, %lld exchanges, %d deleted removed\n",
              file.lastRecord - 1 + stats.removed, stats.comparisons, stats.exchanges,
              stats.removed);
  return 0;
}
