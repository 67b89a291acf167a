#include "WindowTestSupport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat::testing {
namespace {

using MessageTest = GuiTest;

TEST_F(MessageTest, SendIsADirectCallAndPostWaitsForThePump)
{
    std::vector<int> order;
    WindowHandle w = makeWindow(&log, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam wp, LParam) {
        if (m >= wm::user) {
            order.push_back(int(wp));
            return std::optional<LResult>(LResult(wp * 2));
        }
        return std::optional<LResult>();
    });
    EXPECT_TRUE(postMessage(w, wm::user, 1));
    EXPECT_TRUE(postMessage(w, wm::user, 2));
    EXPECT_EQ(sendMessage(w, wm::user, 21), 42);
    EXPECT_EQ(order, (std::vector<int>{21}));
    pump();
    EXPECT_EQ(order, (std::vector<int>{21, 1, 2}));
    Message m;
    EXPECT_FALSE(peekMessage(m));
}

TEST_F(MessageTest, PostedMessagesCarryTimeAndReachOnlyLiveWindows)
{
    WindowHandle w = makeWindow(&log, ws::popup, {0, 0, 10, 10});
    TestClock::advance(25);
    uint32_t now = messageTickCount();
    postMessage(w, wm::user + 7, 3, 4);
    Message m;
    ASSERT_TRUE(peekMessage(m, PeekMode::Keep));
    EXPECT_EQ(m.window, w);
    EXPECT_EQ(m.message, wm::user + 7);
    EXPECT_EQ(m.time, now);
    ASSERT_TRUE(peekMessage(m, PeekMode::Remove));
    EXPECT_FALSE(peekMessage(m, PeekMode::Keep));
    postMessage(w, wm::user + 8);
    destroyWindow(w);
    pump();
    EXPECT_EQ(log.count(wm::user + 8), 0u);
    EXPECT_FALSE(postMessage(w, wm::user + 9));
}

TEST_F(MessageTest, PostFromAnotherThreadWakesTheLoopInOrder)
{
    constexpr int count = 500;
    std::vector<int> received;
    MessageLoop runner;
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam wp, LParam) {
        if (m == wm::user + 300) {
            received.push_back(int(wp));
            if (received.size() == count)
                runner.quit(5);
            return std::optional<LResult>(0);
        }
        return std::optional<LResult>();
    });
    std::thread worker([&] {
        for (int i = 0; i < count; ++i)
            postMessage(w, wm::user + 300, WParam(i));
    });
    EXPECT_EQ(runner.run(), 5);
    worker.join();
    ASSERT_EQ(received.size(), size_t(count));
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(received[i], i);
}

TEST_F(MessageTest, SendFromAnotherThreadRunsOnTheOwnerAndWaits)
{
    std::thread::id handledOn;
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam wp, LParam) {
        if (m == wm::user + 100) {
            handledOn = std::this_thread::get_id();
            return std::optional<LResult>(LResult(wp + 1));
        }
        return std::optional<LResult>();
    });
    std::atomic<LResult> result{-1};
    std::atomic<bool> done{false};
    MessageLoop runner;
    std::thread worker([&] {
        result = sendMessage(w, wm::user + 100, 41);
        done = true;
        postCall(w, [&] { runner.quit(); });
    });
    runner.run();
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

