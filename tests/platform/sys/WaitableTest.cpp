#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"

#include "platform/sys/SysTestSupport.h"

#include <atomic>
#include <cctype>
#include <string>
#include <unistd.h>
#include <vector>

using namespace plat;
using plat::test::waitForWaiters;

TEST(Event, ManualResetStaysSignalledForEveryWait)
{
    Event event(ResetMode::manual, false);
    EXPECT_EQ(event.wait(0), WaitStatus::timeout);
    ASSERT_TRUE(event.set());
    EXPECT_EQ(event.wait(0), WaitStatus::signalled);
    EXPECT_EQ(event.wait(0), WaitStatus::signalled);
    ASSERT_TRUE(event.reset());
    EXPECT_EQ(event.wait(0), WaitStatus::timeout);
}

TEST(Event, AutoResetIsTakenByOneWait)
{
    Event event(ResetMode::automatic, true);
    EXPECT_EQ(event.wait(0), WaitStatus::signalled);
    EXPECT_EQ(event.wait(0), WaitStatus::timeout);
    event.set();
    EXPECT_EQ(event.wait(0), WaitStatus::signalled);
    EXPECT_EQ(event.wait(0), WaitStatus::timeout);
}

TEST(Event, SetReleasesAllWaitersOfAManualEventAndOneOfAnAutoEvent)
{
    for (ResetMode mode : {ResetMode::manual, ResetMode::automatic}) {
        Event event(mode, false);
        std::atomic<int> released{0};
        std::vector<Thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&] {
                if (waitForObject(event.handle(), infiniteWait) == WaitStatus::signalled)
                    ++released;
            });
        waitForWaiters(event.handle(), 3);
        event.set();
        if (mode == ResetMode::manual) {
            for (auto& t : threads)
                EXPECT_EQ(t.join(), WaitStatus::signalled);
            EXPECT_EQ(released.load(), 3);
            EXPECT_EQ(event.wait(0), WaitStatus::signalled);
        } else {
            // One waiter took the signal; the event is unsignalled again and two still wait.
            waitForWaiters(event.handle(), 2);
            while (released.load() != 1)
                std::this_thread::yield();
            EXPECT_EQ(event.wait(0), WaitStatus::timeout);
            event.set();
            event.set();
            for (auto& t : threads)
                EXPECT_EQ(t.join(), WaitStatus::signalled);
            EXPECT_EQ(released.load(), 3);
        }
    }
}

TEST(Event, PulseReleasesCurrentWaitersAndLeavesTheEventUnsignalled)
{
    for (ResetMode mode : {ResetMode::manual, ResetMode::automatic}) {
        Event event(mode, false);
        std::atomic<int> released{0};
        std::vector<Thread> threads;
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&] {
                event.wait();
                ++released;
            });
        waitForWaiters(event.handle(), 2);
        event.pulse();
        EXPECT_EQ(event.wait(0), WaitStatus::timeout) << "a pulse leaves the event unsignalled";
        if (mode == ResetMode::manual) {
            for (auto& t : threads)
                t.join();
            EXPECT_EQ(released.load(), 2);
        } else {
            waitForWaiters(event.handle(), 1);
            while (released.load() != 1)
                std::this_thread::yield();
            event.pulse();
            for (auto& t : threads)
                t.join();
            EXPECT_EQ(released.load(), 2);
        }
    }
}

TEST(Event, PulseWithoutWaitersIsLost)
{
    Event event(ResetMode::manual, false);
    EXPECT_TRUE(event.pulse());
    EXPECT_EQ(event.wait(0), WaitStatus::timeout);
    Event signalled(ResetMode::manual, true);
    signalled.pulse();
    EXPECT_EQ(signalled.wait(0), WaitStatus::timeout);
}

TEST(Event, NamedEventIsSharedAndLivesWhileAHandleDoes)
{
    // Named manual-reset events are seen machine-wide: the name is this process's own.
    const std::string name = "SysTest.Named." + std::to_string(::getpid());
    std::string otherCase = name;
    for (char& c : otherCase)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_FALSE(openEvent(name));
    Event first(ResetMode::manual, false, name);
    Handle opened = openEvent(name);
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, first.handle());
    EXPECT_FALSE(openEvent(otherCase)) << "names are case-sensitive";
    // Creating it again opens the existing event, whose state is kept.
    Event again(ResetMode::automatic, true, name);
    EXPECT_EQ(again.wait(0), WaitStatus::timeout);
    setEvent(opened);
    EXPECT_EQ(first.wait(0), WaitStatus::signalled);
    EXPECT_EQ(first.wait(0), WaitStatus::signalled) << "still the manual-reset event";
    closeHandle(opened);
    first.close();
    again.close();
    EXPECT_FALSE(openEvent(name)) << "the last close ends the event at once";
}

