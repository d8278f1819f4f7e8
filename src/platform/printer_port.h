// SPDX-License-Identifier: GPL-3.0-or-later
// The printer port: where the bytes of a print run go: a file or device path (each run appended
// to it) or a command (each run piped to a new COMMAND started through /bin/sh); the PDF
// printer (pdf_printer.h) is a port too, and printer_destination.h chooses among them. The bytes
// pass through unchanged; line ends and control codes are the print commands' business. A regular
// file takes a run in blocks of 64 KiB; devices and pipes take each send as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/condition.h"

namespace pelidor::platform {

// Where a print run went: a file (its full path), a device, a command, a PDF file or a PDF
// piped to a command.
struct PrintedTo {
  enum class Kind { nowhere, file, device, command, pdfFile, pdfCommand };
  Kind kind = Kind::nowhere;
  std::string where;  // the path, or the command
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends bytes to the printer, starting a run when none is open; fails with device timeout
  // or another device condition.
  virtual Condition send(std::span<const unsigned char> bytes) = 0;
  // Ends a print run (closes the file or pipe of the run). A run whose last send timed out has
  // been given up: it ends at once, without a failure of its own.
  virtual Condition finishRun() = 0;
  // The TI Professional's printer status byte: 198 when the printer can take data now.
  virtual std::uint8_t readStatus() = 0;
  // After a failed send: how many of its bytes did reach the printer before it failed.
  virtual std::size_t sentBeforeFailure() const { return 0; }
  // After a failure: what went wrong in words (for a command, the first line of its error
  // output), or empty when the condition says it all.
  virtual std::string failureReason() const { return {}; }
  // What keeps the destination from taking a print run, in words (the path and the system's
  // text), or empty when it can be written as far as can be told before printing.
  virtual std::string destinationProblem() const { return {}; }
  // Where the last print run went, for the screen to name.
  virtual PrintedTo printedTo() const { return {}; }

  // The test every file a run is to be written into must pass: why it may not be written (it
  // is a list, say), or empty. Without one every file may be written.
  using OutputCheck = std::function<std::string(const std::filesystem::path&)>;
  void setOutputCheck(OutputCheck check) { outputCheck_ = std::move(check); }

 protected:
  std::string refusedOutput(const std::filesystem::path& path) const {
    return outputCheck_ ? outputCheck_(path) : std::string();
  }

 private:
  OutputCheck outputCheck_;
};

inline constexpr std::uint8_t kPrinterReady = 198;   // C6h, the ready status byte
inline constexpr std::uint8_t kPrinterNotReady = 0;  // any other value means not ready
inline constexpr const char* kDefaultPrinterFile = "PELIDOR.PRN";  // in the current folder
inline constexpr int kDefaultPrinterTimeoutMs = 20'000;

// Where a printer's pages land on paper, in inches right and down (PDF printouts only).
struct PrinterOffset {
  double x = 0;
  double y = 0;
};

// A printer failure in words: for a device timeout, how long the printer took no data (given
// its time limit `timeoutMs`); otherwise the system's text for its error, or the condition's
// name.
std::string printerFailureText(Condition c, int timeoutMs);

// What keeps a file at `path` from being written, in words, or empty: a folder, a file that
// can't be written, or a missing or unwritable folder for a new file. With `replaced` (the
// file is replaced by a new one beside it) its folder must be writable too. A device or a
// named pipe is told only when it is printed on.
std::string pathProblem(const std::string& path, bool replaced);

// Each run appended to a file, or written to a device or named pipe.
class FilePrinter final : public PrinterPort {
 public:
  FilePrinter(std::string path, int timeoutMs) : path_(std::move(path)), timeoutMs_(timeoutMs) {}
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  Condition send(std::span<const unsigned char> bytes) override;
  Condition finishRun() override;
  std::uint8_t readStatus() override;
  std::size_t sentBeforeFailure() const override { return sent_; }
  std::string failureReason() const override { return reason_; }
  std::string destinationProblem() const override;
  PrintedTo printedTo() const override;
  const std::string& path() const { return path_; }

  static constexpr std::size_t kBlockBytes = 64 * 1024;

 private:
  Condition open();
  void closeFd();
  // Writes out the whole blocks gathered so far, or with `all` everything gathered.
  Condition writeBlocks(bool all);
  Condition failed(Condition c);
  std::string path_;
  int timeoutMs_;
  int fd_ = -1;
  bool regular_ = false;  // a regular file: blocking writes in blocks, no time limit
  std::string block_;     // a regular file's bytes not yet written
  std::size_t sent_ = 0;
  std::string reason_;
};

// Each run piped to the standard input of a new `/bin/sh -c COMMAND`, in a process group of
// its own; the command's own output is discarded so that it cannot disturb the screen, and the
// start of its error output is kept aside to tell why it failed. A run counts as printed once
// the command has taken all of it; a run given up ends the command.
class PipePrinter final : public PrinterPort {
 public:
  PipePrinter(std::string command, int timeoutMs)
      : command_(std::move(command)), timeoutMs_(timeoutMs) {}
  ~PipePrinter() override;
  PipePrinter(const PipePrinter&) = delete;
  PipePrinter& operator=(const PipePrinter&) = delete;

  Condition send(std::span<const unsigned char> bytes) override;
  Condition finishRun() override;
  std::uint8_t readStatus() override;
  std::size_t sentBeforeFailure() const override { return sent_; }
  std::string failureReason() const override { return reason_; }
  std::string destinationProblem() const override;
  PrintedTo printedTo() const override { return {PrintedTo::Kind::command, command_}; }

 private:
  Condition start();
  void closePipe();
  // Waits up to `waitMs` for the command of the run to end: true, with its wait `status`, when
  // it has ended.
  bool awaitExit(int waitMs, int& status);
  // A command that ended: a device fault, with the first line of its error output (or the
  // status) as the reason, unless it exited with status 0.
  Condition exitCondition(int status);
  // Waits until the command has taken everything in the pipe. Fails with a device timeout when
  // it takes nothing for the time limit, a device fault when it ends before.
  Condition awaitTaken();
  // Gives the run up: closes the pipe and ends the command's process group.
  void giveUp();
  void reapFinished();
  // The first line the command of the run wrote to its error output.
  std::string firstErrorLine() const;
  static constexpr int kErrorBytes = 4096;  // the most of its error output that is kept
  std::string command_;
  int timeoutMs_;
  int fd_ = -1;
  int pid_ = -1;
  int errorFd_ = -1;  // the error output of the run's command (a file in memory)
  std::string reason_;
  std::size_t sent_ = 0;
  bool stalled_ = false;           // the last send of the run timed out
  std::vector<int> stillRunning_;  // commands of earlier runs that had not ended yet
};

}  // namespace pelidor::platform
