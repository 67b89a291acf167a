#include "core/ActiveTimer.h"
#include "core/Chrono.h"
#include "core/Command.h"
#include "core/CriticalSection.h"
#include "core/RTObject.h"
#include "core/RealTimeFactory.h"
#include "core/System.h"
#include "core/Task.h"
#include "core/Thread.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/SystemInfo.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace vn;

namespace {

RealTimeFactory& factory() { return *RealTimeFactory::instance(); }

// Blocks until a thread waits on the object, so that a test knows the wait has begun.
void awaitWaiter(const RTObject& object)
{
    while (plat::waitingThreadCount(object.handle()) == 0)
        std::this_thread::yield();
}

// Tests that move time do it on the platform's test clock, never by sleeping.
class TestClockScope {
public:
    TestClockScope() { plat::TestClock::enable(1000); }
    ~TestClockScope() { plat::TestClock::disable(); }
};

// Records what happened to it in flags the test keeps.
class RecordingCommand : public StdCmd {
public:
    RecordingCommand(std::atomic<int>& runs, std::atomic<bool>& deleted, Flag* release)
        : m_runs(runs), m_deleted(deleted), m_release(release) {}
    ~RecordingCommand() override { m_deleted = true; }

    void run() override
    {
        ++m_runs;
        if (m_release)
            factory().waitForever(m_release);
    }

private:
    std::atomic<int>& m_runs;
    std::atomic<bool>& m_deleted;
    Flag* m_release;
};

// Runs until asked to stop; its stop also sets a flag the body waits on.
class LoopCommand : public StdCmd {
public:
    LoopCommand(std::atomic<bool>& sawStop, std::atomic<bool>& deleted)
        : m_wake(factory().createFlag(false)), m_sawStop(sawStop), m_deleted(deleted) {}
    ~LoopCommand() override { m_deleted = true; }

    void run() override
    {
        while (!isStopRequested())
            factory().waitForever(m_wake.get());
        m_sawStop = true;
    }
    void stop() override
    {
        StdCmd::stop();
        m_wake->set();
    }
    Flag* wake() { return m_wake.get(); }

private:
    std::unique_ptr<Flag> m_wake;
    std::atomic<bool>& m_sawStop;
    std::atomic<bool>& m_deleted;
};

} // namespace

TEST(OsLayerTest, FactoryIsOneAndNewOnesAreSeparate)
{
    EXPECT_NE(RealTimeFactory::instance(), nullptr);
    EXPECT_EQ(RealTimeFactory::instance(), RealTimeFactory::instance());
    std::unique_ptr<RealTimeFactory> own(newRealTimeFactory());
    EXPECT_NE(own.get(), RealTimeFactory::instance());
    std::unique_ptr<Flag> flag(own->createFlag(true));
    EXPECT_TRUE(own->wait(flag.get(), 0));
}

TEST(OsLayerTest, CriticalSectionIsRecursiveAndExcludes)
{
    std::unique_ptr<CriticalSection> section(factory().createCriticalSection());
    section->enter();
    section->enter();   // the owner may enter again
    section->leave();
    section->leave();

    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CriticalSectionLock lock(*section);
            ++counter;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(counter, 40000);
    std::unique_ptr<CriticalSection> second(newCriticalSection());
    EXPECT_NE(second.get(), nullptr);
}

TEST(OsLayerTest, FlagStaysSetUntilReset)
{
    std::unique_ptr<Flag> flag(factory().createFlag(false));
    EXPECT_FALSE(factory().wait(flag.get(), 0));
    flag->set();
    EXPECT_TRUE(factory().wait(flag.get(), 0));
    EXPECT_TRUE(factory().wait(flag.get(), 0));   // manual reset: still set
    flag->reset();
    EXPECT_FALSE(factory().wait(flag.get(), 0));
    std::unique_ptr<Flag> initiallySet(factory().createFlag(true));
    EXPECT_TRUE(factory().wait(initiallySet.get(), 0));
}

