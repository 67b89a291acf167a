#include "platform/sys/Clock.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/Thread.h"

#include "platform/sys/SysTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <mutex>
#include <vector>

using namespace plat;
using plat::test::TestClockFixture;
using plat::test::waitForWaiters;

TEST(Clock, RealClocksAreMonotonic)
{
    uint64_t tick = tickCount64();
    int64_t counter = performanceCounter();
    EXPECT_GE(tickCount64(), tick);
    EXPECT_GE(performanceCounter(), counter);
    EXPECT_GE(performanceFrequency(), 1000000);
}

using TestClockTest = TestClockFixture;

TEST_F(TestClockTest, StandsStillUntilAdvanced)
{
    EXPECT_EQ(tickCount64(), 1000u);
    int64_t counter = performanceCounter();
    sleepMilliseconds(0);
    EXPECT_EQ(tickCount64(), 1000u);
    TestClock::advance(250);
    EXPECT_EQ(tickCount(), 1250u);
    EXPECT_EQ(performanceCounter() - counter, performanceFrequency() / 4);
    TestClock::advanceNanoseconds(500000);
    EXPECT_EQ(tickCount64(), 1250u);
    EXPECT_EQ(performanceCounter() - counter, performanceFrequency() / 4 + performanceFrequency() / 2000);
}

TEST_F(TestClockTest, TimedWaitEndsWhenTheClockPassesItsTimeOut)
{
    Event event(ResetMode::manual, false);
    std::atomic<int> result{-1};
    Thread waiter([&] { result = static_cast<int>(event.wait(100)); });
    waitForWaiters(event.handle(), 1);
    TestClock::advance(99);
    EXPECT_EQ(waiter.join(0), WaitStatus::timeout) << "not yet: 1 ms is left";
    EXPECT_EQ(waitingThreadCount(event.handle()), 1u);
    TestClock::advance(1);
    waiter.join();
    EXPECT_EQ(result.load(), static_cast<int>(WaitStatus::timeout));
}

TEST_F(TestClockTest, SleepFollowsTheTestClock)
{
    std::atomic<uint64_t> wokeAt{0};
    Thread sleeper([&] {
        sleepMilliseconds(40);
        wokeAt = tickCount64();
    });
    while (TestClock::timedWaitCount() != 1)
        std::this_thread::yield();
    TestClock::advance(30);
    EXPECT_EQ(sleeper.join(0), WaitStatus::timeout);
    TestClock::advance(10);
    sleeper.join();
    EXPECT_EQ(wokeAt.load(), 1040u);
}

TEST_F(TestClockTest, SignalBeforeTheTimeOutWins)
{
    Semaphore semaphore(0, 1);
    std::atomic<int> result{-1};
    Thread waiter([&] { result = static_cast<int>(semaphore.wait(1000)); });
    waitForWaiters(semaphore.handle(), 1);
    TestClock::advance(500);
    semaphore.release();
    waiter.join();
    EXPECT_EQ(result.load(), static_cast<int>(WaitStatus::signalled));
}

TEST_F(TestClockTest, ListenersHearEveryAdvance)
{
    std::vector<uint64_t> heard;
    int id = TestClock::addListener([&](uint64_t now) { heard.push_back(now); });
    TestClock::advance(5);
    TestClock::advance(7);
    TestClock::removeListener(id);
    TestClock::advance(1);
    EXPECT_EQ(heard, (std::vector<uint64_t>{1005, 1012}));
}

// ---- multimedia timers ----

TEST(TimerDevice, RangeAndPeriods)
{
    TimerCapabilities caps;
    ASSERT_TRUE(timerDeviceCapabilities(caps));
    EXPECT_EQ(caps.minimumPeriod, 1u);
    EXPECT_EQ(caps.maximumPeriod, 1000000u);
    uint32_t before = activeTimerPeriodCount();
    EXPECT_FALSE(beginTimerPeriod(0));
    EXPECT_FALSE(beginTimerPeriod(caps.maximumPeriod + 1));
    EXPECT_TRUE(beginTimerPeriod(1));
    EXPECT_EQ(activeTimerPeriodCount(), before + 1);
    EXPECT_FALSE(endTimerPeriod(2)) << "an end without its begin";
    EXPECT_TRUE(endTimerPeriod(1));
    EXPECT_FALSE(endTimerPeriod(1));
    EXPECT_EQ(activeTimerPeriodCount(), before);
}

TEST(TimerDevice, DelaysOutsideTheRangeAreRefused)
{
    auto callback = [](TimerId) {};
    for (uint32_t delay : {0u, 1000001u, 0xFFFFFFFFu})
        EXPECT_EQ(setTimerEvent(delay, 1, callback, TimerKind::periodic), 0u) << delay;
    EXPECT_EQ(setTimerEvent(10, 1, nullptr, TimerKind::oneShot), 0u);
    EXPECT_FALSE(killTimerEvent(0));
    EXPECT_FALSE(killTimerEvent(0x7FFFFFFF));
}

struct TimerLog {
    std::mutex mutex;
    std::vector<std::pair<TimerId, uint64_t>> fired; // id and tick count at the call
    std::vector<uint32_t> threads;

