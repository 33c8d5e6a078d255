#pragma once
// Stops the process's clock at a given moment for the length of a scope, so messages and records
// that carry the time are known exactly and no test waits for the clock.
#include "sysutils/Clock.h"

#include <string>

class FixedClock {
public:
  explicit FixedClock(TDateTime now) {
    Moment() = now;
    FPrevious = SetClock([] { return Moment(); });
  }
  ~FixedClock() { SetClock(FPrevious); }
  FixedClock(const FixedClock &) = delete;
  FixedClock &operator=(const FixedClock &) = delete;

  void Set(TDateTime now) { Moment() = now; }
  // "hh:nn:ss" of the moment, as messages name the time.
  std::string TimeText() const { return TimeToStr(Moment()); }

private:
  static TDateTime &Moment() {
    static TDateTime moment = 0;
    return moment;
  }
  TClock FPrevious;
};