TEST(OsLayerTest, FlagSetWakesEveryWaiter)
{
    std::unique_ptr<Flag> flag(factory().createFlag(false));
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (factory().wait(flag.get(), -1))
                ++woken;
        });
    while (plat::waitingThreadCount(flag->handle()) < 3)
        std::this_thread::yield();
    flag->set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(woken.load(), 3);
}

TEST(OsLayerTest, TimedWaitRunsOutOnTheTestClock)
{
    TestClockScope clock;
    std::unique_ptr<Flag> flag(factory().createFlag(false));
    std::atomic<int> answer{-1};
    std::thread waiter([&] { answer = factory().wait(flag.get(), 100) ? 1 : 0; });
    awaitWaiter(*flag);
    plat::TestClock::advance(99);
    EXPECT_EQ(answer.load(), -1);   // still waiting: its time has not run out
    plat::TestClock::advance(1);
    waiter.join();
    EXPECT_EQ(answer.load(), 0);
}

TEST(OsLayerTest, TimedWaitSeesASetBeforeItsTimeRunsOut)
{
    TestClockScope clock;
    std::unique_ptr<Flag> flag(factory().createFlag(false));
    std::atomic<int> answer{-1};
    std::thread waiter([&] { answer = factory().wait(flag.get(), 100) ? 1 : 0; });
    awaitWaiter(*flag);
    plat::TestClock::advance(50);
    flag->set();
    waiter.join();
    EXPECT_EQ(answer.load(), 1);
}

TEST(OsLayerTest, SemaphoreCountsAndReleaseStopsAtTheMaximum)
{
    std::unique_ptr<Semaphore> semaphore(factory().createSemaphore(1, 2));
    EXPECT_TRUE(factory().wait(semaphore.get(), 0));    // takes the one count
    EXPECT_FALSE(factory().wait(semaphore.get(), 0));
    EXPECT_TRUE(semaphore->release());
    EXPECT_TRUE(semaphore->release());
    EXPECT_FALSE(semaphore->release());                 // would pass the maximum of 2
    EXPECT_TRUE(factory().wait(semaphore.get(), 0));
    EXPECT_TRUE(factory().wait(semaphore.get(), 0));
    EXPECT_FALSE(factory().wait(semaphore.get(), 0));
}

TEST(OsLayerTest, SemaphoreWaitTimesOutOnTheTestClock)
{
    TestClockScope clock;
    std::unique_ptr<Semaphore> semaphore(factory().createSemaphore(0, 1));
    std::atomic<int> answer{-1};
    std::thread waiter([&] { answer = factory().wait(semaphore.get(), 20) ? 1 : 0; });
    awaitWaiter(*semaphore);
    plat::TestClock::advance(20);
    waiter.join();
    EXPECT_EQ(answer.load(), 0);
}

TEST(OsLayerTest, BrokenObjectsCannotBeWaitedOn)
{
    std::unique_ptr<Semaphore> broken(factory().createSemaphore(3, 1));   // initial above maximum
    EXPECT_FALSE(factory().wait(broken.get(), 0));
    EXPECT_FALSE(broken->release());
    EXPECT_FALSE(factory().wait(nullptr, 0));
    factory().waitForever(nullptr);   // returns at once
}

TEST(OsLayerTest, ThreadDeletesItsCommandWhenDone)
{
    std::atomic<int> runs{0};
    std::atomic<bool> deleted{false};
    std::unique_ptr<Thread> thread(factory().createThread(new RecordingCommand(runs, deleted, nullptr)));
    ASSERT_TRUE(thread->isStarted());
    factory().waitForever(thread.get());
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(deleted.load());   // deleted by the thread as soon as run returned
    EXPECT_TRUE(factory().wait(thread.get(), 0));   // an ended thread stays signalled
}

