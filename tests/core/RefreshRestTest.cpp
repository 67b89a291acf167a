// The refresh timer at rest: it ticks while something happens and stops after a tick that
// found nothing new (ticks that come back to back never do), so that a program at rest is
// woken by nothing; every kind of sign of life
// (a repaint asked for, a command or a token from another thread, a message the user-interface
// thread took) starts it again, and a command posted while no tick exists wakes the thread of
// the idle passes itself. Ticks are driven here by sending the refresh message, so what is
// checked never depends on the timer's timing.
#include "DataflowTestSupport.h"

#include "core/Connection.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "platform/sys/MultimediaTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace dataflow_test;

namespace {

class NoteCmd : public ACommand {
    VN_OBJ(NoteCmd)
    void execute() override { trace().push_back("command ran"); }
};

// Ends the loop it is given on the thread of the idle passes.
std::atomic<plat::MessageLoop*> s_loopToEnd{nullptr};
std::atomic<bool> s_ended{false};

class EndLoopCmd : public ACommand {
    VN_OBJ(EndLoopCmd)
    void execute() override
    {
        s_ended = true;
        if (plat::MessageLoop* loop = s_loopToEnd.load())
            loop->quit(1);
    }
};

class RefreshRestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = getVandrel();
        m_manager->shutdown();
        m_manager->onIdle();
        trace().clear();
        m_manager->setContainerFactory([this](plat::WindowHandle parent) {
            m_container->parent = parent;
            return Ref<ProViewContainer>(m_container.get());
        });
        plat::CreateParams params;
        params.style = plat::ws::overlappedWindow;
        params.rect = {0, 0, 200, 100};
        m_page = plat::createWindow(params);
        m_view->parent = m_page;
        m_view->name = Str("v");
        m_manager->registerView(m_view, false);
        m_manager->onIdle();   // makes the hidden window and the timer
    }
    void TearDown() override
    {
        m_manager->unregisterView(m_view);
        m_manager->setContainerFactory(nullptr);
        m_manager->onIdle();
        m_manager->shutdown();
        plat::destroyWindow(m_page);
        trace().clear();
    }

    // One tick as the timer's message brings it, then the idle pass the loop runs after it.
    void tick()
    {
        plat::sendMessage(m_manager->messageWindow(), Vandrel::refreshMessage);
        m_manager->onIdle();
    }
    // Ticks until one finds nothing new; false when the timer never rests.
    bool rest()
    {
        for (int i = 0; i < 10 && m_manager->isRefreshTicking(); ++i)
            tick();
        return !m_manager->isRefreshTicking();
    }

    Vandrel* m_manager = nullptr;
    Ref<FakeContainer> m_container = makeObj<FakeContainer>();
    Ref<FakeView> m_view = makeObj<FakeView>();
    plat::WindowHandle m_page;
};

TEST_F(RefreshRestTest, TheTimerTicksWhileSomethingHappensAndRestsAfterATickThatFoundNothing)
{
    ASSERT_TRUE(m_manager->hasRefreshTimer());
    EXPECT_TRUE(m_manager->isRefreshTicking());
    const uint32_t eventsTicking = plat::activeTimerEventCount();
    // The registration asked for a repaint: the first tick paints and looks again once more.
    const int before = m_manager->repaintPassCount();
    tick();
    EXPECT_EQ(m_manager->repaintPassCount(), before + 1);
    EXPECT_TRUE(m_manager->isRefreshTicking());
    tick();
    EXPECT_FALSE(m_manager->isRefreshTicking());
    // Its timer event is gone: nothing is posted at rest.
    EXPECT_EQ(plat::activeTimerEventCount(), eventsTicking - 1);
    // Idle passes with nothing taken keep it resting.
    m_manager->onIdle();
    m_manager->onIdle();
    EXPECT_FALSE(m_manager->isRefreshTicking());
    // A repaint asked for wakes it, and its tick paints.
    m_manager->requestRepaint();
    EXPECT_TRUE(m_manager->isRefreshTicking());
    EXPECT_EQ(plat::activeTimerEventCount(), eventsTicking);
    tick();
    EXPECT_EQ(m_manager->repaintPassCount(), before + 2);
    ASSERT_TRUE(rest());
}

TEST_F(RefreshRestTest, TicksBackToBackNeverFindTheProgramAtRest)
{
    ASSERT_TRUE(rest());
    m_manager->requestRepaint();
    // A long pass lets the timer's messages queue up: they come one after the other, and the
    // processors get no idle pass to go on in between.
    for (int i = 0; i < 5; ++i)
        plat::sendMessage(m_manager->messageWindow(), Vandrel::refreshMessage);
    EXPECT_TRUE(m_manager->isRefreshTicking());
    ASSERT_TRUE(rest());
}