// A window's thread has its queue from the window's creation on: what another thread posts or
// sends before the owner first looks at its messages is kept for it.
TEST_F(MessageTest, AWindowsThreadTakesMessagesBeforeItFirstPumps)
{
    std::mutex mutex;
    std::condition_variable changed;
    WindowHandle window;
    bool posted = false;
    std::vector<WParam> received;
    std::thread owner([&] {
        CreateParams params;
        params.style = ws::popup;
        params.rect = {0, 0, 10, 10};
        params.procedure = [&](WindowHandle h, MessageId m, WParam wp, LParam lp) {
            if (m == wm::user + 5) {
                received.push_back(wp);
                return LResult(wp);
            }
            return defaultWindowProcedure(h, m, wp, lp);
        };
        const WindowHandle made = createWindow(params);
        {
            std::lock_guard lock(mutex);
            window = made;
        }
        changed.notify_all();
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return posted; });
        lock.unlock();
        // Both arrive at once when the queue kept them; the deadline only ends a failing run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (received.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            MessageLoop().pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        destroyWindow(made);
    });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return bool(window); });
    const WindowHandle target = window;
    lock.unlock();
    EXPECT_TRUE(postMessage(target, wm::user + 5, 1));
    std::thread sender([&] { EXPECT_EQ(sendMessage(target, wm::user + 5, 2), LResult(2)); });
    {
        std::lock_guard hold(mutex);
        posted = true;
    }
    changed.notify_all();
    sender.join();
    owner.join();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0] + received[1], WParam(3));
}

TEST_F(MessageTest, ForegroundIdleHookRunsWhenTheQueueEmpties)
{
    std::vector<std::string> events;
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam, LParam) {
        if (m == wm::user)
            events.push_back("message");
        return std::optional<LResult>();
    });
    int reposts = 1;
    HookHandle hook = setThreadHook(HookKind::ForegroundIdle, [&](int32_t code, WParam, LParam) {
        EXPECT_EQ(code, 0);
        events.push_back("idle");
        if (reposts-- > 0)
            postMessage(w, wm::user);
        return LResult(0);
    });
    ASSERT_NE(hook, 0u);
    postMessage(w, wm::user);
    postMessage(w, wm::user);
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"message", "message", "idle", "message", "idle"}));
    EXPECT_TRUE(removeThreadHook(hook));
    EXPECT_FALSE(removeThreadHook(hook));
    events.clear();
    pump();
    EXPECT_TRUE(events.empty());
}

TEST_F(MessageTest, IdleHookFiresInsideModalLoopsToo)
{
    std::vector<int32_t> depths;
    MessageLoop* modalLoop = nullptr;
    HookHandle hook = setThreadHook(HookKind::ForegroundIdle, [&](int32_t, WParam, LParam) {
        depths.push_back(MessageLoop::depth());
        if (modalLoop)
            modalLoop->quit(3);
        return LResult(0);
    });
    MessageLoop outer;
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam, LParam) {
        if (m == wm::user) {
            MessageLoop modal;
            modalLoop = &modal;
            EXPECT_EQ(modal.run(), 3);
            modalLoop = nullptr;
            outer.quit();
        }
        return std::optional<LResult>();
    });
    postMessage(w, wm::user);
    outer.run();
    removeThreadHook(hook);
    ASSERT_FALSE(depths.empty());
    EXPECT_EQ(depths.front(), 2);
}

TEST_F(MessageTest, QuitEndsNestedLoopsFromTheInside)
{
    bool innerEnded = false;
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam, LParam) {
        if (m == wm::user) {
            postQuitMessage(9);
            MessageLoop modal;
            EXPECT_EQ(modal.run(), 9);
            innerEnded = true;
        }
        return std::optional<LResult>();
    });
    postMessage(w, wm::user);
    MessageLoop outer;
    EXPECT_EQ(outer.run(), 9);
    EXPECT_TRUE(innerEnded);
    EXPECT_TRUE(outer.quitRequested());
    Message m;
    EXPECT_FALSE(peekMessage(m));
}

TEST_F(MessageTest, GetMessageAnswersFalseForQuit)
{
    postQuitMessage(4);
    Message m;
    EXPECT_FALSE(getMessage(m));
    EXPECT_EQ(m.message, wm::quit);
    EXPECT_EQ(m.wParam, 4u);
}

