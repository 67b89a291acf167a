#include "platform/sys/MultimediaTimer.h"

#include "platform/sys/Clock.h"
#include "platform/sys/ClockInternal.h"
#include "platform/sys/ServingWait.h"
#include "platform/sys/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace plat {

namespace {

constexpr uint32_t minimumPeriod = 1;
constexpr uint32_t maximumPeriod = 1000000;
constexpr uint64_t nanosecondsPerMillisecond = 1000000;
// How late periodic events may be and still all fire.
constexpr uint64_t maximumBurst = 1000 * nanosecondsPerMillisecond;

struct TimerEvent {
    uint32_t delay = 0;
    TimerKind kind = TimerKind::oneShot;
    std::shared_ptr<TimerCallback> callback;
    uint64_t due = 0;     // clock nanoseconds
    bool fired = false;   // a one-shot event whose callback is running
};

struct TimerState {
    std::mutex mutex;
    std::condition_variable wake;    // the timer thread waits on it
    std::condition_variable changed; // a callback ended, or a test-clock run is done
    std::map<TimerId, TimerEvent> events;
    TimerId nextId = 1;
    TimerId running = 0;
    bool threadStarted = false;
    std::atomic<uint32_t> threadId{0};
    uint64_t requestTarget = 0;
    uint64_t requestSerial = 0;
    uint64_t doneSerial = 0;
    std::multiset<uint32_t> periods;
};

// Never destroyed: the timer thread lives until the process ends.
TimerState& state()
{
    static auto* timers = new TimerState;
    return *timers;
}

// The due event that comes first: earliest time, then lowest id.
std::map<TimerId, TimerEvent>::iterator nextDue(TimerState& timers)
{
    auto best = timers.events.end();
    for (auto it = timers.events.begin(); it != timers.events.end(); ++it) {
        if (it->second.fired)
            continue;
        if (best == timers.events.end() || it->second.due < best->second.due)
            best = it;
    }
    return best;
}

// Runs one event's callback with the lock released; the caller holds the lock.
void fire(TimerState& timers, std::unique_lock<std::mutex>& lock, std::map<TimerId, TimerEvent>::iterator it,
    bool catchUp)
{
    const TimerId id = it->first;
    TimerEvent& event = it->second;
    auto callback = event.callback;
    if (event.kind == TimerKind::periodic) {
        const uint64_t period = uint64_t(event.delay) * nanosecondsPerMillisecond;
        event.due += period;
        // Due times stay on the grid start + k * period: a late wake-up fires the events it
        // missed back to back. Only a gap beyond maximumBurst (a suspended machine, a stopped
        // process) is skipped, staying on the grid.
        const uint64_t now = clockNanoseconds();
        if (catchUp && event.due + maximumBurst <= now)
            event.due += (now - event.due) / period * period;
    } else {
        event.fired = true;
    }
    const TimerId outer = timers.running;
    timers.running = id;
    lock.unlock();
    (*callback)(id);
    lock.lock();
    timers.running = outer;
    auto after = timers.events.find(id);
    if (after != timers.events.end() && after->second.fired)
        timers.events.erase(after);
    timers.changed.notify_all();
}

void runDueUntil(TimerState& timers, std::unique_lock<std::mutex>& lock, uint64_t target)
{
    uint64_t clockSet = 0;
    for (auto it = nextDue(timers); it != timers.events.end() && it->second.due <= target; it = nextDue(timers)) {
        // Events due at the same time move the clock (and wake the waits due then) once.
        if (it->second.due != clockSet) {
            clockSet = it->second.due;
            detail::setTestClockNanoseconds(clockSet);
        }
        fire(timers, lock, it, false);
    }
}

void timerThread()
{
    TimerState& timers = state();
    timers.threadId = currentThreadId();
    std::unique_lock lock(timers.mutex);
    for (;;) {
        if (TestClock::isEnabled()) {
            if (timers.doneSerial == timers.requestSerial) {
                timers.wake.wait(lock);
                continue;
            }
            const uint64_t serial = timers.requestSerial;
            runDueUntil(timers, lock, timers.requestTarget);
            timers.doneSerial = serial;
            timers.changed.notify_all();
            continue;
        }
        auto it = nextDue(timers);
        if (it == timers.events.end()) {
            timers.wake.wait(lock);
            continue;
        }
        const uint64_t now = clockNanoseconds();
        if (it->second.due > now) {
            timers.wake.wait_for(lock, std::chrono::nanoseconds(it->second.due - now));
            continue;
        }
        fire(timers, lock, it, true);
    }
}

bool inRange(uint32_t period)
{
    return period >= minimumPeriod && period <= maximumPeriod;
}

} // namespace