TEST_F(RefreshRestTest, OneRefreshMessageAtMostWaitsWhileTheThreadTakesNothing)
{
    ASSERT_TRUE(rest());
    m_manager->requestRepaint();   // wakes the timer, with a tick at once
    ASSERT_TRUE(m_manager->isRefreshTicking());
    // Periods go by while the thread takes nothing, as during a long pass: the ticks merge.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * Vandrel::refreshPeriodMilliseconds));
    // Takes what waits in the queue: the refresh messages counted, the others handled.
    auto refreshesWaiting = [&] {
        int waiting = 0;
        plat::Message message;
        while (plat::peekMessage(message)) {
            if (message.window == m_manager->messageWindow() && message.message == Vandrel::refreshMessage)
                ++waiting;
            else
                plat::dispatchMessage(message);
        }
        return waiting;
    };
    EXPECT_EQ(refreshesWaiting(), 1);
    // Taken, the next tick posts again.
    tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * Vandrel::refreshPeriodMilliseconds));
    EXPECT_LE(refreshesWaiting(), 1);
    ASSERT_TRUE(rest());
}

TEST_F(RefreshRestTest, EverySignOfLifeWakesTheRestingTimer)
{
    Ref<IntSource> source = makeObj<IntSource>();
    Ref<IntSink> sink = makeObj<IntSink>();
    ASSERT_TRUE(connectPorts(Ref<OutputPort>(source->event.get()), Ref<InputPort>(sink->event.get())));
    plat::MessageLoop loop;
    struct Case {
        const char* what;
        std::function<void()> wake;
    };
    const Case cases[] = {
        {"a repaint asked for", [&] { m_manager->requestRepaint(); }},
        {"a command posted by another thread",
         [&] { std::thread([] { getVandrel()->postCommand(makeObj<NoteCmd>()); }).join(); }},
        {"a token emitted on another thread", [&] { std::thread([&] { source->event->emit(integer(7)); }).join(); }},
        {"a message the user-interface thread took",
         [&] {
             plat::postMessage(m_page, plat::wm::null);
             loop.pump();
             m_manager->onIdle();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_TRUE(rest());
        test.wake();
        EXPECT_TRUE(m_manager->isRefreshTicking());
    }
    source->disconnectAll();
}

TEST_F(RefreshRestTest, AnIdlePassThatTookNothingDoesNotWakeIt)
{
    plat::MessageLoop loop;
    loop.pump();   // what earlier tests left for windows that are gone
    ASSERT_TRUE(rest());
    // The thread woken for nothing it takes (a picture drawn by another thread) runs an idle
    // pass: no reason to tick. (Refresh messages the timer posted before it rested are ticks.)
    plat::wakeThread(std::this_thread::get_id());
    loop.pumpUntilIdle(1);
    EXPECT_FALSE(m_manager->isRefreshTicking());
}

TEST_F(RefreshRestTest, DisabledItNeitherTicksNorWakes)
{
    m_manager->enableRefreshTimer(false);
    EXPECT_FALSE(m_manager->isRefreshTicking());
    m_manager->requestRepaint();
    EXPECT_FALSE(m_manager->isRefreshTicking());
    m_manager->enableRefreshTimer(true);
    EXPECT_TRUE(m_manager->isRefreshTicking());
    ASSERT_TRUE(rest());
}

TEST_F(RefreshRestTest, ACommandPostedWhileNoTickExistsWakesTheThreadOfTheIdlePasses)
{
    m_manager->unregisterView(m_view);
    m_manager->shutdown();   // no hidden window, no timer: only the idle passes run commands
    m_manager->onIdle();
    ASSERT_FALSE(m_manager->hasRefreshTimer());

    // The command ends the loop that waits for it; the loop would otherwise wait for ever.
    plat::MessageLoop loop;
    s_loopToEnd = &loop;
    s_ended = false;
    // Posted once the loop most likely waits (it is woken whenever the command comes).
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        getVandrel()->postCommand(makeObj<EndLoopCmd>());
    });
    // Ends a loop that nothing woke, after long enough for any machine, and says so.
    std::atomic<bool> rescued{false};
    std::thread watchdog([&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!s_ended && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!s_ended) {
            rescued = true;
            plat::postCall(m_page, [&loop] { loop.quit(2); });
        }
    });
    const int32_t code = loop.run();
    poster.join();
    watchdog.join();
    s_loopToEnd = nullptr;
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(rescued.load());
    m_manager->registerView(m_view, false);   // for TearDown
}

} // namespace
