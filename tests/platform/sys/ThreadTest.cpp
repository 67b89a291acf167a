#include "platform/sys/CriticalSection.h"
#include "platform/sys/Interlocked.h"
#include "platform/sys/SystemInfo.h"
#include "platform/sys/Thread.h"

#include "platform/sys/SysTestSupport.h"

#include <atomic>
#include <mutex>
#include <vector>

using namespace plat;

TEST(Thread, RunsTheBodyAndSignalsItsEnd)
{
    Event go(ResetMode::manual, false);
    std::atomic<uint32_t> idInside{0};
    Thread thread([&] {
        idInside = currentThreadId();
        go.wait();
    });
    ASSERT_TRUE(thread);
    EXPECT_NE(thread.id(), 0u);
    EXPECT_NE(thread.id(), currentThreadId());
    EXPECT_EQ(thread.join(0), WaitStatus::timeout);
    EXPECT_FALSE(thread.hasEnded());
    go.set();
    EXPECT_EQ(thread.join(), WaitStatus::signalled);
    EXPECT_TRUE(thread.hasEnded());
    EXPECT_EQ(idInside.load(), thread.id());
    EXPECT_EQ(thread.join(0), WaitStatus::signalled) << "an ended thread stays signalled";
}

TEST(Thread, EmptyBodyGivesNoThread)
{
    EXPECT_FALSE(startThread(nullptr));
}

TEST(Thread, PriorityLevelsAreRecorded)
{
    Event go(ResetMode::manual, false);
    std::atomic<int32_t> seen{99};
    Thread thread([&] {
        go.wait();
        seen = currentThreadPriority();
    });
    EXPECT_EQ(thread.priority(), threadPriorityNormal);
    struct Case {
        int32_t value;
        bool accepted;
    };
    for (Case c : {Case{2, true}, Case{-1, true}, Case{15, true}, Case{-15, true}, Case{3, false},
             Case{-3, false}, Case{14, false}, Case{0, true}, Case{threadPriorityHighest, true}}) {
        EXPECT_EQ(thread.setPriority(c.value), c.accepted) << c.value;
        if (c.accepted) {
            EXPECT_EQ(thread.priority(), c.value);
        }
    }
    go.set();
    thread.join();
    EXPECT_EQ(seen.load(), threadPriorityHighest);
    EXPECT_EQ(currentThreadPriority(), threadPriorityNormal);
}

TEST(Thread, IdealProcessorAnswersThePreviousOne)
{
    Thread thread([] {});
    EXPECT_EQ(thread.setIdealProcessor(0), 0);
    if (processorCount() > 1) {
        EXPECT_EQ(thread.setIdealProcessor(1), 0);
        EXPECT_EQ(thread.setIdealProcessor(0), 1);
    }
    EXPECT_EQ(thread.setIdealProcessor(processorCount()), -1);
    thread.join();
}

TEST(CriticalSection, OwnerMayEnterAgain)
{
    CriticalSection section;
    section.enter();
    EXPECT_TRUE(section.tryEnter());
    std::atomic<bool> otherGotIt{true};
    Thread other([&] { otherGotIt = section.tryEnter(); });
    other.join();
    EXPECT_FALSE(otherGotIt.load());
    section.leave();
    section.leave();
    Thread later([&] {
        otherGotIt = section.tryEnter();
        if (otherGotIt)
            section.leave();
    });
    later.join();
    EXPECT_TRUE(otherGotIt.load());
}

TEST(SystemInfo, MachineFacts)
{
    EXPECT_GE(processorCount(), 1u);
    EXPECT_GT(physicalMemory(), 64ull << 20);
}

TEST(Interlocked, ResultsAndConcurrentCounting)
{
    std::atomic<int32_t> value{5};
    EXPECT_EQ(interlockedIncrement(value), 6);
    EXPECT_EQ(interlockedDecrement(value), 5);
    EXPECT_EQ(interlockedExchange(value, 9), 5);
    EXPECT_EQ(interlockedCompareExchange(value, 1, 8), 9) << "no match: unchanged";
    EXPECT_EQ(value.load(), 9);
    EXPECT_EQ(interlockedCompareExchange(value, 1, 9), 9);
    EXPECT_EQ(value.load(), 1);

    std::atomic<int32_t> counter{0};
    std::vector<Thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 10000; ++j)
                interlockedIncrement(counter);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter.load(), 40000);
}