bool timerDeviceCapabilities(TimerCapabilities& capabilities)
{
    capabilities.minimumPeriod = minimumPeriod;
    capabilities.maximumPeriod = maximumPeriod;
    return true;
}

bool beginTimerPeriod(uint32_t period)
{
    if (!inRange(period))
        return false;
    TimerState& timers = state();
    std::lock_guard lock(timers.mutex);
    timers.periods.insert(period);
    return true;
}

bool endTimerPeriod(uint32_t period)
{
    TimerState& timers = state();
    std::lock_guard lock(timers.mutex);
    auto found = timers.periods.find(period);
    if (found == timers.periods.end())
        return false;
    timers.periods.erase(found);
    return true;
}

uint32_t activeTimerPeriodCount()
{
    TimerState& timers = state();
    std::lock_guard lock(timers.mutex);
    return static_cast<uint32_t>(timers.periods.size());
}

TimerId setTimerEvent(uint32_t delay, uint32_t resolution, TimerCallback callback, TimerKind kind)
{
    if (!inRange(delay) || !callback)
        return 0;
    TimerState& timers = state();
    std::lock_guard lock(timers.mutex);
    if (!timers.threadStarted) {
        try {
            std::thread(timerThread).detach();
        } catch (const std::system_error&) {
            return 0;
        }
        timers.threadStarted = true;
    }
    TimerId id = timers.nextId;
    while (id == 0 || timers.events.count(id))
        ++id;
    timers.nextId = id + 1;
    TimerEvent event;
    event.delay = delay;
    event.kind = kind;
    event.callback = std::make_shared<TimerCallback>(std::move(callback));
    event.due = clockNanoseconds() + uint64_t(delay) * nanosecondsPerMillisecond;
    timers.events.emplace(id, std::move(event));
    timers.wake.notify_all();
    return id;
}

bool killTimerEvent(TimerId id)
{
    TimerState& timers = state();
    std::unique_lock lock(timers.mutex);
    auto found = timers.events.find(id);
    if (id == 0 || found == timers.events.end())
        return false;
    timers.events.erase(found);
    timers.wake.notify_all();
    if (currentThreadId() != timers.threadId.load()) {
        // The callback may be sending this thread a message: it is served while the wait lasts.
        ServingWait serving(lock, timers.changed);
        while (timers.running == id)
            if (!serving.serve())
                timers.changed.wait(lock);
    }
    return true;
}

uint32_t timerThreadId()
{
    return state().threadId.load();
}

uint32_t activeTimerEventCount()
{
    TimerState& timers = state();
    std::lock_guard lock(timers.mutex);
    uint32_t count = 0;
    for (auto& [id, event] : timers.events)
        count += event.fired ? 0 : 1;
    return count;
}

void detail::runTestTimersUntil(uint64_t target)
{
    TimerState& timers = state();
    std::unique_lock lock(timers.mutex);
    if (timers.events.empty())
        return;
    if (currentThreadId() == timers.threadId.load()) {
        runDueUntil(timers, lock, target);
        return;
    }
    // The thread may still be starting; it picks the request up once it waits.
    timers.requestTarget = target;
    const uint64_t serial = ++timers.requestSerial;
    timers.wake.notify_all();
    ServingWait serving(lock, timers.changed);
    while (timers.doneSerial < serial)
        if (!serving.serve())
            timers.changed.wait(lock);
}

void detail::timerClockChanged()
{
    TimerState& timers = state();
    std::lock_guard lock(timers.mutex);
    const uint64_t now = clockNanoseconds();
    for (auto& [id, event] : timers.events)
        event.due = now + uint64_t(event.delay) * nanosecondsPerMillisecond;
    timers.wake.notify_all();
}

} // namespace plat
