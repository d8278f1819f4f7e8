// The field input editor.
#include "shell/field_editor.h"

#include <array>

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
  std::string result;
  int count = 0;
  bool typed = false;  // a character key came
  // In change mode, the old value as shown before the first key blanked it.
  std::array<platform::Cell, platform::kColumns> oldCells{};
  const bool changeMode = p.editor.changeMode;
  locate(p, row, column);
  setColour(p, kLightGrey);
  if (!changeMode) {
    printText(p, std::string(static_cast<std::size_t>(maxLength), '_'), newline);
    locate(p, row, column);
  } else {
    p.editor.fileModified = true;
  }

  // Waits for a key, keeping the clock running; the print position and colour are put back
  // after every clock refresh.
  auto nextKey = [&](bool cursor) {
    for (;;) {
      std::string key = pollKeyClockStopped(p);
      if (!key.empty()) return key;
      showClock(p);
      locate(p, row, column + count);
      setColour(p, kLightGrey);
      if (cursor) setCursor(p, true);
    }
  };

  for (;;) {
    std::string key;
    if (count == maxLength) {
      key = nextKey(false);  // a full field takes only editing keys
    } else {
      key = nextKey(changeMode);
      if (record::inCharClass(key, charClass)) {
        if (changeMode && !typed) {
          // The first key typed replaces the old value: the rest of it is blanked, so that
          // the field shows what Enter stores.
          oldCells = p.console().cells[static_cast<std::size_t>(row - 1)];
          printText(p, std::string(static_cast<std::size_t>(kRowEnd - column), ' '), join);
          locate(p, row, column);
        }
        typed = true;
        printText(p, key, join);
        result += key;
        ++count;
        continue;
      }
      if (key == platform::keys::kEsc) {
        result = platform::keys::kEsc;
        break;
      }
      if (key == platform::keys::kHome) {
        p.editor.homeRequested = true;
        break;
      }
    }
    if (key == platform::keys::kBackspace && count > 0) {
      --count;
      result.pop_back();
      locate(p, row, column + count);
      printText(p, "_", newline);
      locate(p, row, column + count);
      continue;
    }
    if (key == platform::keys::kEnter) {
      if (!changeMode) {
        printText(p, std::string(static_cast<std::size_t>(maxLength) - result.size(), ' '),
                  newline);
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
