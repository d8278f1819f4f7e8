// SPDX-License-Identifier: GPL-3.0-or-later
// How long the print commands take on the largest data file (32 766 entries): a record list
// and three-across labels, on the in-memory printer and into a printer file on disk.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "datafile/list_file.h"
#include "platform/printer_port.h"
#include "print/mailing_labels.h"
#include "print/record_lists.h"
#include "support/pld_fixture.h"
#include "support/test_program.h"

using namespace pelidor;
namespace fixture = pelidor::testing;

namespace {

// Each call builds its own TestProgram and writes the list to its drive A, so no run meets what an
// earlier one left. Returns the seconds so that main can form the ratios.
double measure(const char* what, bool labels, bool toFile, const std::string& data) {
  fixture::TestProgram t;
  fixture::writeFileBytes(t.driveA() / "BIG.PLD", data);
  t.program().selectedFile = "A:BIG.PLD";
  std::string out = (t.driveA() / "PRINTER.PRN").string();
  // Replaces the in-memory printer before the run starts; the file lies in the folder of drive A.
  if (toFile) t.usePrinter(std::make_unique<platform::FilePrinter>(out, 20'000));
  // The keys are queued before the clock starts, so preparing them is not part of the time.
  t.type(labels ? "1\r32766\rY3DL\r" : "1\r32766\rYD\r").pause(1).type("\r");
  // Wall-clock time, so waiting for the disk counts as well.
  auto start = std::chrono::steady_clock::now();
  t.run([labels](shell::Program& p) {
    datafile::withSelectedFile(p, labels ? print::printMailingLabels : print::printRecordLists);
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Read back after the time is taken. In memory only the first run is counted, and 0 if nothing
  // was printed.
  std::size_t bytes = toFile ? fixture::readFileBytes(out).size()
                             : (t.printer().runs.empty() ? 0 : t.printer().runs[0].size());
  std::printf("%-44s %7.3f s  %9zu bytes  %6.1f MB/s\n", what, seconds, bytes,
              static_cast<double>(bytes) / seconds / 1e6);
  return seconds;
}

}  // namespace

int main() {
  std::string data = fixture::sampleList(32766);
  double listMemory = measure("record list, 32 766 entries, in memory", false, false, data);
  double listFile = measure("record list, 32 766 entries, printer file", false, true, data);
  double labelsMemory = measure("labels 3 across, 32 766 entries, in memory", true, false, data);
  double labelsFile = measure("labels 3 across, 32 766 entries, printer file", true, true, data);
  // Above 1 the file is slower: 0.6 s against 0.4 s prints 1.50x.
  std::printf("printer file against memory: record list %.2fx, labels %.2fx\n",
              listFile / listMemory, labelsFile / labelsMemory);
  return 0;
}