TEST(OsLayerTest, ThreadKeepsItsCommandUntilDeleted)
{
    std::atomic<int> runs{0};
    std::atomic<bool> deleted{false};
    std::unique_ptr<Flag> release(factory().createFlag(false));
    auto* thread = factory().createThread(new RecordingCommand(runs, deleted, release.get()),
                                          CommandDisposal::deleteWithThread);
    EXPECT_FALSE(factory().wait(thread, 0));   // still running
    EXPECT_TRUE(thread->setPriority(-1));
    EXPECT_EQ(plat::threadPriority(thread->handle()), -1);
    EXPECT_GE(thread->setIdealProcessor(0), 0);
    EXPECT_EQ(thread->setIdealProcessor(-3), -1);
    release->set();
    factory().waitForever(thread);
    EXPECT_FALSE(deleted.load());
    delete thread;
    EXPECT_TRUE(deleted.load());
    EXPECT_EQ(runs.load(), 1);
}

TEST(OsLayerTest, CurrentThreadPriorityIsTheThreadsOwn)
{
    std::atomic<int> seen{99};
    std::unique_ptr<Flag> go(factory().createFlag(false));
    struct AskPriority : Command {
        AskPriority(std::atomic<int>& out, Flag* go) : m_out(out), m_go(go) {}
        void run() override
        {
            factory().waitForever(m_go);
            m_out = factory().currentThreadPriority();
        }
        std::atomic<int>& m_out;
        Flag* m_go;
    };
    std::unique_ptr<Thread> thread(factory().createThread(new AskPriority(seen, go.get())));
    EXPECT_TRUE(thread->setPriority(2));
    go->set();
    factory().waitForever(thread.get());
    EXPECT_EQ(seen.load(), 2);
}

TEST(OsLayerTest, TaskStopsAndJoinsOnDestruction)
{
    std::atomic<bool> sawStop{false};
    std::atomic<bool> deleted{false};
    auto* command = new LoopCommand(sawStop, deleted);
    auto task = std::make_unique<Task>(command);
    EXPECT_TRUE(task->setPriority(-1));
    awaitWaiter(*command->wake());   // the body runs and waits
    EXPECT_FALSE(command->isStopRequested());
    task.reset();
    EXPECT_TRUE(sawStop.load());   // the body ended before the task was gone
    EXPECT_TRUE(deleted.load());
}

TEST(OsLayerTest, StdCmdStopRequest)
{
    struct Idle : StdCmd {
        void run() override {}
    } command;
    EXPECT_FALSE(command.isStopped());
    EXPECT_FALSE(command.isStopRequested());
    command.stop();
    EXPECT_TRUE(command.isStopped());
    EXPECT_TRUE(command.isStopRequested());
}

namespace {

class CountingTimer : public ActiveTimer {
public:
    explicit CountingTimer(int resolution) : ActiveTimer(resolution) {}
    ~CountingTimer() override { stop(); }
    void onTimer() override
    {
        ++m_count;
        m_threadId = plat::currentThreadId();
    }
    std::atomic<int> m_count{0};
    std::atomic<uint32_t> m_threadId{0};
};

} // namespace

TEST(OsLayerTest, ActiveTimerOneShotFiresOnce)
{
    TestClockScope clock;
    CountingTimer timer(0);
    ASSERT_TRUE(timer.start(10, true));
    plat::TestClock::advance(9);
    EXPECT_EQ(timer.m_count.load(), 0);
    plat::TestClock::advance(1);
    EXPECT_EQ(timer.m_count.load(), 1);
    plat::TestClock::advance(100);
    EXPECT_EQ(timer.m_count.load(), 1);
    EXPECT_NE(timer.m_threadId.load(), plat::currentThreadId());   // on the timer thread
    EXPECT_TRUE(timer.stop());   // a fired one-shot event counts as stopped
    EXPECT_TRUE(timer.stop());
}

TEST(OsLayerTest, ActiveTimerPeriodicFiresUntilStopped)
{
    TestClockScope clock;
    CountingTimer timer(1);
    ASSERT_TRUE(timer.start(10, false));
    plat::TestClock::advance(35);
    EXPECT_EQ(timer.m_count.load(), 3);
    EXPECT_TRUE(timer.stop());
    plat::TestClock::advance(50);
    EXPECT_EQ(timer.m_count.load(), 3);
}

