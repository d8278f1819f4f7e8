// SPDX-License-Identifier: GPL-3.0-or-later
// The printer output model: bytes, column counter and line ends.
#include "print/printer_output.h"

#include "shell/screen.h"

namespace pelidor::print {
namespace {

constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kBackspace = 8;

int columnAfter(int column, unsigned char byte) {
  if (byte == kCarriageReturn) return 0;
  if (byte >= 32) return column + 1;
  if (byte == kBackspace && column > 0) return column - 1;
  return column;
}

// Appends one byte as the port sends it, keeping the column counter: a line feed after every
// carriage return, and a line end once a printable byte brings the counter to the width.
void put(std::string& out, int& column, int width, unsigned char byte) {
  out += static_cast<char>(byte);
  column = columnAfter(column, byte);
  if (byte == kCarriageReturn) {
    out += static_cast<char>(kLineFeed);
  } else if (byte >= 32 && column >= width) {
    out += "\r\n";
    column = 0;
  }
}

// A failure of the printer port: a printer that stops taking data while the caller catches it
// is tried again; any other failure stops the run with its reason.
void portFailed(Printer& printer, platform::Condition c) {
  printer.failed = c;
  if (printer.catching && c.number == platform::condition::deviceTimeout) return;
  printer.stopped = true;
  printer.stopReason = printer.p.platform.printer->failureReason();
  if (printer.stopReason.empty()) printer.stopReason = platform::conditionText(c.number);
}

void send(Printer& printer, const std::string& bytes) {
  if (printer.failed) return;  // the attempt has failed already; its output is dropped
  if (printer.pending.empty()) printer.pendingColumn = printer.column;
  std::string& out = printer.pending;
  if (printer.lineFeedOwed) out += static_cast<char>(kLineFeed);
  printer.lineFeedOwed = false;
  for (char c : bytes) put(out, printer.column, printer.width, static_cast<unsigned char>(c));
}

}  // namespace

void flushPrinter(Printer& printer) {
  if (printer.failed || printer.pending.empty()) return;
  std::string out;
  out.swap(printer.pending);
  auto data = reinterpret_cast<const unsigned char*>(out.data());
  platform::Condition c = printer.p.platform.printer->send({data, out.size()});
  if (!c) return;
  // What did go out stays on the paper: the counter follows the bytes that were taken.
  std::size_t sent = printer.p.platform.printer->sentBeforeFailure();
  if (sent > out.size()) sent = out.size();
  printer.column = printer.pendingColumn;
  printer.lineFeedOwed = false;
  for (std::size_t i = 0; i < sent; ++i) {
    auto byte = static_cast<unsigned char>(out[i]);
    printer.column = columnAfter(printer.column, byte);
    if (byte == kCarriageReturn) printer.lineFeedOwed = true;
    if (byte == kLineFeed) printer.lineFeedOwed = false;
  }
  portFailed(printer, c);
}

void failAttempt(Printer& printer, platform::Condition c) {
  flushPrinter(printer);
  if (!printer.failed) printer.failed = c;
}

void finishPrinterRun(Printer& printer) {
  flushPrinter(printer);
  platform::Condition c = printer.p.platform.printer->finishRun();
  if (c && !printer.stopped) portFailed(printer, c);
}

void setPrinterWidth(Printer& printer, int columns) {
  printer.width = columns;
}

void printerText(Printer& printer, std::string_view text, platform::End end) {
  std::string bytes(text);
  if (end == platform::End::newline) bytes += static_cast<char>(kCarriageReturn);
  send(printer, bytes);
  if (end == platform::End::newline) flushPrinter(printer);
}

void printerTab(Printer& printer, int column) {
  int target = column < 1 ? 0 : column - 1;
  if (printer.failed) return;
  std::string bytes;
  int at = printer.column;
  if (at > target) {
    bytes += static_cast<char>(kCarriageReturn);
    at = 0;
  }
  bytes.append(static_cast<std::size_t>(target - at), ' ');
  send(printer, bytes);
}

void printerNumber(Printer& printer, long value, platform::End end) {
  printerText(printer, shell::numberText(value), end);
}

platform::Condition takeFailure(Printer& printer) {
  platform::Condition c = printer.failed;
  if (!printer.stopped) printer.failed = {};
  return c;
}

std::string numberWithSign(long value) {
  std::string text = shell::numberText(value);
  text.pop_back();
  return text;
}

}  // namespace pelidor::print
