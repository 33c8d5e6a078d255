#pragma once
// The clock Now reads the local date and time from: the system clock unless one is set. A test
// sets a stopped one, so a message or a record that carries the time is known exactly and nothing
// waits for the next second.
#include "sysutils/DateTime.h"

using TClock = TDateTime (*)();

// Sets the process's clock (nullptr: the system clock again) and returns the one set before.
TClock SetClock(TClock clock);
// The local date and time of the system clock, whatever clock is set.
TDateTime SystemNow();
