// SPDX-License-Identifier: GPL-3.0-or-later
// The headless terminal: keys come from a script, nothing is drawn anywhere, and waiting costs
// no real time (a FixedClock is advanced instead). When the script has run out and the program
// waits for a key, the terminal reports a hangup, which ends the program like a closed window.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace pelidor::platform {

class HeadlessTerminal final : public Terminal {
 public:
  explicit HeadlessTerminal(FixedClock* clock = nullptr, bool colours = true)
      : clock_(clock), colours_(colours) {}

  // Queues one key text (see keys.h).
  void key(std::string key) { script_.push_back(Item{std::move(key), 0}); }
  // Queues every character of `text` as an ordinary key.
  void type(std::string_view text);
  // Queues a stretch of `ms` milliseconds in which no key is pressed.
  void pause(int ms) { script_.push_back(Item{{}, ms}); }
  bool scriptEmpty() const { return script_.empty(); }

  KeyRead readKey(int waitMs) override;
  void show(const Console& con) override;
  void beep() override { ++beeps; }
  bool hasColours() const override { return colours_; }

  int beeps = 0;
  int shows = 0;
  std::uint64_t lookups = 0;  // reads that found no key

 private:
  struct Item {
    std::string key;
    int pauseMs;
  };
  FixedClock* clock_;
  bool colours_;
  std::deque<Item> script_;
  std::uint64_t shownVersion_ = ~std::uint64_t{0};
  std::uint64_t idleLookups_ = 0;
};

}  // namespace pelidor::platform
