// Stopping a worker or a timer from the thread that owns a window, while the worker's work or
// the timer's tick is sending that window a message: the stop waits for the work in flight and
// serves the message meanwhile, so it returns, the message answered, for a Task deleted and an
// ActiveTimer stopped alike.
#include "core/ActiveTimer.h"
#include "core/Command.h"
#include "core/Task.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Display.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "support/EndsInTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace vn;

namespace {

constexpr plat::MessageId ask = plat::wm::user + 11;

// A window of the calling thread that answers `ask` with its wParam plus 1; what it answered
// and what the senders got back, shared with the worker.
struct Asker {
    std::atomic<int> handled{0};
    std::atomic<int> answered{0};
    vn::testing::RaisedFlag firstSend;
    plat::WindowHandle window;

    // The window, on the calling thread; the thread gets its message queue, which other
    // threads' messages reach it through.
    void open()
    {
        plat::Message none;
        plat::peekMessage(none, plat::PeekMode::Keep);
        plat::CreateParams params;
        params.className = "Window";
        params.style = plat::ws::popup;
        params.rect = {0, 0, 10, 10};
        params.procedure = [this](plat::WindowHandle w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
            if (m != ask)
                return plat::defaultWindowProcedure(w, m, wp, lp);
            ++handled;
            return plat::LResult(wp + 1);
        };
        window = plat::createWindow(params);
    }
    // From the worker: one send, the first one announced.
    void send()
    {
        firstSend.raise();
        if (plat::sendMessage(window, ask, 41) == 42)
            ++answered;
    }
};

class SendingCommand : public StdCmd {
public:
    explicit SendingCommand(std::shared_ptr<Asker> asker) : m_asker(std::move(asker)) {}
    void run() override
    {
        while (!isStopRequested())
            m_asker->send();
    }

private:
    std::shared_ptr<Asker> m_asker;
};

class SendingTimer : public ActiveTimer {
public:
    explicit SendingTimer(std::shared_ptr<Asker> asker) : ActiveTimer(1), m_asker(std::move(asker)) {}
    ~SendingTimer() override { stop(); }
    void onTimer() override { m_asker->send(); }

private:
    std::shared_ptr<Asker> m_asker;
};

struct StopCase {
    const char* name;
    // Starts the sending work for the asker; the answer's end stops it and waits for it.
    std::function<std::shared_ptr<void>(std::shared_ptr<Asker>)> start;
};

void PrintTo(const StopCase& stopCase, std::ostream* out) { *out << stopCase.name; }

class StopWhileSending : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
    }
};

TEST_P(StopWhileSending, ReturnsWithTheMessageAnswered)
{
    for (int round = 0; round < 20; ++round) {
        auto asker = std::make_shared<Asker>();
        auto start = GetParam().start;
        const bool ended = vn::testing::endsInTime([asker, start] {
            asker->open();
            std::shared_ptr<void> work = start(asker);
            // The worker sends, or is about to: this thread handles nothing until it stops it.
            if (asker->firstSend.waitRaised())
                work.reset();
            plat::destroyWindow(asker->window);
        });
        ASSERT_TRUE(ended) << "round " << round << ": stopping the " << GetParam().name
                           << " never returned while it sent the stopping thread a message";
        EXPECT_GE(asker->handled.load(), 1) << "round " << round;
        EXPECT_EQ(asker->handled.load(), asker->answered.load()) << "round " << round << ": a send left unanswered";
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, StopWhileSending,
    ::testing::Values(
        StopCase{"Task", [](std::shared_ptr<Asker> asker) -> std::shared_ptr<void> {
                     return std::make_shared<Task>(new SendingCommand(std::move(asker)));
                 }},
        StopCase{"ActiveTimer", [](std::shared_ptr<Asker> asker) -> std::shared_ptr<void> {
                     auto timer = std::make_shared<SendingTimer>(std::move(asker));
                     timer->start(1, false);
                     return timer;
                 }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

} // namespace
