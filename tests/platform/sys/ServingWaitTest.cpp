// The waits of platform/sys that wait for another thread run the installed service when they
// begin and whenever woken for it, on the waiting thread; a sleep serves nothing.
#include "SysTestSupport.h"

#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/ServingWait.h"
#include "platform/sys/Thread.h"

#include <atomic>
#include <thread>

namespace plat::test {
namespace {

std::atomic<int> s_served{0};
std::atomic<std::thread::id> s_servedOn;
thread_local int t_servedHere = 0;

void countService()
{
    s_served.fetch_add(1);
    s_servedOn.store(std::this_thread::get_id());
    ++t_servedHere;
}

class ServingWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_served = 0;
        installWaitService(countService);
    }
    void TearDown() override { installWaitService(nullptr); }
};

TEST_F(ServingWaitTest, AWaitOnAnEventServesWhenItBeginsAndWhenWoken)
{
    Event release(ResetMode::manual, false);
    std::atomic<std::thread::id> waiterId;
    std::atomic<WaitStatus> status{WaitStatus::failed};
    std::thread waiter([&] {
        waiterId = std::this_thread::get_id();
        status = release.wait();
    });
    waitForWaiters(release.handle(), 1);
    while (s_served.load() < 1)   // the look when the wait began
        std::this_thread::yield();
    wakeServingWait(waiterId.load());
    while (s_served.load() < 2)
        std::this_thread::yield();
    EXPECT_EQ(s_servedOn.load(), waiterId.load()) << "the service ran off the waiting thread";
    release.set();
    waiter.join();
    EXPECT_EQ(status.load(), WaitStatus::signalled);
    EXPECT_EQ(s_served.load(), 2);
}

TEST_F(ServingWaitTest, AWakeForAThreadThatDoesNotWaitDoesNothing)
{
    wakeServingWait(std::this_thread::get_id());
    Event set(ResetMode::manual, true);
    EXPECT_EQ(set.wait(), WaitStatus::signalled);   // signalled already: no wait, nothing served
    EXPECT_EQ(s_served.load(), 0);
}

TEST_F(ServingWaitTest, KillingATimerWhoseCallbackRunsServesWhileItWaits)
{
    std::atomic<bool> inCallback{false};
    std::atomic<bool> leave{false};
    const TimerId timer = setTimerEvent(1, 1, [&](TimerId) {
        inCallback = true;
        while (!leave.load())
            std::this_thread::yield();
    }, TimerKind::oneShot);
    ASSERT_NE(timer, 0u);
    while (!inCallback.load())
        std::this_thread::yield();
    std::thread killer([&] { EXPECT_TRUE(killTimerEvent(timer)); });
    while (s_served.load() < 1)
        std::this_thread::yield();
    leave = true;
    killer.join();
}

TEST_F(ServingWaitTest, ASleepAndAThreadsStartServeNothing)
{
    const int before = t_servedHere;
    sleepMilliseconds(5);
    Thread started([] {});
    EXPECT_EQ(t_servedHere, before) << "a sleep or a thread's start served the calling thread";
    EXPECT_EQ(started.join(), WaitStatus::signalled);
}

} // namespace
} // namespace plat::test
