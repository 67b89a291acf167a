#pragma once
// The platform's clocks: the millisecond tick count, the performance counter, and the test
// clock that replaces them both in tests.
//
// While the test clock is on, time stands still until a test advances it: the tick count, the
// performance counter, every timed wait and sleep of the platform, and the multimedia timers
// all follow it. Advancing fires the due multimedia timers in time order (equal times in
// creation order) on the timer thread, each seeing the clock at its own due time, and returns
// only when they have all run; then the clock stands at the new time and the listeners are
// called on the advancing thread. Since advancing waits for those callbacks, the advancing thread
// must not hold anything they need (the messages they send it are served while it waits). Turn the clock on or off only while no timed wait is running
// (turning it off ends such waits with a time-out); existing timers restart their current delay
// from the new clock.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

// Milliseconds of the platform clock; the 32-bit form wraps after about 49.7 days.
uint32_t tickCount();
uint64_t tickCount64();

// A high-resolution monotonic counter and its counts per second.
int64_t performanceCounter();
int64_t performanceFrequency();

// The platform clock in nanoseconds (monotonic, or the test clock while it is on).
uint64_t clockNanoseconds();

class TestClock {
public:
    static void enable(uint64_t startMilliseconds = 0);
    static void disable();
    static bool isEnabled();

    // Moves the clock forward (see above). Called from a timer callback, the timers due in
    // between run at once on the timer thread.
    static void advance(uint64_t milliseconds);
    static void advanceNanoseconds(uint64_t nanoseconds);

    // How many threads are in a timed wait or sleep on the test clock right now (for tests that
    // must know a thread has started its wait before they advance).
    static std::size_t timedWaitCount();
    // Whether the given thread is in a timed wait or sleep on the test clock right now (for
    // tests that wait for a thread of their own, whatever other threads do).
    static bool isInTimedWait(uint32_t threadId);

    // Called after every advance with the new time in milliseconds; for other clocks that
    // follow this one (window timers, the engine's timers).
    using Listener = std::function<void(uint64_t nowMilliseconds)>;
    static int addListener(Listener listener);
    static void removeListener(int id);
};

} // namespace plat
