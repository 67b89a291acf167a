// RefreshTimer: the manager's periodic timer whose callback, on the timer thread, only posts the
// refresh message to the manager's hidden window. It runs while something may need a refresh
// and rests otherwise: a tick after which no sign of life was noted (Activity.h) stops it, and
// the next note starts it again, with a tick at once, from whichever thread it comes. The ticks
// while it runs, and what each one does, are those of a timer that never stops; only ticks that
// would find nothing to do are left out. One refresh message at most waits in the queue, as a
// timer's messages do, and none is posted while a pass runs: a pass longer than the period merges
// the ticks that came meanwhile, and what came in meanwhile (a quit request, input, the idle
// pass, timers) has its turn before the next tick.
#pragma once

#include "core/ActiveTimer.h"
#include "platform/gui/Messages.h"

#include <atomic>

namespace vn {

class RefreshTimer : public ActiveTimer {
public:
    // Starts ticking at once. One refresh timer lives at a time (the manager's).
    RefreshTimer(plat::WindowHandle target, plat::MessageId message, int periodMilliseconds);
    ~RefreshTimer() override;

    // Off, it neither ticks nor wakes; on again, it ticks at once.
    void enable(bool on);
    // Called by the refresh message's handler once its pass is done (the user-interface
    // thread): takes the notes that came since the last call, and rests when there were none.
    void settle();
    bool isTicking() const;
    // Called by the refresh message's handler once its pass is done: the next tick may post
    // again.
    void taken() { m_posted = false; }

    // Starts the refresh timer that lives, if it rests and is enabled, with a tick at once;
    // from any thread.
    static void wake();

    void onTimer() override;

private:
    plat::WindowHandle m_target;
    plat::MessageId m_message;
    int m_period;
    bool m_enabled = true;
    bool m_ticking = false;
    std::atomic<bool> m_posted{false}; // a refresh message waits in the queue
};

} // namespace vn
