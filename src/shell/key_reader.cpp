// SPDX-License-Identifier: GPL-3.0-or-later
// The key readers with help on F1, one-key questions and the choice footer.
#include "shell/key_reader.h"

#include <algorithm>

#include "platform/keys.h"
#include "record/text.h"
#include "shell/help.h"
#include "shell/screen.h"
#include "shell/texts.h"

namespace pelidor::shell {

std::string pollKeyClockStopped(Program& p, int mostMs) {
  showTerminal(p);
  // Sleeps on the keyboard until a key comes, the clock's next second or the caller's own
  // limit, whichever is first.
  int waitMs = std::min(p.platform.clock->msToNextSecond(), mostMs);
  std::string key = readKeyWithin(p, std::max(1, waitMs));
  // F1 shows the help of where the user stands and comes back as no key at all, so every
  // question and field carries on as if nothing had been pressed.
  if (key == platform::keys::kF1 && p.helpPages && p.helpTopic != HelpTopic::none) {
    showHelp(p);
    showTerminal(p);
    return {};
  }
  return key;
}

std::string waitKeyClockStopped(Program& p) {
  showTerminal(p);
  for (;;) {
    std::string key = readKeyWithin(p, 1000);
    if (key.empty()) continue;
    // F1 on a page shows its help and the page again, which waits on: F1 turns no page.
    if (key == platform::keys::kF1 && p.helpPages && p.helpTopic != HelpTopic::none) {
      showHelp(p);
      showTerminal(p);
      continue;
    }
    return key.substr(0, 1);
  }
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

}  // namespace pelidor::shell
