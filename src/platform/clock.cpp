// SPDX-License-Identifier: GPL-3.0-or-later
// System and fixed clocks.
#include "platform/clock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace pelidor::platform {
namespace {

// Gives time and date as text and counts milliseconds, from the system's clocks or from one moved
// by hand. SystemClock keeps no state and asks the system on each call. FixedClock adds its
// elapsed milliseconds to a starting second of the day, so advancing it moves the time text but
// not the date.
std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

std::string twoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v % 100);
  return buf;
}

}  // namespace

std::string SystemClock::timeText() {
  std::tm tm = localNow();
  return twoDigits(tm.tm_hour) + ":" + twoDigits(tm.tm_min) + ":" + twoDigits(tm.tm_sec);
}

std::string SystemClock::dateText() {
  std::tm tm = localNow();
  return twoDigits(tm.tm_mon + 1) + "-" + twoDigits(tm.tm_mday) + "-" +
         std::to_string(tm.tm_year + 1900);
}

std::int64_t SystemClock::steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int SystemClock::msToNextSecond() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The result runs from 1 to 1000, never 0: 250 ms into a second gives 750, exactly on the second
  // gives 1000.
  return static_cast<int>(1000 - ms % 1000);
}

void SystemClock::sleepMs(int ms) {
  timespec ts{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // A signal cuts nanosleep short and leaves the unslept rest in ts, so the loop waits only for
  // what remains.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

FixedClock::FixedClock(std::string date, std::string time) {
  set(std::move(date), std::move(time));
}

void FixedClock::set(std::string date, std::string time) {
  date_ = std::move(date);
  int h = 0, m = 0, s = 0;
  // Fields that do not parse stay 0; "09:05:33" gives 32733 seconds.
  std::sscanf(time.c_str(), "%d:%d:%d", &h, &m, &s);
  startSeconds_ = h * 3600 + m * 60 + s;
  elapsedMs_ = 0;
}

std::string FixedClock::timeText() {
  // The modulo wraps past midnight: 86399 plus 2000 ms shows 00:00:01.
  int total = static_cast<int>((startSeconds_ + elapsedMs_ / 1000) % 86400);
  return twoDigits(total / 3600) + ":" + twoDigits(total / 60 % 60) + ":" + twoDigits(total % 60);
}

std::string FixedClock::dateText() {
  return date_;
}

int FixedClock::msToNextSecond() {
  return static_cast<int>(1000 - elapsedMs_ % 1000);
}

}  // namespace pelidor::platform
