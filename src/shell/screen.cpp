// The frame, the clock, key polling and footers.
#include "shell/screen.h"

#include <algorithm>

#include "platform/cp437.h"
#include "record/text.h"
#include "shell/help.h"
#include "shell/texts.h"

namespace pelidor::shell {
namespace {

constexpr int kRefreshMs = 16;  // the pace of screen updates during long computations

void show(Program& p) {
  p.platform.terminal->show(p.console());
  p.lastShownMs = p.platform.clock->steadyMs();
}

[[noreturn]] void hangUp() {
  throw ProgramEnd{129, {}};
}

std::string take(Program& p, const platform::KeyRead& read) {
  if (read.kind == platform::KeyRead::Kind::hangup) hangUp();
  (void)p;
  return read.kind == platform::KeyRead::Kind::key ? read.key : std::string{};
}

}  // namespace

void beep(Program& p) {
  p.platform.terminal->beep();
}

std::string keyIfWaiting(Program& p) {
  if (p.platform.clock->steadyMs() - p.lastShownMs >= kRefreshMs) show(p);
  return take(p, p.platform.terminal->readKey(0));
}

std::string pollKeyClockStopped(Program& p, int mostMs) {
  show(p);
  // Sleeps on the keyboard until a key comes, the clock's next second or the caller's own
  // limit, whichever is first.
  int waitMs = std::min(p.platform.clock->msToNextSecond(), mostMs);
  std::string key = take(p, p.platform.terminal->readKey(std::max(1, waitMs)));
  // F1 shows the help of where the user stands and comes back as no key at all, so every
  // question and field carries on as if nothing had been pressed.
  if (key == platform::keys::kF1 && p.helpPages && p.helpTopic != HelpTopic::none) {
    showHelp(p);
    show(p);
    return {};
  }
  return key;
}

std::string waitKeyClockStopped(Program& p) {
  show(p);
  for (;;) {
    std::string key = take(p, p.platform.terminal->readKey(1000));
    if (key.empty()) continue;
    // F1 on a page shows its help and the page again, which waits on: F1 turns no page.
    if (key == platform::keys::kF1 && p.helpPages && p.helpTopic != HelpTopic::none) {
      showHelp(p);
      show(p);
      continue;
    }
    return key.substr(0, 1);
  }
}

void clearRow(Program& p, int row, End end) {
  locate(p, row, 1);
  printText(p, blankLine, end);
}

void clearRows(Program& p, int first, int last) {
  for (int row = first; row <= last; ++row) clearRow(p, row);
}

void pause(Program& p, int ms) {
  show(p);
  p.platform.clock->sleepMs(ms);
}

void showClock(Program& p) {
  // The TI Professional's short wait before each clock check is a few microseconds of
  // counting there; the idle read's own pause takes its place.
  std::string time = p.platform.clock->timeText();
  if (time == p.lastTimeSeen) return;
  p.lastTimeSeen = time;
  int hour = std::stoi(time.substr(0, 2));
  std::string suffix = " AM ";
  if (hour >= 12) {
    suffix = " PM ";
    if (hour > 12) hour -= 12;
  }
  if (hour == 0) hour = 12;
  p.clockText = std::to_string(hour) + time.substr(2, 6) + suffix;
  locate(p, 1, 69, hidden);
  setColour(p, p.colours.accent);
  printText(p, p.clockText, newline);
}

void drawFrame(Program& p) {
  clearScreen(p);
  showClock(p);
  locate(p, 1, 1);
  setColour(p, p.colours.accent);
  printText(p, p.selectedFile, join);
  tabTo(p, 69);
  printText(p, p.clockText, newline);
  setColour(p, kBlack, p.colours.accent);
}

std::string pollKeyClockRunning(Program& p) {
  std::string key = record::upcase(pollKeyClockStopped(p));
  if (key.empty()) showClock(p);
  return key;
}

std::string waitKeyClockRunning(Program& p) {
  std::string key;
  while ((key = pollKeyClockRunning(p)).empty()) {
  }
  return key;
}

std::optional<char> answerOneKey(Program& p, int row, int column, char byDefault,
                                 std::string_view accepted, std::string_view cancelKeys) {
  for (;;) {
    locate(p, row, column, shown);
    std::string key = pollKeyClockRunning(p);
    if (key.empty()) continue;
    char answer = 0;
    if (key == platform::keys::kEnter) {
      answer = byDefault;
    } else if (key.size() == 1 && cancelKeys.find(key[0]) != std::string_view::npos) {
      locate(p, row, column, hidden);
      printText(p, " ", join);
      return std::nullopt;
    } else if (key.size() == 1 && accepted.find(key[0]) != std::string_view::npos) {
      answer = key[0];
    } else {
      continue;
    }
    locate(p, row, column, hidden);
    setColour(p, kLightGrey);
    printText(p, std::string(1, answer), join);
    return answer;
  }
}

std::string waitKeyClockRunningAt(Program& p, int row, int column) {
  std::string key;
  do {
    locate(p, row, column, shown);
  } while ((key = pollKeyClockRunning(p)).empty());
  return key;
}

void returnFooter(Program& p) {
  tabTo(p, 10);
  printText(p, "TO RETURN TO MAIN MENU", join);
  tabTo(p, 55);
  printText(p, p.enterKeyLabel, join);
}

bool choiceFooter(Program& p, int row, std::string_view actionText, std::string_view keyText) {
  setColour(p, p.colours.text);
  locate(p, row, 1);
  printText(p, ruleLine, join);
  tabTo(p, 10);
  printText(p, actionText, join);
  tabTo(p, 55);
  printText(p, keyText, newline);
  returnFooter(p);
  p.helpTopic = shell::HelpTopic::footer;
  // The key letter is the character between "<" and ">" of the key text.
  char letter = 0;
  if (auto open = keyText.find('<'); open != std::string_view::npos && open + 1 < keyText.size()) {
    letter = keyText[open + 1];
  }
  for (;;) {
    std::string key = pollKeyClockRunning(p);
    if (key == platform::keys::kEnter) return false;
    if (key.size() == 1 && key[0] == letter) return true;
  }
}

std::string cp437(std::string_view utf8) {
  return platform::utf8ToCp437(utf8);
}

}  // namespace pelidor::shell
