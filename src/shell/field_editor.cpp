// SPDX-License-Identifier: GPL-3.0-or-later
// The field input editor.
#include "shell/field_editor.h"

#include <array>

#include "record/text.h"
#include "shell/key_reader.h"
#include "shell/screen.h"

namespace pelidor::shell {
namespace {

constexpr int kRowEnd = 80;  // the blanking of an old value stops short of the last column

// Prints the saved cells of `row` from `column` to the end of the blanked part again, each
// in its own colour.
void showCells(Program& p, int row, int column,
               const std::array<platform::Cell, platform::kColumns>& cells) {
  locate(p, row, column);
  for (int c = column; c < kRowEnd; ++c) {
    const platform::Cell& cell = cells[static_cast<std::size_t>(c - 1)];
    setColour(p, cell.fg, cell.bg);
    printText(p, std::string(1, static_cast<char>(cell.ch)), join);
  }
}

}  // namespace

std::string editField(Program& p, int row, int column, int maxLength, record::CharClass charClass) {
  namespace keys = platform::keys;
  const auto width = static_cast<std::size_t>(maxLength);
  std::string result;
  std::size_t cursor = 0;  // where the next character goes, 0 to the length of the answer
  // Change mode: the old value was replaced by a typed character, or taken up for editing.
  bool typed = false;
  // In change mode, the old value as shown before the first key blanked it.
  std::array<platform::Cell, platform::kColumns> oldCells{};
  const bool changeMode = p.editor.changeMode;
  const bool homeEndsField = p.editor.homeEndsField;
  locate(p, row, column);
  setColour(p, kLightGrey);
  if (!changeMode) {
    printText(p, std::string(width, '_'), newline);
    locate(p, row, column);
  } else {
    p.editor.fileModified = true;
  }

  // Waits for a key, keeping the clock running; the print position and colour are put back
  // after every clock refresh. The cursor is shown inside the answer, and at its end in
  // change mode while the field has room.
  auto nextKey = [&]() {
    const bool inside = cursor < result.size();
    const bool shownAtEnd = changeMode && result.size() < width;
    locate(p, row, column + static_cast<int>(cursor));
    if (inside) {
      setCursor(p, true);
    } else if (!changeMode) {
      setCursor(p, false);
    }
    for (;;) {
      std::string key = pollKeyClockStopped(p);
      if (!key.empty()) return key;
      showClock(p);
      locate(p, row, column + static_cast<int>(cursor));
      setColour(p, kLightGrey);
      if (inside || shownAtEnd) setCursor(p, true);
    }
  };
  // Shows the answer from `from` on; the places of characters it had beyond its new end get
  // an underscore again.
  auto showFrom = [&](std::size_t from, std::size_t oldLength) {
    locate(p, row, column + static_cast<int>(from));
    setColour(p, kLightGrey);
    printText(p, std::string_view(result).substr(from), join);
    if (oldLength > result.size()) printText(p, std::string(oldLength - result.size(), '_'), join);
  };
  // The rest of the row, but its last column, is blanked: the old value goes.
  auto blankOldValue = [&]() {
    oldCells = p.console().cells[static_cast<std::size_t>(row - 1)];
    locate(p, row, column);
    printText(p, std::string(static_cast<std::size_t>(kRowEnd - column), ' '), join);
  };
  // A moving or rubbing-out key on the old value takes it up as the answer, the cursor at its
  // end: the value as shown, without the spaces around it.
  auto takeUpOldValue = [&]() {
    std::string onScreen;
    const auto& cells = p.console().cells[static_cast<std::size_t>(row - 1)];
    for (int c = column; c < kRowEnd; ++c) {
      onScreen += static_cast<char>(cells[static_cast<std::size_t>(c - 1)].ch);
    }
    result = record::trim(onScreen);
    cursor = result.size();
    blankOldValue();
    showFrom(0, 0);
    typed = true;
  };

  for (;;) {
    const bool full = result.size() >= width;
    std::string key = nextKey();
    if (!full) {
      if (record::inCharClass(key, charClass)) {
        if (changeMode && !typed) {
          // The first key typed replaces the old value, so that the field shows what Enter
          // stores.
          blankOldValue();
          typed = true;
        }
        result.insert(cursor, key);
        showFrom(cursor, 0);
        ++cursor;
        continue;
      }
      // A full field takes only editing keys.
      if (key == keys::kEsc) {
        result = keys::kEsc;
        break;
      }
      if (key == keys::kHome && homeEndsField) {
        p.editor.homeRequested = true;
        break;
      }
    }
    const bool toStart = key == keys::kCtrlA || (key == keys::kHome && !homeEndsField);
    if (key == keys::kLeft || key == keys::kRight || key == keys::kEnd || key == keys::kDelete ||
        key == keys::kBackspace || toStart) {
      if (changeMode && !typed) {
        takeUpOldValue();
        if (key == keys::kDelete) cursor = 0;  // under the cursor shown at the field's start
        if (key == keys::kRight || key == keys::kEnd) continue;
      }
      if (toStart) {
        cursor = 0;
      } else if (key == keys::kEnd) {
        cursor = result.size();
      } else if (key == keys::kLeft && cursor > 0) {
        --cursor;
      } else if (key == keys::kRight && cursor < result.size()) {
        ++cursor;
      } else if (key == keys::kBackspace && cursor > 0) {
        --cursor;
        result.erase(cursor, 1);
        showFrom(cursor, result.size() + 1);
      } else if (key == keys::kDelete && cursor < result.size()) {
        result.erase(cursor, 1);
        showFrom(cursor, result.size() + 1);
      } else {
        beep(p);  // nothing before or after the cursor
      }
      continue;
    }
    if (key == keys::kEnter) {
      if (!changeMode && result.size() < width) {
        locate(p, row, column + static_cast<int>(result.size()));
        printText(p, std::string(width - result.size(), ' '), newline);
      }
      break;
    }
    beep(p);
  }
  if (changeMode && typed && result.empty()) {
    // Everything typed was taken back: Enter or Home keeps the old value, so it is shown again.
    showCells(p, row, column, oldCells);
  }
  setColour(p, p.colours.text);
  setCursor(p, false);
  return result;
}

long answerNumber(const std::string& answer) {
  long value = 0;
  for (char c : answer) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace pelidor::shell
