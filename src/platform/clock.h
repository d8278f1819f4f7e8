// SPDX-License-Identifier: GPL-3.0-or-later
// The system date and time, behind an interface tests replace with a fixed or stepping clock.
#pragma once

#include <cstdint>
#include <string>

namespace pelidor::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time as HH:MM:SS (24-hour).
  virtual std::string timeText() = 0;
  // Local date as MM-DD-YYYY.
  virtual std::string dateText() = 0;
  // A steady count of milliseconds, for pacing waits and screen updates.
  virtual std::int64_t steadyMs() = 0;
  // Milliseconds until the time text next changes.
  virtual int msToNextSecond() = 0;
  // Lets `ms` milliseconds pass without reading the keyboard.
  virtual void sleepMs(int ms) = 0;
};

// The machine's own clock.
class SystemClock final : public Clock {
 public:
  std::string timeText() override;
  std::string dateText() override;
  std::int64_t steadyMs() override;
  int msToNextSecond() override;
  void sleepMs(int ms) override;
};

// A clock for tests: starts at a given date and time and moves only when advanced, by hand or
// by the headless terminal while the program waits for a key.
class FixedClock final : public Clock {
 public:
  FixedClock(std::string date = "03-05-1990", std::string time = "09:05:33");
  std::string timeText() override;
  std::string dateText() override;
  std::int64_t steadyMs() override { return elapsedMs_; }
  int msToNextSecond() override;
  void sleepMs(int ms) override { advance(ms); }

  void set(std::string date, std::string time);
  void advance(std::int64_t ms) { elapsedMs_ += ms; }

 private:
  std::string date_;
  int startSeconds_ = 0;  // seconds since midnight of the starting time
  std::int64_t elapsedMs_ = 0;
};

}  // namespace pelidor::platform
