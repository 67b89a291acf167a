// The clock generator: a worker thread of its own ticks, sleeps the period, and again, from
// construction to destruction. Before the first period token the worker ticks back to back
// (sleep 0). The worker never emits: it hands each tick to the user-interface thread
// (core/HandOff.h), which emits the signal on tick, and waits until that tick was delivered
// before it sleeps, so a tick runs its network as it did on the worker, one at a time.
//
// A new period (clamped to 0.01 .. 2 s) restarts the clock inside the worker's loop: the
// current tick and sleep end as they began, then the restarted clock ticks at once and sleeps
// the new period. That is when a replacing worker would start, but the caller never waits for
// a thread, and a tick wired back to the period restarts its own clock.
//
// Ending: unplugging (destroyWindow) and destruction discard the tick not yet delivered, which
// releases the worker, and wait for the worker's end: its current sleep. Ended from its own
// tick (on the user-interface thread), the generator waits the same way: the worker is not
// inside the network then. No tick starts once the stop was asked.
#pragma once

#include "components/logic/SignalGenerators.h"
#include "core/Command.h"
#include "core/HandOff.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class Task;

// What the generator and its worker share; it outlives both.
struct ClockLink {
    OutputPort* tickPort = nullptr;   // set before the worker starts; used only by its ticks
    HandOff::Source ticks;            // the worker's way to the user-interface thread
    std::atomic<bool> stopped{false};
    std::atomic<uint32_t> sleepMilliseconds{0};
    std::atomic<bool> restartNow{false};   // a period change made by a tick of this clock
    std::atomic<uint32_t> threadId{0};
};

// ---- TickCmd: the worker loop ---------------------------------------------------------------------
class TickCmd : public StopableCommand {
public:
    explicit TickCmd(std::shared_ptr<ClockLink> link);

    // Tick (handed over, waiting for its delivery), sleep, until stopped; a stop is seen after
    // the current tick or sleep.
    void run() override;
    void stop() override { m_link->stopped.store(true); }
    bool isStopped() override { return m_link->stopped.load(); }

private:
    std::shared_ptr<ClockLink> m_link;
};

// ---- ActiveSigGen: the base of the generators with a thread of their own ------------------------
class ActiveSigGen : public SignalGenerator {
protected:
    ActiveSigGen() = default;
};

// ---- ClockGen -----------------------------------------------------------------------------------------
class ClockGen : public ActiveSigGen {
    VN_OBJ(ClockGen)
    VN_DATA_INPUT(period);
    VN_EV_OUTPUT(tick);
    VN_ATOM(float, curPeriod, 0.0f);

    ClockGen();
    ~ClockGen() override;

    // Clamps the period; a new effective value restarts the clock.
    void setPeriod(Ref<RealToken> token);
    // Unplugging: stops the worker and waits for its end.
    void destroyWindow() override;
    // Stops the worker (waiting for its end) before the ports go.
    void beforeDestroy() override;

    // The sleep after each tick for a period: the milliseconds rounded half up.
    static uint32_t sleepTimeFor(float periodSeconds);
    // The period a token's value comes to: below 0.01 (a NaN included) 0.01, above 2 2.
    static float clampPeriod(float seconds);
    // The sleep time of the clock as it runs now.
    uint32_t sleepMilliseconds() const { return m_link->sleepMilliseconds.load(); }
    bool isRunning() const { return m_task != nullptr; }
    // The worker's thread, 0 until it has started.
    uint32_t workerThreadId() const { return m_link->threadId.load(); }

private:
    void startClock();
    void stopClock();

    std::shared_ptr<ClockLink> m_link;
    std::unique_ptr<Task> m_task;
};

} // namespace vn