TEST_F(MessageTest, TimersFollowTheTestClockWithoutBursts)
{
    std::vector<uintptr_t> fired;
    WindowHandle w = makeWindow(&log, ws::popup, {0, 0, 10, 10}, {}, [&](WindowHandle, MessageId m, WParam wp, LParam) {
        if (m == wm::timer)
            fired.push_back(wp);
        return std::optional<LResult>();
    });
    EXPECT_EQ(setTimer(w, 7, 100), 7u);
    pump();
    EXPECT_TRUE(fired.empty());
    TestClock::advance(99);
    pump();
    EXPECT_TRUE(fired.empty());
    TestClock::advance(1);
    pump();
    EXPECT_EQ(fired, (std::vector<uintptr_t>{7}));
    TestClock::advance(1000); // ten periods late: still one message
    pump();
    EXPECT_EQ(fired.size(), 2u);
    TestClock::advance(100);
    pump();
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_TRUE(killTimer(w, 7));
    EXPECT_FALSE(killTimer(w, 7));
    TestClock::advance(500);
    pump();
    EXPECT_EQ(fired.size(), 3u);

    // A period of 0 is raised to the minimum; a timer's own procedure replaces the message.
    int calls = 0;
    setTimer(w, 8, 0, [&](WindowHandle window, uintptr_t id, uint32_t) {
        EXPECT_EQ(window, w);
        EXPECT_EQ(id, 8u);
        ++calls;
    });
    TestClock::advance(minimumTimerPeriod - 1);
    pump();
    EXPECT_EQ(calls, 0);
    TestClock::advance(1);
    pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fired.size(), 3u);
    destroyWindow(w);
    TestClock::advance(100);
    pump();
    EXPECT_EQ(calls, 1);
}

TEST_F(MessageTest, ThreadTimersGetFreshIds)
{
    int calls = 0;
    uintptr_t a = setTimer({}, 0, 50, [&](WindowHandle, uintptr_t, uint32_t) { ++calls; });
    uintptr_t b = setTimer({}, 0, 50, [&](WindowHandle, uintptr_t, uint32_t) { ++calls; });
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    TestClock::advance(50);
    pump();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(killTimer({}, a));
    EXPECT_TRUE(killTimer({}, b));
}

TEST_F(MessageTest, KeyboardHookSeesPeekedAndTakenKeys)
{
    WindowHandle w = makeWindow(&log, ws::popup | ws::visible, {0, 0, 10, 10});
    ASSERT_EQ(focusWindow(), w);
    std::vector<std::pair<int32_t, WParam>> calls;
    std::vector<LParam> data;
    HookHandle hook = setThreadHook(HookKind::Keyboard, [&](int32_t code, WParam wp, LParam lp) {
        calls.push_back({code, wp});
        data.push_back(lp);
        return LResult(0);
    });
    injectKey('A', Press::Down);
    Message m;
    ASSERT_TRUE(peekMessage(m, PeekMode::Keep));
    EXPECT_EQ(m.message, wm::keyDown);
    ASSERT_TRUE(peekMessage(m, PeekMode::Remove));
    dispatchMessage(m);
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, WParam>>{{hc::noRemove, 'A'}, {hc::action, 'A'}}));
    EXPECT_EQ((uint32_t(data.back()) >> 16) & 0xFF, 30u);
    EXPECT_EQ(uint32_t(data.back()) >> 31, 0u);

    // A hook answering non-zero swallows the key.
    HookHandle swallow = setThreadHook(HookKind::Keyboard, [&](int32_t, WParam, LParam) { return LResult(1); });
    log.clear();
    injectKey('A', Press::Up);
    pump();
    EXPECT_EQ(log.count(wm::keyUp), 0u);
    removeThreadHook(swallow);
    removeThreadHook(hook);
}

TEST_F(MessageTest, TranslateMakesCharactersFromKeys)
{
    WindowHandle w = makeWindow(&log, ws::popup | ws::visible, {0, 0, 10, 10});
    setFocus(w);
    pressKey('Q');
    injectKey(vk::shift, Press::Down);
    pressKey('Q');
    pressKey('1');
    injectKey(vk::shift, Press::Up);
    pressKey(vk::returnKey);
    pump();
    std::string typed;
    for (auto& e : log.entries())
        if (e.message == wm::character)
            typed += char(e.wParam);
    EXPECT_EQ(typed, "qQ!\r");
}

