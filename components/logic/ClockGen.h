// The clock generator: a worker thread of its own ticks every period, on its own beat, from
// construction to destruction. Before the first period token the worker ticks back to back
// (period 0). The worker never emits: it hands each tick to the user-interface thread
// (core/HandOff.h), which emits the signal on tick, and waits until that tick was delivered
// before it sleeps until the next beat, so a tick runs its network as it did on the worker, one
// at a time. The next tick is due a period after the last was due: the time a tick waits for its
// delivery (behind a slow network) does not move the beat; beats that pass meanwhile are
// skipped, as a clock's ticks may be.
//
// The worker's sleep never holds anyone (platform/sys/WorkerSleep.h): a new period, a stop and
// the program's end wake it at once. A new period (clamped to 0.01 .. 2 s) restarts the clock:
// its first tick follows at once (after the tick in hand, when one is being delivered), then
// ticks come at the new period. That is when a replacing worker would start, but the caller
// never waits for a thread, and a tick wired back to the period restarts its own clock.
//
// Ending: unplugging (destroyWindow) and destruction discard the tick not yet delivered and wake
// the sleep, which releases the worker, and wait for its end, which is then at hand. Ended from
// its own tick (on the user-interface thread), the generator ends the same way: the worker is
// not inside the network then. No tick starts once the stop was asked. Once the program is
// ending (a quit request, its exit time) the worker ticks no more and ends.
#pragma once

#include "components/logic/SignalGenerators.h"
#include "core/Command.h"
#include "core/HandOff.h"
#include "platform/sys/WorkerSleep.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class Task;

// What the generator and its worker share; it outlives both.
struct ClockLink {
    OutputPort* tickPort = nullptr;   // set before the worker starts; used only by its ticks
    HandOff::Source ticks{HandOff::Kind::clock};   // the worker's way to the user-interface thread
    std::atomic<bool> stopped{false};
    std::atomic<uint32_t> sleepMilliseconds{0};
    std::atomic<bool> restartNow{false};   // a new period: the restarted clock ticks at once
    plat::WorkerSleep sleep;               // woken by a new period, a stop and the program's end
    std::atomic<uint32_t> threadId{0};
};

// ---- TickCmd: the worker loop ---------------------------------------------------------------------
class TickCmd : public StopableCommand {
public:
    explicit TickCmd(std::shared_ptr<ClockLink> link);

    // Tick (handed over, waiting for its delivery), sleep, until stopped or the program ends; a
    // stop ends the sleep at once.
    void run() override;
    void stop() override;
    bool isStopped() override { return m_link->stopped.load(); }

    // When the tick after one due at `due` is due (milliseconds on the platform clock), the clock
    // beating every `period` ms, at `now`: a period after it, or the latest beat not in the
    // future when it is a period late or more (the beats between are skipped); at once for 0.
    static uint64_t nextDue(uint64_t due, uint64_t period, uint64_t now);

private:
    // The sleep after a tick; false when the worker is to end.
    bool sleepUntilNextTick();

    std::shared_ptr<ClockLink> m_link;
    uint64_t m_due = 0;   // when the last tick was due, on the platform clock (milliseconds)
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
