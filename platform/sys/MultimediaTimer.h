#pragma once
// Multimedia timers: periodic and one-shot callbacks with millisecond delays.
//
// All callbacks run on one timer thread shared by every timer, never on the thread that set
// the timer. Periodic events keep their phase and their count (each due time is the first one
// plus a whole number of delays, so a slow callback or a late wake-up makes them neither drift
// nor get lost: the late ones fire back to back; only a gap over a second is skipped). On the test
// clock the events fire while a test advances it (see Clock.h).
#include <cstdint>
#include <functional>

namespace plat {

using TimerId = uint32_t;
using TimerCallback = std::function<void(TimerId)>;

struct TimerCapabilities {
    uint32_t minimumPeriod = 0; // milliseconds
    uint32_t maximumPeriod = 0;
};

enum class TimerKind { oneShot, periodic };

// The device's range of delays and periods: 1 to 1,000,000 ms.
bool timerDeviceCapabilities(TimerCapabilities& capabilities);

// Requests a timer resolution for the process; recorded, no other effect. Each successful
// begin needs an end with the same period. False outside the device's range, or for an end
// without its begin.
bool beginTimerPeriod(uint32_t period);
bool endTimerPeriod(uint32_t period);
// How many begun periods are not ended yet (for tests).
uint32_t activeTimerPeriodCount();

// Starts a timer event; its id, or 0 when the delay is outside the device's range or there is
// no callback. The resolution is accepted as a hint.
TimerId setTimerEvent(uint32_t delay, uint32_t resolution, TimerCallback callback, TimerKind kind);

// Cancels the event; false for an unknown id (a one-shot event that has fired is gone). Called
// from another thread while the event's callback runs, it returns once that callback has ended,
// so what the callback uses may then be destroyed; called from the callback itself, it returns at once.
// While it waits it serves the messages sent to the calling thread (the callback may be sending one).
bool killTimerEvent(TimerId id);

// The id of the thread that runs the callbacks, 0 before the first timer was set.
uint32_t timerThreadId();

// The number of events set and not yet killed or (one-shot) fired.
uint32_t activeTimerEventCount();

} // namespace plat
