#include "platform/sys/Clock.h"

#include "platform/sys/ClockInternal.h"
#include "platform/sys/KernelObject.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::atomic<bool> s_testClockEnabled{false};
std::atomic<uint64_t> s_testNanoseconds{0};

struct ListenerTable {
    std::mutex mutex;
    std::map<int, TestClock::Listener> listeners;
    int nextId = 1;
};

ListenerTable& listenerTable()
{
    static auto* table = new ListenerTable;
    return *table;
}

uint64_t realNanoseconds()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

constexpr uint64_t nanosecondsPerMillisecond = 1000000;

} // namespace

uint64_t clockNanoseconds()
{
    return s_testClockEnabled.load() ? s_testNanoseconds.load() : realNanoseconds();
}

uint64_t tickCount64()
{
    return clockNanoseconds() / nanosecondsPerMillisecond;
}

uint32_t tickCount()
{
    return static_cast<uint32_t>(tickCount64());
}

int64_t performanceCounter()
{
    return static_cast<int64_t>(clockNanoseconds());
}

int64_t performanceFrequency()
{
    return 1000000000;
}

void TestClock::enable(uint64_t startMilliseconds)
{
    s_testNanoseconds = startMilliseconds * nanosecondsPerMillisecond;
    s_testClockEnabled = true;
    detail::timerClockChanged();
    detail::wakeTimedWaiters();
}

void TestClock::disable()
{
    s_testClockEnabled = false;
    detail::timerClockChanged();
    detail::wakeTimedWaiters();
}

bool TestClock::isEnabled()
{
    return s_testClockEnabled.load();
}

void TestClock::advance(uint64_t milliseconds)
{
    advanceNanoseconds(milliseconds * nanosecondsPerMillisecond);
}

void TestClock::advanceNanoseconds(uint64_t nanoseconds)
{
    if (!isEnabled())
        return;
    const uint64_t target = s_testNanoseconds.load() + nanoseconds;
    detail::runTestTimersUntil(target);
    detail::setTestClockNanoseconds(target);

    std::vector<Listener> listeners;
    {
        auto& table = listenerTable();
        std::lock_guard lock(table.mutex);
        for (auto& [id, listener] : table.listeners)
            listeners.push_back(listener);
    }
    for (auto& listener : listeners)
        listener(target / nanosecondsPerMillisecond);
}

int TestClock::addListener(Listener listener)
{
    auto& table = listenerTable();
    std::lock_guard lock(table.mutex);
    int id = table.nextId++;
    table.listeners.emplace(id, std::move(listener));
    return id;
}

void TestClock::removeListener(int id)
{
    auto& table = listenerTable();
    std::lock_guard lock(table.mutex);
    table.listeners.erase(id);
}

void detail::setTestClockNanoseconds(uint64_t nanoseconds)
{
    uint64_t current = s_testNanoseconds.load();
    while (nanoseconds > current && !s_testNanoseconds.compare_exchange_weak(current, nanoseconds)) {
    }
    wakeTimedWaiters();
}

} // namespace plat
