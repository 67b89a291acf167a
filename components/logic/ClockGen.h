// The clock generator: a worker thread of its own emits a signal on tick, sleeps the period,
// and again, from construction to destruction. Before the first period token the worker ticks
// back to back (sleep 0).
//
// A new period (clamped to 0.01 .. 2 s) restarts the clock inside the worker's loop: the
// current tick and sleep end as they began, then the restarted clock ticks at once and sleeps
// the new period. That is when a replacing worker would start, but the caller never waits for
// a thread: a tick blocked on something the caller holds (the command queue's lock, the
// collector's lock, the user-interface thread) cannot deadlock it, and a tick wired back to
// the period restarts its own clock.
//
// Ending: unplugging (destroyWindow) stops the worker and waits for its end. Destruction stops
// it too; it waits when the worker is between ticks. A tick in flight may need the lock under
// which the destruction runs, so it is not waited for: the tick output keeps its connections
// and stays alive until the tick has run out (the worker touches nothing else of the generator
// after its tick), then another thread frees the worker and the next idle pass drops the
// output. No tick starts once destruction has begun.
#pragma once

#include "components/logic/SignalGenerators.h"
#include "core/ACommand.h"
#include "core/Command.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vn {

class ClockGen;
class Task;

// What the generator and its worker share; it outlives both.
struct ClockLink {
    ~ClockLink();

    std::mutex lock;            // guards the four fields below, never held across a tick
    OutputPort* tickPort = nullptr;
    bool stopped = false;
    bool inTick = false;
    // Set when the generator went during a tick: the command that keeps the output (and its
    // connections) until the tick has run out; the worker posts it.
    Ref<ACommand>* orphanRelease = nullptr;
    std::atomic<uint32_t> sleepMilliseconds{0};
    std::atomic<bool> restartNow{false};   // a period change made by a tick of this worker
    std::atomic<uint32_t> threadId{0};
};

// ---- TickCmd: the worker loop ---------------------------------------------------------------------
class TickCmd : public StopableCommand {
public:
    explicit TickCmd(std::shared_ptr<ClockLink> link);

    // Tick, sleep, until stopped; a stop is seen after the current sleep.
    void run() override;
    void stop() override;
    bool isStopped() override;

private:
    // Starts a tick unless stopped: the output to emit on.
    OutputPort* beginTick();
    // False when the worker must end.
    bool endTick();

    std::shared_ptr<ClockLink> m_link;
};

// ---- ReleaseTickPortCmd: drops the output a tick kept after its generator went -------------------
class ReleaseTickPortCmd : public ACommand {
    VN_OBJ(ReleaseTickPortCmd)
    VN_LINK(OutputPort, port);
    void execute() override;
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
    // Stops the worker before the ports go.
    void beforeDestroy() override;

    // The sleep after each tick for a period: the milliseconds rounded half up.
    static uint32_t sleepTimeFor(float periodSeconds);
    // The period a token's value comes to: below 0.01 (a NaN included) 0.01, above 2 2.
    static float clampPeriod(float seconds);
    // The sleep time of the clock as it runs now.
    uint32_t sleepMilliseconds() const { return m_link->sleepMilliseconds.load(); }
    bool isRunning() const { return m_task != nullptr; }

private:
    void startClock();
    // Waits for the worker's end unless that could block on a tick in flight (may).
    void stopClock(bool mayWaitForTick);

    std::shared_ptr<ClockLink> m_link;
    std::unique_ptr<Task> m_task;
    bool m_tickPortKept = false;   // a tick in flight still uses the output and its connections
};

} // namespace vn
