/*
 * Now reads the set clock, else SystemNow; SetClock swaps the one process-wide pointer and returns
 * the previous, so callers can restore it.
 */
#include "sysutils/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace {

TClock GClock = nullptr; // process-wide, as the platform's clock is

} // namespace

TClock SetClock(TClock clock) {
  return std::exchange(GClock, clock);
}

TDateTime Now() {
  return GClock ? GClock() : SystemNow();
}

TDateTime SystemNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // to_time_t drops the milliseconds; this keeps them: 1234 ms past the epoch gives 234.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms.count()));
}
