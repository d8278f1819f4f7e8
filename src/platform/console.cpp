// SPDX-License-Identifier: GPL-3.0-or-later
// The printing rules of the console: fit, line ends, zones, tabs, numbers and scrolling.
#include "platform/console.h"

#include <algorithm>

namespace pelidor::platform {
namespace {

// Keeps a grid of coloured character cells with a print position, and applies the rules for where
// printed text lands. Rows and columns count from 1, while the cell arrays count from 0. Printing
// goes through putChar, which wraps and scrolls by way of nextRow. The version counter rises when
// cells change or a shown cursor may have moved, so a reader can tell that the picture is out of
// date.
Cell& cellRef(Console& con, int row, int column) {
  return con.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void blankRow(Console& con, int row) {
  for (auto& cell : con.cells[static_cast<std::size_t>(row - 1)]) {
    cell = Cell{' ', static_cast<std::uint8_t>(con.fg), static_cast<std::uint8_t>(con.bg)};
  }
}

// Rows 2 to 24 move up one row; row 24 is blanked in the current background.
void scrollUp(Console& con) {
  ++con.version;
  // Copying from the top down reads each row before it is overwritten. Rows below the scrolling
  // area stay put.
  for (int r = 1; r < kScrollRows; ++r) {
    con.cells[static_cast<std::size_t>(r - 1)] = con.cells[static_cast<std::size_t>(r)];
  }
  blankRow(con, kScrollRows);
}

void nextRow(Console& con) {
  // A position below the scrolling area also scrolls, and comes back to its last row.
  if (con.row >= kScrollRows) {
    scrollUp(con);
    con.row = kScrollRows;
  } else {
    ++con.row;
  }
  con.column = 1;
}

void putChar(Console& con, char ch) {
  // The wrap waits for the next character: filling the last column leaves the position one past
  // the edge. A line end after a full row therefore moves down once and leaves no blank row.
  if (con.column > kColumns) nextRow(con);
  Cell cell{static_cast<unsigned char>(ch), static_cast<std::uint8_t>(con.fg),
            static_cast<std::uint8_t>(con.bg)};
  Cell& target = cellRef(con, con.row, con.column);
  // Rewriting an identical cell leaves the version alone.
  if (!(target == cell)) {
    target = cell;
    ++con.version;
  }
  ++con.column;
}

// Moving the print position matters to the screen only while the cursor is shown there.
void moved(Console& con) {
  if (con.cursorShown) ++con.version;
}

void zoneStep(Console& con) {
  if (con.column > kColumns) nextRow(con);
  int p = con.column - 1;
  // Zones are 14 columns wide. From column 20, p is 19 and s is 9, so blanks lead to column 29;
  // from a zone's first column s is a full 14.
  int s = 14 - (p % 14);
  // The next zone must fit whole on the row, otherwise printing goes on at the start of the next
  // row.
  if (p + s + 14 > kColumns) {
    nextRow(con);
  } else {
    for (int i = 0; i < s; ++i) putChar(con, ' ');
  }
}

void finish(Console& con, End end) {
  switch (end) {
    case End::newline:
      nextRow(con);
      break;
    case End::join:
      break;
    case End::zone:
      zoneStep(con);
      break;
  }
}

}  // namespace

void clearScreen(Console& con) {
  for (int r = 1; r <= kRows; ++r) blankRow(con, r);
  con.row = 1;
  con.column = 1;
  ++con.version;
}

void locate(Console& con, int row, int column) {
  con.row = std::clamp(row, 1, kRows);
  con.column = std::clamp(column, 1, kColumns);
  moved(con);
}

void locate(Console& con, int row, int column, bool cursorShown) {
  locate(con, row, column);
  setCursor(con, cursorShown);
}

void locateColumn(Console& con, int column, bool cursorShown) {
  locate(con, con.row, column, cursorShown);
}

void setCursor(Console& con, bool shown) {
  if (con.cursorShown != shown) ++con.version;
  con.cursorShown = shown;
}

void setColour(Console& con, int foreground) {
  // Keeps 0 to 31, so 33 becomes 1. Cells already printed keep their colours, hence no version
  // change.
  con.fg = foreground & 31;
}

void setColour(Console& con, int foreground, int background) {
  con.fg = foreground & 31;
  con.bg = background & 7;
}

void printText(Console& con, std::string_view text, End end) {
  if (!text.empty()) {
    int left = kColumns - con.column + 1;
    // Text that does not fit in the rest of the row starts on a fresh one. At column 1 it stays,
    // and longer text wraps in putChar.
    if (static_cast<int>(text.size()) > left && con.column != 1) nextRow(con);
    for (char ch : text) putChar(con, ch);
  }
  finish(con, end);
  moved(con);
}

void tabTo(Console& con, int column) {
  column = std::clamp(column, 1, kColumns);
  // A target already passed is reached on the next row; the blanks printed on the way overwrite
  // what stood there.
  if (con.column > column) nextRow(con);
  while (con.column < column) putChar(con, ' ');
  moved(con);
}

std::string numberText(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The sign place is always filled and a blank follows: 5 gives " 5 ", -5 gives "-5 ".
  return (value < 0 ? "-" : " ") + digits + " ";
}

void printNumber(Console& con, long value, End end) {
  printText(con, numberText(value), end);
}

const Cell& cellAt(const Console& con, int row, int column) {
  return con.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string rowText(const Console& con, int row, int column, int length) {
  std::string out;
  // Stops at the right edge, so the result can be shorter than length.
  for (int c = column; c < column + length && c <= kColumns; ++c) {
    out.push_back(static_cast<char>(cellAt(con, row, c).ch));
  }
  return out;
}

}  // namespace pelidor::platform
