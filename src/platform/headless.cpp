// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted keys for tests.
#include "platform/headless.h"

namespace pelidor::platform {

void HeadlessTerminal::type(std::string_view text) {
  for (char ch : text) key(std::string(1, ch));
}

KeyRead HeadlessTerminal::readKey(int waitMs) {
  while (!script_.empty() && script_.front().pauseMs == 0 && script_.front().key.empty()) {
    script_.pop_front();
  }
  if (!script_.empty()) {
    Item& front = script_.front();
    if (front.pauseMs == 0) {
      KeyRead read{KeyRead::Kind::key, std::move(front.key)};
      script_.pop_front();
      idleLookups_ = 0;
      return read;
    }
    if (waitMs > 0) {
      int step = waitMs < front.pauseMs ? waitMs : front.pauseMs;
      front.pauseMs -= step;
      if (clock_) clock_->advance(step);
      if (front.pauseMs == 0) script_.pop_front();
    }
    ++lookups;
    return KeyRead{};
  }
  ++lookups;
  // A program that only ever looks without waiting must still come to an end in a test.
  if (waitMs > 0 || ++idleLookups_ > 50'000'000) return KeyRead{KeyRead::Kind::hangup, {}};
  return KeyRead{};
}

void HeadlessTerminal::show(const Console& con) {
  if (con.version == shownVersion_) return;
  shownVersion_ = con.version;
  ++shows;
}

}  // namespace pelidor::platform
