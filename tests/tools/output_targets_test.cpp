// SPDX-License-Identifier: GPL-3.0-or-later
// No output lands over a list: an export, a printer file and a PDF printout each refuse a list
// (by its content or its name), a file a program holds locked, and the list being read, and
// leave it byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "datafile/list_lock.h"
#include "datafile/output_target.h"
#include "platform/pdf_printer.h"
#include "platform/printer_port.h"
#include "tools/export_list.h"
#include "tools/list_path.h"
#include "tools/list_tool_fixture.h"

namespace pelidor::tools {
namespace {

using testing::entry;
using testing::pldFile;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

// The numeric values of both enums appear in the trace of a failing case: "0/5" is exportFile into
// listBeingRead.
enum class Output { exportFile, printerFile, pdfFile };
// The test turns these into files: list, newListName and heldList are all OTHER.PLD, listByContent
// is friends.bak, heldFile is notes.txt and listBeingRead is the source itself. For newListName
// the file is never created, so only its name can give it away.
enum class Target { list, listByContent, newListName, heldList, heldFile, listBeingRead };

struct Case {
  Output output;
  Target target;
  const char* reason;  // what the message says of the target
};

// Where the run of `output` goes into `target`: fails with a message naming it, which is
// returned.
std::string writeOutput(Output output, const std::filesystem::path& source,
                        const std::filesystem::path& target) {
  // The export is the one output that reads source; the two printer ports get a fixed run of bytes
  // and know only the target.
  if (output == Output::exportFile) {
    ::testing::internal::CaptureStderr();
    int status = exportCommand({source.string(), "-o", target.string()});
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    return message;
  }
  std::unique_ptr<platform::PrinterPort> port =
      output == Output::printerFile ? std::make_unique<platform::FilePrinter>(target.string(), 1000)
                                    : platform::makePdfPrinterPort(target, platform::PdfSettings{});
  // Set before anything is sent, so the check is in place whichever later call opens the target.
  port->setOutputCheck(datafile::listAtOutput);
  // A short print job: the printer reset ESC @, one line of text and a form feed that ends the
  // page.
  std::string run = "\x1b@HELLO\r\n\x0c";
  platform::Condition c =
      port->send({reinterpret_cast<const unsigned char*>(run.data()), run.size()});
  // A refusal may come from send or only from finishRun, so the run is finished when send reports
  // nothing. A Condition that tests true is a failure, and its text is then in failureReason.
  if (!c) c = port->finishRun();
  EXPECT_TRUE(c);
  return port->failureReason();
}

TEST(OutputTargets, NoOutputIsWrittenOverAList) {
  // Each of the three outputs meets all six targets, 18 rows in all. The reasons differ by output
  // only for listBeingRead: the export knows its own source, while a printer port sees just a list
  // that is locked.
  const Case cases[] = {
      {Output::exportFile, Target::list, "it is a list"},
      {Output::exportFile, Target::listByContent, "it is a list"},
      {Output::exportFile, Target::newListName, "it is a list"},
      {Output::exportFile, Target::heldList, "it is a list in use"},
      {Output::exportFile, Target::heldFile, "a program holds it locked"},
      {Output::exportFile, Target::listBeingRead, "is the list itself"},
      {Output::printerFile, Target::list, "it is a list"},
      {Output::printerFile, Target::listByContent, "it is a list"},
      {Output::printerFile, Target::newListName, "it is a list"},
      {Output::printerFile, Target::heldList, "it is a list in use"},
      {Output::printerFile, Target::heldFile, "a program holds it locked"},
      {Output::printerFile, Target::listBeingRead, "it is a list in use"},
      {Output::pdfFile, Target::list, "it is a list"},
      {Output::pdfFile, Target::listByContent, "it is a list"},
      {Output::pdfFile, Target::newListName, "it is a list"},
      {Output::pdfFile, Target::heldList, "it is a list in use"},
      {Output::pdfFile, Target::heldFile, "a program holds it locked"},
      {Output::pdfFile, Target::listBeingRead, "it is a list in use"},
  };
  const std::string listBytes = pldFile({}, {entry('P', "DOE!JANE!!!"), entry('B', "ACME")});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.output)) + "/" +
                 std::to_string(static_cast<int>(c.target)));
    // A fresh folder for each case, so that the count of its files at the end covers this case
    // alone.
    TempDir dir;
    std::filesystem::path source = dir / "FRIENDS.PLD";
    writeFileBytes(source, listBytes);
    std::filesystem::path target = dir / "OTHER.PLD";
    if (c.target == Target::listByContent) target = dir / "friends.bak";
    if (c.target == Target::heldFile) target = dir / "notes.txt";
    if (c.target == Target::listBeingRead) target = source;
    if (c.target == Target::heldFile) {
      // Neither the name nor the content is that of a list, so the lock is the only ground left
      // for refusing it.
      writeFileBytes(target, "NOT A LIST\n");
    } else if (c.target != Target::newListName) {
      // For listBeingRead this writes the same bytes over the source again, which changes nothing.
      writeFileBytes(target, listBytes);
    }
    // The program printing the list holds it, as another program in ADD holds its list.
    PathList held;
    // Declared after dir and held, so it is destroyed first, and it stays alive through the checks
    // below.
    datafile::ListLock lock;
    // The export into its own source runs without a lock, so the refusal has to come from
    // comparing the two paths. The printer outputs need the lock, as they are never told the
    // source.
    if (c.target == Target::heldList || c.target == Target::heldFile ||
        (c.target == Target::listBeingRead && c.output != Output::exportFile)) {
      // Opening has to succeed for notes.txt too, although its bytes are not a list. A failure
      // here ends the whole test, not just this case.
      ASSERT_EQ(openHeldList(target, held, ListAccess::write, lock), "");
      ASSERT_TRUE(lock.held());
    }
    // Taken after the lock, so the comparison covers only what the output does. A target that does
    // not exist has nothing to read.
    std::string before = c.target == Target::newListName ? "" : readFileBytes(target);

    std::string message = writeOutput(c.output, source, target);
    EXPECT_NE(message.find(target.filename().string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    if (c.target == Target::newListName) {
      EXPECT_FALSE(std::filesystem::exists(target));
    } else {
      EXPECT_EQ(readFileBytes(target), before);
    }
    // The source must be unchanged even where it is not the target.
    EXPECT_EQ(readFileBytes(source), listBytes);
    // One file is expected where the target was never made or is the source, otherwise two: the
    // source and the target. Any more is a temporary file that the refused output did not remove.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              c.target == Target::newListName || c.target == Target::listBeingRead ? 1 : 2)
        << "a work file was left";
  }
}

}  // namespace
}  // namespace pelidor::tools
