// SPDX-License-Identifier: GPL-3.0-or-later
// The text console: an in-memory grid of 25 rows by 80 columns of code-page-437 characters
// with PC colours, a print position and a cursor. Every screen of the program is printed here
// under the printing rules below; a terminal backend only mirrors this grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelidor::platform {

// How a print ends: `newline` moves to column 1 of the next row, `join` stays just after the
// text, `zone` moves on to the next 14-column print zone.
enum class End { newline, join, zone };

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// The rows that scroll; row 25 is never scrolled.
inline constexpr int kScrollRows = 24;

struct Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = 7;  // 0-15, plus 16 for blinking
  std::uint8_t bg = 0;  // 0-7
  bool operator==(const Cell&) const = default;
};

struct Console {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  // Print position, 1-based. Column 81 means a text ended exactly in column 80: the position
  // is pending at the end of the row, and the next print starts on the next row.
  int row = 1;
  int column = 1;
  int fg = 7;
  int bg = 0;
  bool cursorShown = false;
  // Raised on every change of the grid or the cursor, so a backend can tell whether to redraw.
  std::uint64_t version = 0;
};

void clearScreen(Console& con);
void locate(Console& con, int row, int column);
void locate(Console& con, int row, int column, bool cursorShown);
void locateColumn(Console& con, int column, bool cursorShown);
void setCursor(Console& con, bool shown);
void setColour(Console& con, int foreground);
void setColour(Console& con, int foreground, int background);
void printText(Console& con, std::string_view text, End end);
void tabTo(Console& con, int column);
void printNumber(Console& con, long value, End end);

// The program's number form: a leading space (or "-"), the digits, one trailing space.
std::string numberText(long value);

// Reading the grid back (tests, and the backends).
const Cell& cellAt(const Console& con, int row, int column);
// `length` characters of `row` from `column` as code-page-437 bytes.
std::string rowText(const Console& con, int row, int column = 1, int length = kColumns);

}  // namespace pelidor::platform