// Removes a hook from its destructor, which runs after the thread's queue is gone (it was
// made first, so it is destroyed last), as static destructors removing hooks at exit do.
struct LateHookRemover {
    HookHandle hook = 0;
    bool* removed = nullptr;
    ~LateHookRemover()
    {
        if (removed)
            *removed = removeThreadHook(hook);
    }
};

TEST_F(MessageTest, HooksRemovedAfterTheThreadsQueueIsGoneFailQuietly)
{
    bool removed = true;
    std::thread worker([&] {
        thread_local LateHookRemover remover;
        remover.removed = &removed;
        remover.hook = setThreadHook(HookKind::Keyboard, [](int32_t, WParam, LParam) { return LResult(0); });
        EXPECT_NE(remover.hook, 0u);
    });
    worker.join();
    EXPECT_FALSE(removed);
}

TEST_F(MessageTest, DeferredCallsRunOnThePump)
{
    int ran = 0;
    MessageLoop::deferredCall([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    pump();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(postCall(WindowHandle(0xBAD), [] {}));
}

TEST_F(MessageTest, MessagesTakenCountsWhatTheThreadHandlesNotWhatItPeeks)
{
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10});
    const uint64_t before = messagesTaken();
    postMessage(w, wm::user);
    postMessage(w, wm::user + 1);
    Message m;
    ASSERT_TRUE(peekMessage(m, PeekMode::Keep));
    EXPECT_EQ(messagesTaken(), before);
    sendMessage(w, wm::user + 2);   // a direct call on the owner's thread
    EXPECT_EQ(messagesTaken(), before);
    pump();
    EXPECT_EQ(messagesTaken(), before + 2);
    // A message another thread sends counts when the owner handles it.
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        sendMessage(w, wm::user + 3);
        sent = true;
    });
    while (!sent) {
        handleSentMessages();
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(messagesTaken(), before + 3);
}

TEST_F(MessageTest, AWokenThreadRunsItsIdleHooksOnceMoreAndWaitsAgain)
{
    // The waiting thread ends its loop at its second idle pass, which only a wake-up brings:
    // nothing is ever queued for it. The wake comes while the thread waits or runs its first
    // idle pass; in the second row that pass holds until the wake was given, so the look at the
    // queue after the hooks must not lose it.
    for (const bool duringTheHooks : {false, true}) {
        SCOPED_TRACE(duringTheHooks ? "woken while its idle hooks run" : "woken whenever it comes");
        std::atomic<int> passes{0};
        std::atomic<bool> wakeGiven{false};
        std::atomic<bool> ended{false};
        std::atomic<std::thread::id> id;
        std::atomic<WindowHandle> window;
        std::thread waiter([&] {
            MessageLoop loop;
            CreateParams params;
            params.style = ws::popup;
            params.rect = {0, 0, 10, 10};
            window = createWindow(params);
            id = std::this_thread::get_id();
            HookHandle hook = setThreadHook(HookKind::ForegroundIdle, [&](int32_t, WParam, LParam) {
                if (++passes == 2)
                    loop.quit(7);
                else
                    while (duringTheHooks && !wakeGiven)
                        std::this_thread::yield();
                return LResult(0);
            });
            EXPECT_EQ(loop.run(), 7);
            removeThreadHook(hook);
            destroyWindow(window);
            ended = true;
        });
        while (passes.load() < 1)
            std::this_thread::yield();
        EXPECT_TRUE(wakeThread(id.load()));
        wakeGiven = true;
        // Rescues a thread that nothing woke, after long enough for any machine, and says so.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool woken = ended.load();
        if (!woken)
            postCall(window.load(), [] { postQuitMessage(8); });
        waiter.join();
        EXPECT_TRUE(woken);
        EXPECT_EQ(passes.load(), 2);
    }
    EXPECT_FALSE(wakeThread(std::thread::id()));
}

} // namespace
} // namespace plat::testing
