// A worker thread's sleep that never holds anyone: it lasts its time at most, and ends at once
// when another thread wakes it (a stop, a new setting) or when the program is ending
// (EndingWaits.h), so that whoever stops the worker, changes it or ends the program has it back
// at once. Timed sleeps follow the test clock while it is on.
#pragma once

#include "platform/sys/Clock.h"
#include "platform/sys/Waitable.h"

#include <cstdint>

namespace plat {

class WorkerSleep {
public:
    enum class End { elapsed, woken, programEnding };

    // Sleeps `milliseconds` at most (infiniteWait: until woken or the end). 0 only yields the
    // rest of the time slice, after a look at a wake or the end that came already. A wake wins
    // over the end when both came.
    End sleep(uint32_t milliseconds);
    // Sleeps until `due` on the platform clock (tickCount64), going on after the wakes that
    // `goOn` (asked on the sleeping thread after each) says are none of its business.
    template <class GoOn>
    End sleepUntil(uint64_t due, GoOn goOn);

    // Ends the sleep under way, else makes the next one end at once; from any thread.
    void wake() { m_wake.set(); }

private:
    Event m_wake{ResetMode::automatic, false};
};

template <class GoOn>
WorkerSleep::End WorkerSleep::sleepUntil(uint64_t due, GoOn goOn)
{
    for (;;) {
        const uint64_t now = tickCount64();
        const uint64_t left = due > now ? due - now : 0;
        const End end = sleep(left >= infiniteWait ? infiniteWait - 1 : uint32_t(left));
        if (end != End::woken || !goOn())
            return end;
    }
}

} // namespace plat
