// SPDX-License-Identifier: GPL-3.0-or-later
// A terminal in front of another, for tests: it passes every call on, and a test's terminal
// overrides only the calls it watches or changes.
#pragma once

#include <memory>
#include <utility>

#include "platform/terminal.h"

namespace pelidor::testing {

class ForwardingTerminal : public platform::Terminal {
 public:
  explicit ForwardingTerminal(std::unique_ptr<platform::Terminal> inner)
      : inner_(std::move(inner)) {}
  platform::KeyRead readKey(int waitMs) override { return inner_->readKey(waitMs); }
  void show(const platform::Console& con) override { inner_->show(con); }
  void beep() override { inner_->beep(); }
  bool hasColours() const override { return inner_->hasColours(); }

 protected:
  platform::Terminal& inner() { return *inner_; }

 private:
  std::unique_ptr<platform::Terminal> inner_;
};

}  // namespace pelidor::testing
