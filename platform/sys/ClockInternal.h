#pragma once
// Links between the test clock and the timer thread; only the sources of platform/sys include it.
#include <cstdint>

namespace plat::detail {

// Moves the test clock forward to the given time (never back) and wakes timed waits.
void setTestClockNanoseconds(uint64_t nanoseconds);

// Runs every multimedia timer event due up to the target on the timer thread; returns when done.
void runTestTimersUntil(uint64_t targetNanoseconds);

// The clock switched between real and test time: timers restart their delay from the new clock.
void timerClockChanged();

} // namespace plat::detail
