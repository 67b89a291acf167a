// A thread that waits for another thread serves the messages that thread sends it meanwhile:
// stopping a timer whose callback sends, joining a thread that sends, waiting on an event that a
// sender sets, the test clock waiting for the timer callbacks it runs, and waits inside the
// handling of a message served by an outer wait. Each case runs on a thread of its own that owns
// the window; a case that deadlocks is reported as such once a generous deadline has passed,
// its threads left where they are stuck, instead of hanging the test program.
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Display.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"
#include "support/EndsInTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::testing {
namespace {

using vn::testing::endsInTime;
using Flag = vn::testing::RaisedFlag;

constexpr MessageId ask = wm::user + 7;
constexpr int rounds = 20;

// What a case's window was asked, shared with its threads (kept alive when they stay stuck).
struct Asked {
    std::mutex mutex;
    std::vector<WParam> handled;       // in the order the owner handled them
    bool allOnOwner = true;
    std::thread::id owner;
    std::atomic<int> answered{0};      // answers the senders got back, each the question plus 1000
    std::function<void(WParam question)> whileHandling; // run by the owner before it answers

    // A window of the calling thread that answers `ask` and records it; the thread gets its
    // message queue, which other threads' messages reach it through.
    WindowHandle makeWindow()
    {
        owner = std::this_thread::get_id();
        Message none;
        peekMessage(none, PeekMode::Keep);
        CreateParams params;
        params.className = "Window";
        params.style = ws::popup;
        params.rect = {0, 0, 10, 10};
        params.procedure = [this](WindowHandle window, MessageId message, WParam wParam, LParam lParam) -> LResult {
            if (message != ask)
                return defaultWindowProcedure(window, message, wParam, lParam);
            {
                std::lock_guard hold(mutex);
                handled.push_back(wParam);
                allOnOwner = allOnOwner && std::this_thread::get_id() == owner;
            }
            if (whileHandling)
                whileHandling(wParam);
            return LResult(wParam + 1000);
        };
        return createWindow(params);
    }
    void send(WindowHandle window, WParam question)
    {
        if (sendMessage(window, ask, question) == LResult(question + 1000))
            ++answered;
    }
    std::vector<WParam> handledSoFar()
    {
        std::lock_guard hold(mutex);
        return handled;
    }
};

class ServingWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
    }
};

TEST_F(ServingWaitTest, StoppingATimerServesWhatItsCallbackSends)
{
    for (int round = 0; round < rounds; ++round) {
        auto asked = std::make_shared<Asked>();
        auto entered = std::make_shared<Flag>();
        auto killed = std::make_shared<std::atomic<bool>>(false);
        const bool ended = endsInTime([asked, entered, killed] {
            const WindowHandle window = asked->makeWindow();
            auto sends = std::make_shared<std::atomic<int>>(0);
            const TimerId timer = setTimerEvent(1, 1, [asked, entered, sends, window](TimerId) {
                const int number = ++*sends;
                entered->raise();
                asked->send(window, WParam(number));
            }, TimerKind::periodic);
            // The callback runs, and sends or is about to: the stopping thread never pumps.
            if (timer && entered->waitRaised())
                *killed = killTimerEvent(timer);
            destroyWindow(window);
        });
        ASSERT_TRUE(ended) << "round " << round << ": killTimerEvent never returned while the timer's callback "
                           << "sent the stopping thread a message: the two threads wait for each other";
        EXPECT_TRUE(*killed) << "round " << round;
        const auto handled = asked->handledSoFar();
        EXPECT_FALSE(handled.empty()) << "round " << round << ": the callback's message was never handled";
        EXPECT_EQ(int(handled.size()), asked->answered.load()) << "round " << round << ": a send left unanswered";
        EXPECT_TRUE(asked->allOnOwner) << "a message was handled off the window's thread";
    }
}

// Joining a thread, and waiting on an event that a thread sets once its message is answered.
struct JoinCase {
    const char* name;
    bool onEvent;
};

