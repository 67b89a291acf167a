// The timer processor: a periodic timer event of the platform's multimedia timer ticks on the
// timer's thread, which hands each tick to the user-interface thread (core/HandOff.h): Tic's
// signal is emitted there, in tick order, so a tick never runs beside the page's own work.
// A network slower than the period makes the timer skip ticks, as a real-time clock does: a tick
// waits while the handler runs its last tick caused still wait (their cost is the timer's), and
// the ticks waiting for delivery are those of the hand-off's catch-up time, and no more than
// their network takes in that time, so memory stays flat, the rate falls to what the network and
// its handlers keep up with, and every value the ticks make reaches its handler, while a page
// that keeps up gets every tick.
// Start and Stop signals create and kill the event; a Period token stops a running timer and
// sets the period for the next Start. Stopping discards the ticks not yet delivered. The finest
// timer resolution is held from construction to destruction. Unplugging and destruction kill
// the event (waiting for a tick being handed over) and discard its undelivered ticks.
#pragma once

#include "core/ActiveTimer.h"
#include "core/HandOff.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

// ---- SimpleTimer --------------------------------------------------------------------------------------
class SimpleTimer : public StdProcessor, public ActiveTimer {
    VN_OBJ(SimpleTimer)
    VN_ATOM(float, period, 1.0f);
    VN_ATOM(bool, is_started, false);
    VN_EV_INPUT(Start);
    VN_EV_INPUT(Stop);
    VN_DATA_INPUT(Period);
    VN_EV_OUTPUT(Tic);
    // Declared, never bound: the processor has one output.
    VN_LINK(OutputPort, Dump);

    SimpleTimer();
    ~SimpleTimer() override;

    void start();
    void stop();
    void setPeriod(Ref<RealToken> token);
    // One tick, on the timer's thread: handed to the user-interface thread.
    void onTimer() override;
    // Unplugging: kills the event, waiting for a tick in flight.
    void destroyWindow() override;
    // Kills the event (waiting for a tick in flight) before the ports go.
    void beforeDestroy() override;

    // The event's delay for a period: the milliseconds truncated toward zero, taken unsigned
    // (a negative period gives a delay far beyond any the timer takes).
    static uint32_t delayFor(float periodSeconds);

private:
    // Kills the event and discards its undelivered ticks.
    void endTicks();

    HandOff::Source m_ticks{HandOff::Kind::clock};
};

} // namespace vn
