// SPDX-License-Identifier: GPL-3.0-or-later
// The printing rules of the console grid.
#include "platform/console.h"

#include <gtest/gtest.h>

namespace pelidor::platform {
namespace {

struct Position {
  int row;
  int column;
};

Position at(const Console& con) {
  return {con.row, con.column};
}

TEST(ConsolePrinting, ZoneStartsAreColumns15_29_43_57) {
  struct Case {
    int startColumn;
    int textLength;
    Position expected;
  };
  const Case cases[] = {
      {1, 0, {5, 15}},  {1, 13, {5, 15}}, {1, 14, {5, 29}}, {1, 41, {5, 43}},
      {1, 42, {5, 57}}, {1, 55, {5, 57}}, {1, 56, {6, 1}},  {43, 1, {5, 57}},
      {58, 1, {6, 1}},  {1, 80, {6, 15}},  // ending in column 80 leaves the position pending
  };
  for (const Case& c : cases) {
    Console con;
    locate(con, 5, c.startColumn);
    printText(con, std::string(static_cast<std::size_t>(c.textLength), 'x'), End::zone);
    EXPECT_EQ(at(con).row, c.expected.row) << c.startColumn << "+" << c.textLength;
    EXPECT_EQ(at(con).column, c.expected.column) << c.startColumn << "+" << c.textLength;
  }
}

TEST(ConsolePrinting, TextThatDoesNotFitStartsOnTheNextRow) {
  Console con;
  locate(con, 3, 43);
  printText(con, std::string(39, 'a'), End::join);
  EXPECT_EQ(rowText(con, 3, 43, 1), " ");
  EXPECT_EQ(rowText(con, 4, 1, 39), std::string(39, 'a'));
  // From column 1 a longer text simply runs on.
  locate(con, 10, 1);
  printText(con, std::string(85, 'b'), End::join);
  EXPECT_EQ(rowText(con, 10), std::string(80, 'b'));
  EXPECT_EQ(rowText(con, 11, 1, 6), "bbbbb ");
}

TEST(ConsolePrinting, TextEndingInColumn80LeavesThePositionPending) {
  Console con;
  locate(con, 1, 69);
  printText(con, "12:00:00 PM ", End::newline);  // 12 characters end exactly in column 80
  EXPECT_EQ(at(con).row, 2);
  EXPECT_EQ(at(con).column, 1);

  // 240 spaces and a blank line from column 1 blank exactly four rows.
  locate(con, 6, 1);
  for (int r = 6; r <= 10; ++r) printText(con, std::string(80, 'z'), End::join);
  locate(con, 6, 1);
  printText(con, std::string(240, ' '), End::join);
  printText(con, std::string(80, ' '), End::newline);
  for (int r = 6; r <= 9; ++r) EXPECT_EQ(rowText(con, r), std::string(80, ' ')) << r;
  EXPECT_EQ(rowText(con, 10), std::string(80, 'z'));
  EXPECT_EQ(at(con).row, 10);
  EXPECT_EQ(at(con).column, 1);

  // A blank line followed by zone leaves the position at column 15 of the next row.
  locate(con, 18, 1);
  printText(con, std::string(80, ' '), End::zone);
  EXPECT_EQ(at(con).row, 19);
  EXPECT_EQ(at(con).column, 15);
}

TEST(ConsolePrinting, TabTo) {
  Console con;
  locate(con, 4, 45);
  tabTo(con, 28);
  EXPECT_EQ(at(con).row, 5);
  EXPECT_EQ(at(con).column, 28);
  locate(con, 7, 1);
  printText(con, "abcdef", End::join);
  tabTo(con, 3);  // already past: next row
  EXPECT_EQ(at(con).row, 8);
  locate(con, 9, 10);
  tabTo(con, 10);  // already there: nothing written
  EXPECT_EQ(at(con).column, 10);
  // Spaces written by tabTo overwrite the screen.
  locate(con, 12, 1);
  printText(con, "xxxxxxxx", End::join);
  locate(con, 12, 2);
  tabTo(con, 6);
  EXPECT_EQ(rowText(con, 12, 1, 8), "x    xxx");
}

TEST(ConsolePrinting, NumbersHaveASpaceOnEachSide) {
  EXPECT_EQ(numberText(5), " 5 ");
  EXPECT_EQ(numberText(0), " 0 ");
  EXPECT_EQ(numberText(-12), "-12 ");
  Console con;
  locate(con, 2, 1);
  printText(con, "CONTAINS", End::join);
  printNumber(con, 5, End::join);
  printText(con, "RECORDS", End::newline);
  EXPECT_EQ(rowText(con, 2, 1, 18), "CONTAINS 5 RECORDS");
}

TEST(ConsolePrinting, ScrollingMovesRows2To24UpAndNeverTouchesRow25) {
  Console con;
  for (int r = 1; r <= 25; ++r) {
    locate(con, r, 1);
    printText(con, "row" + std::to_string(r), End::join);
  }
  setColour(con, 7, 1);
  locate(con, 24, 1);
  printText(con, "last", End::newline);  // a line break on row 24 scrolls
  EXPECT_EQ(rowText(con, 1, 1, 4), "row2");
  EXPECT_EQ(rowText(con, 23, 1, 5), "last4");
  EXPECT_EQ(rowText(con, 24, 1, 4), "    ");
  EXPECT_EQ(cellAt(con, 24, 1).bg, 1);  // blanked in the current background
  EXPECT_EQ(rowText(con, 25, 1, 5), "row25");
  EXPECT_EQ(con.row, 24);
  // A text that does not fit on row 24 scrolls before it is printed, and one running past
  // column 80 of row 24 scrolls again.
  locate(con, 24, 75);
  printText(con, "0123456789", End::join);
  EXPECT_EQ(rowText(con, 22, 1, 4), "last");
  EXPECT_EQ(rowText(con, 24, 1, 11), "0123456789 ");
  locate(con, 24, 1);
  printText(con, std::string(80, 'y') + "tail", End::join);
  EXPECT_EQ(rowText(con, 23, 1, 80), std::string(80, 'y'));
  EXPECT_EQ(rowText(con, 24, 1, 5), "tail ");
  EXPECT_EQ(rowText(con, 25, 1, 5), "row25");
}

TEST(ConsolePrinting, ClearScreenUsesTheBackgroundAndHomesThePosition) {
  Console con;
  setColour(con, 2, 3);
  locate(con, 5, 5);
  printText(con, "x", End::join);
  clearScreen(con);
  EXPECT_EQ(rowText(con, 5, 5, 1), " ");
  EXPECT_EQ(cellAt(con, 25, 80).bg, 3);
  EXPECT_EQ(con.row, 1);
  EXPECT_EQ(con.column, 1);
}

TEST(ConsolePrinting, ColoursAndCursor) {
  Console con;
  setColour(con, 3 + 16, 0);
  printText(con, "A", End::join);
  setColour(con, 14);
  printText(con, "B", End::join);
  EXPECT_EQ(cellAt(con, 1, 1).fg, 19);
  EXPECT_EQ(cellAt(con, 1, 2).fg, 14);
  EXPECT_EQ(cellAt(con, 1, 2).bg, 0);
  locate(con, 3, 4, true);
  EXPECT_TRUE(con.cursorShown);
  locate(con, 3, 5);
  EXPECT_TRUE(con.cursorShown);
  locateColumn(con, 1, false);
  EXPECT_FALSE(con.cursorShown);
  EXPECT_EQ(con.row, 3);
}

}  // namespace
}  // namespace pelidor::platform