TEST(OsLayerTest, ActiveTimerRestartReplacesTheRunningEvent)
{
    TestClockScope clock;
    const uint32_t before = plat::activeTimerEventCount();
    CountingTimer timer(1);
    ASSERT_TRUE(timer.start(10, false));
    ASSERT_TRUE(timer.start(20, false));
    EXPECT_EQ(plat::activeTimerEventCount(), before + 1);
    plat::TestClock::advance(40);
    EXPECT_EQ(timer.m_count.load(), 2);
}

TEST(OsLayerTest, ActiveTimerResolutionAndPeriod)
{
    plat::TimerCapabilities capabilities;
    ASSERT_TRUE(plat::timerDeviceCapabilities(capabilities));
    const uint32_t periods = plat::activeTimerPeriodCount();
    {
        CountingTimer low(0);
        EXPECT_EQ(low.resolution(), static_cast<int>(capabilities.minimumPeriod));
        CountingTimer high(2000000000);
        EXPECT_EQ(high.resolution(), static_cast<int>(capabilities.maximumPeriod));
        CountingTimer middle(5);
        EXPECT_EQ(middle.resolution(), 5);
        EXPECT_EQ(plat::activeTimerPeriodCount(), periods + 3);
        EXPECT_FALSE(middle.start(-1, true));
    }
    EXPECT_EQ(plat::activeTimerPeriodCount(), periods);   // every period begun was ended
}

TEST(OsLayerTest, ActiveTimerDestroyedWhileRunningStopsItsEvent)
{
    TestClockScope clock;
    const uint32_t before = plat::activeTimerEventCount();
    {
        ActiveTimer timer(1);
        ASSERT_TRUE(timer.start(10, false));
        EXPECT_EQ(plat::activeTimerEventCount(), before + 1);
    }
    EXPECT_EQ(plat::activeTimerEventCount(), before);
}

TEST(OsLayerTest, ChronoMeasuresPeriodsOnTheTestClock)
{
    TestClockScope clock;
    Chrono chrono("render", true);
    EXPECT_STREQ(chrono.name(), "render");
    plat::TestClock::advance(5);
    EXPECT_DOUBLE_EQ(chrono.elapsed(), 5.0);
    chrono.stop();
    EXPECT_FLOAT_EQ(chrono.total(), 5.0f);
    EXPECT_EQ(chrono.periodCount(), 1);
    plat::TestClock::advance(7);
    chrono.stop();   // no start since the last stop: nothing
    EXPECT_FLOAT_EQ(chrono.total(), 5.0f);
    EXPECT_EQ(chrono.periodCount(), 1);
    chrono.start();
    plat::TestClock::advance(3);
    chrono.start();   // restarts the period without adding
    plat::TestClock::advance(2);
    chrono.stop();
    EXPECT_FLOAT_EQ(chrono.total(), 7.0f);
    EXPECT_EQ(chrono.periodCount(), 2);
}

TEST(OsLayerTest, ChronoNames)
{
    const std::string longName(100, 'n');
    Chrono named(longName.c_str(), false);
    EXPECT_EQ(std::string(named.name()), std::string(79, 'n'));
    Chrono unnamed(nullptr, false);
    EXPECT_STREQ(unnamed.name(), "");
    EXPECT_EQ(unnamed.total(), 0.0f);
    unnamed.stop();   // never started: nothing
    EXPECT_EQ(unnamed.periodCount(), 0);
}

TEST(OsLayerTest, SystemFacts)
{
    System* system = System::instance();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system, System::instance());
    EXPECT_GE(system->processorCount(), 1);
    EXPECT_EQ(system->processorCount(), static_cast<int>(plat::processorCount()));
    EXPECT_EQ(system->physicalMemory(), plat::physicalMemory());
}