TEST(Semaphore, CountsAndMaximum)
{
    Semaphore semaphore(1, 2);
    ASSERT_TRUE(semaphore);
    EXPECT_EQ(semaphore.wait(0), WaitStatus::signalled);
    EXPECT_EQ(semaphore.wait(0), WaitStatus::timeout);
    int32_t previous = -1;
    EXPECT_TRUE(semaphore.release(2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(semaphore.release(1)) << "past the maximum";
    EXPECT_FALSE(semaphore.release(0));
    EXPECT_FALSE(semaphore.release(-1));
    EXPECT_EQ(semaphore.wait(0), WaitStatus::signalled);
    EXPECT_EQ(semaphore.wait(0), WaitStatus::signalled);
    EXPECT_EQ(semaphore.wait(0), WaitStatus::timeout);
}

TEST(Semaphore, InvalidCountsGiveNoSemaphore)
{
    struct Case {
        int32_t initial, maximum;
    };
    for (Case c : {Case{0, 0}, Case{-1, 3}, Case{4, 3}, Case{0, -5}})
        EXPECT_FALSE(createSemaphore(c.initial, c.maximum)) << c.initial << "/" << c.maximum;
}

TEST(Semaphore, ReleaseHandsCountsToWaiters)
{
    Semaphore semaphore(0, 10);
    std::atomic<int> taken{0};
    std::vector<Thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            semaphore.wait();
            ++taken;
        });
    waitForWaiters(semaphore.handle(), 3);
    semaphore.release(2);
    waitForWaiters(semaphore.handle(), 1);
    while (taken.load() != 2)
        std::this_thread::yield();
    EXPECT_EQ(semaphore.wait(0), WaitStatus::timeout) << "both counts went to waiters";
    semaphore.release(1);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(taken.load(), 3);
}

TEST(WaitAny, LowestSignalledIndexWins)
{
    Event a(ResetMode::manual, false), b(ResetMode::manual, true), c(ResetMode::automatic, true);
    Handle handles[] = {a.handle(), b.handle(), c.handle()};
    auto result = waitForAny(handles, 0);
    EXPECT_EQ(result.status, WaitStatus::signalled);
    EXPECT_EQ(result.index, 1u);
    EXPECT_EQ(c.wait(0), WaitStatus::signalled) << "only the winning object is taken";
    b.reset();
    EXPECT_EQ(waitForAny(handles, 0).status, WaitStatus::timeout);
}

TEST(WaitAny, BlockedWaitIsSatisfiedByTheObjectThatSignals)
{
    Event wake(ResetMode::automatic, false);
    Event watched(ResetMode::manual, false);
    Handle handles[] = {wake.handle(), watched.handle()};
    WaitAnyResult result;
    Thread waiter([&] { result = waitForAny(handles, infiniteWait); });
    waitForWaiters(watched.handle(), 1);
    watched.pulse();
    waiter.join();
    EXPECT_EQ(result.status, WaitStatus::signalled);
    EXPECT_EQ(result.index, 1u);
    EXPECT_EQ(waitingThreadCount(wake.handle()), 0u) << "the waiter left every object";
}

TEST(WaitAny, BadListsFail)
{
    Event event(ResetMode::manual, true);
    EXPECT_EQ(waitForAny({}, 0).status, WaitStatus::failed);
    std::vector<Handle> tooMany(maximumWaitObjects + 1, event.handle());
    EXPECT_EQ(waitForAny(tooMany, 0).status, WaitStatus::failed);
    Handle withInvalid[] = {event.handle(), Handle{0xDEADBEEF}};
    EXPECT_EQ(waitForAny(withInvalid, infiniteWait).status, WaitStatus::failed);
}

TEST(Handles, InvalidAndClosedHandlesFail)
{
    Handle event = createEvent(ResetMode::manual, true);
    Handle semaphore = createSemaphore(1, 1);
    ASSERT_TRUE(closeHandle(event));
    ASSERT_TRUE(closeHandle(semaphore));
    for (Handle h : {Handle{}, Handle{0xFFFFFFF0}, event, semaphore}) {
        EXPECT_FALSE(closeHandle(h));
        EXPECT_FALSE(isValidHandle(h));
        EXPECT_EQ(waitForObject(h, infiniteWait), WaitStatus::failed);
        EXPECT_FALSE(setEvent(h));
        EXPECT_FALSE(resetEvent(h));
        EXPECT_FALSE(pulseEvent(h));
        EXPECT_FALSE(releaseSemaphore(h));
        EXPECT_EQ(threadId(h), 0u);
        EXPECT_FALSE(setThreadPriority(h, 0));
        EXPECT_EQ(setThreadIdealProcessor(h, 0), -1);
        EXPECT_EQ(waitingThreadCount(h), 0u);
    }
}

TEST(Handles, WrongObjectKindFails)
{
    Semaphore semaphore(0, 1);
    Event event(ResetMode::manual, false);
    EXPECT_FALSE(setEvent(semaphore.handle()));
    EXPECT_FALSE(releaseSemaphore(event.handle()));
    EXPECT_FALSE(setThreadPriority(event.handle(), threadPriorityHighest));
}

TEST(Handles, ClosingWhileAnotherThreadWaitsKeepsTheObjectForThatWait)
{
    TestClock::enable();
    Handle event = createEvent(ResetMode::manual, false);
    Handle second = openEvent("");
    EXPECT_FALSE(second);
    WaitStatus status = WaitStatus::failed;
    Thread waiter([&] { status = waitForObject(event, 5000); });
    waitForWaiters(event, 1);
    // The object stays alive for the waiting thread; nobody can signal it any more, so the
    // wait ends with its time-out.
    ASSERT_TRUE(closeHandle(event));
    EXPECT_FALSE(setEvent(event));
    TestClock::advance(5000);
    waiter.join();
    TestClock::disable();
    EXPECT_EQ(status, WaitStatus::timeout);
}