    TimerCallback callback()
    {
        return [this](TimerId id) {
            std::lock_guard lock(mutex);
            fired.emplace_back(id, tickCount64());
            threads.push_back(currentThreadId());
        };
    }
    std::size_t count(TimerId id)
    {
        std::lock_guard lock(mutex);
        std::size_t n = 0;
        for (auto& f : fired)
            n += f.first == id;
        return n;
    }
};

using TimerTest = TestClockFixture;

TEST_F(TimerTest, PeriodicAndOneShotFireOnTheTimerThreadAsTheClockAdvances)
{
    TimerLog log;
    TimerId periodic = setTimerEvent(10, 1, log.callback(), TimerKind::periodic);
    TimerId oneShot = setTimerEvent(25, 1, log.callback(), TimerKind::oneShot);
    ASSERT_NE(periodic, 0u);
    ASSERT_NE(oneShot, 0u);
    ASSERT_NE(periodic, oneShot);

    TestClock::advance(9);
    EXPECT_EQ(log.count(periodic), 0u);
    TestClock::advance(1);
    EXPECT_EQ(log.count(periodic), 1u);
    TestClock::advance(40);
    EXPECT_EQ(log.count(periodic), 5u);
    EXPECT_EQ(log.count(oneShot), 1u);

    // In time order, each call seeing its own due time; 1020 and 1025 around the one-shot.
    std::vector<std::pair<TimerId, uint64_t>> expected = {{periodic, 1010}, {periodic, 1020},
        {oneShot, 1025}, {periodic, 1030}, {periodic, 1040}, {periodic, 1050}};
    EXPECT_EQ(log.fired, expected);
    for (uint32_t thread : log.threads) {
        EXPECT_EQ(thread, timerThreadId());
        EXPECT_NE(thread, currentThreadId());
    }
    EXPECT_EQ(tickCount64(), 1050u);

    EXPECT_FALSE(killTimerEvent(oneShot)) << "a fired one-shot event is gone";
    EXPECT_TRUE(killTimerEvent(periodic));
    EXPECT_FALSE(killTimerEvent(periodic));
    TestClock::advance(100);
    EXPECT_EQ(log.count(periodic), 5u);
}

TEST_F(TimerTest, EqualDueTimesFireInCreationOrder)
{
    TimerLog log;
    TimerId first = setTimerEvent(5, 1, log.callback(), TimerKind::periodic);
    TimerId second = setTimerEvent(5, 1, log.callback(), TimerKind::periodic);
    TestClock::advance(10);
    killTimerEvent(first);
    killTimerEvent(second);
    std::vector<std::pair<TimerId, uint64_t>> expected = {{first, 1005}, {second, 1005}, {first, 1010}, {second, 1010}};
    EXPECT_EQ(log.fired, expected);
}

TEST_F(TimerTest, CallbackMayKillItsOwnTimer)
{
    std::atomic<int> calls{0};
    std::atomic<TimerId> self{0};
    TimerId id = setTimerEvent(3, 1, [&](TimerId fired) {
        if (++calls == 2) {
            EXPECT_TRUE(killTimerEvent(fired));
        }
        self = fired;
    }, TimerKind::periodic);
    TestClock::advance(30);
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(self.load(), id);
    EXPECT_FALSE(killTimerEvent(id));
}

TEST(Timer, RealTimePeriodicTimerTicksOnItsThread)
{
    Semaphore ticks(0, 1000);
    std::atomic<uint32_t> thread{0};
    TimerId id = setTimerEvent(1, 1, [&](TimerId) {
        thread = currentThreadId();
        ticks.release();
    }, TimerKind::periodic);
    ASSERT_NE(id, 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ticks.wait(), WaitStatus::signalled);
    EXPECT_TRUE(killTimerEvent(id));
    EXPECT_NE(thread.load(), currentThreadId());
    EXPECT_EQ(thread.load(), timerThreadId());
}

TEST(Timer, KillWaitsForARunningCallback)
{
    Event inside(ResetMode::manual, false), aboutToKill(ResetMode::manual, false);
    std::atomic<bool> finished{false};
    TimerId id = setTimerEvent(1, 1, [&](TimerId) {
        inside.set();
        aboutToKill.wait();
        // Real time for the killer to get into its kill (the clock is not under test here).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    }, TimerKind::oneShot);
    bool killed = false, finishedWhenKilled = false;
    Thread killer([&] {
        inside.wait();
        aboutToKill.set();
        killed = killTimerEvent(id);
        finishedWhenKilled = finished.load();
    });
    killer.join();
    // A kill that found the event running returned only after its callback had ended; a kill
    // that came too late found the one-shot event gone.
    if (killed) {
        EXPECT_TRUE(finishedWhenKilled);
    }
    while (!finished.load())
        std::this_thread::yield();
}

TEST(Timer, TurningTheTestClockOnRestartsRunningTimers)
{
    TimerLog log;
    TimerId id = setTimerEvent(1000, 1, log.callback(), TimerKind::periodic);
    TestClock::enable(0);
    TestClock::advance(999);
    EXPECT_EQ(log.count(id), 0u);
    TestClock::advance(1);
    EXPECT_EQ(log.count(id), 1u);
    EXPECT_TRUE(killTimerEvent(id));
    TestClock::disable();
}