class ServingJoin : public ServingWaitTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(ServingJoin, ServesWhatTheAwaitedThreadSends)
{
    const bool onEvent = GetParam().onEvent;
    for (int round = 0; round < rounds; ++round) {
        auto asked = std::make_shared<Asked>();
        auto status = std::make_shared<std::atomic<WaitStatus>>(WaitStatus::failed);
        const bool ended = endsInTime([asked, onEvent, status] {
            const WindowHandle window = asked->makeWindow();
            auto answeredAll = std::make_shared<Event>(ResetMode::manual, false);
            Thread worker([asked, window, answeredAll] {
                asked->send(window, 1);
                asked->send(window, 2);
                answeredAll->set();
            });
            *status = onEvent ? answeredAll->wait() : worker.join();
            worker.join();
            destroyWindow(window);
        });
        ASSERT_TRUE(ended) << "round " << round << ": the wait never ended while the awaited thread sent the "
                           << "waiting thread a message";
        EXPECT_EQ(status->load(), WaitStatus::signalled);
        EXPECT_EQ(asked->handledSoFar(), (std::vector<WParam>{1, 2}));
        EXPECT_EQ(asked->answered.load(), 2);
        EXPECT_TRUE(asked->allOnOwner);
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, ServingJoin,
    ::testing::Values(JoinCase{"ThreadJoin", false}, JoinCase{"EventSetAfterTheSends", true}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST_F(ServingWaitTest, AWaitInsideAServedMessageServesTooAndHandsBackToTheOuterWait)
{
    auto asked = std::make_shared<Asked>();
    const bool ended = endsInTime([asked] {
        const WindowHandle window = asked->makeWindow();
        // The outer worker's first message has its handler join an inner worker that sends too;
        // the outer worker sends once more after that, to the outer wait alone.
        asked->whileHandling = [asked, window](WParam question) {
            if (question != 1)
                return;
            Thread inner([asked, window] { asked->send(window, 2); });
            inner.join();
        };
        Thread outer([asked, window] {
            asked->send(window, 1);
            asked->send(window, 3);
        });
        outer.join();
        asked->whileHandling = nullptr;
        destroyWindow(window);
    });
    ASSERT_TRUE(ended) << "a join inside a message served by another join never ended";
    EXPECT_EQ(asked->handledSoFar(), (std::vector<WParam>{1, 2, 3}));
    EXPECT_EQ(asked->answered.load(), 3);
}

// The outer wait is away while it serves: a wait that a served message makes on the same
// automatic event gets the signal that comes meanwhile, and the outer wait the next one.
TEST_F(ServingWaitTest, AWaitInsideAServedMessageTakesTheSignalOfTheEventBothWaitOn)
{
    auto asked = std::make_shared<Asked>();
    auto inner = std::make_shared<std::atomic<WaitStatus>>(WaitStatus::failed);
    auto outer = std::make_shared<std::atomic<WaitStatus>>(WaitStatus::failed);
    const bool ended = endsInTime([asked, inner, outer] {
        const WindowHandle window = asked->makeWindow();
        auto event = std::make_shared<Event>(ResetMode::automatic, false);
        auto innerWaits = std::make_shared<Flag>();
        asked->whileHandling = [event, inner, innerWaits](WParam) {
            innerWaits->raise();
            *inner = event->wait(20000);
        };
        Thread setter([event, innerWaits] {
            if (innerWaits->waitRaised())
                event->set();
        });
        Thread sender([asked, window, event] {
            asked->send(window, 1);
            event->set();
        });
        *outer = event->wait();
        setter.join();
        sender.join();
        asked->whileHandling = nullptr;
        destroyWindow(window);
    });
    ASSERT_TRUE(ended) << "the outer wait never ended";
    EXPECT_EQ(inner->load(), WaitStatus::signalled) << "the signal went to the outer wait, away serving";
    EXPECT_EQ(outer->load(), WaitStatus::signalled);
    EXPECT_EQ(asked->answered.load(), 1);
}

TEST_F(ServingWaitTest, AdvancingTheTestClockServesWhatTheTimersItRunsSend)
{
    auto asked = std::make_shared<Asked>();
    const bool ended = endsInTime([asked] {
        TestClock::enable(1000);
        const WindowHandle window = asked->makeWindow();
        auto sends = std::make_shared<std::atomic<int>>(0);
        const TimerId timer = setTimerEvent(10, 1, [asked, sends, window](TimerId) {
            asked->send(window, WParam(++*sends));
        }, TimerKind::periodic);
        TestClock::advance(35);
        killTimerEvent(timer);
        destroyWindow(window);
        TestClock::disable();
    });
    ASSERT_TRUE(ended) << "advancing the test clock never returned while a timer it ran sent the advancing "
                       << "thread a message";
    EXPECT_EQ(asked->handledSoFar(), (std::vector<WParam>{1, 2, 3}));
    EXPECT_EQ(asked->answered.load(), 3);
}

} // namespace
} // namespace plat::testing
