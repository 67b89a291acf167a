// Lifetimes under threads: a thousand clock generators and timers ticking on the test clock,
// advanced 1 ms at a time by a thread of its own, their ticks handed to the test's thread, which
// delivers them into sinks (each new token lets the one before go); then every one is ended, in
// random order, by one of the ways a processor ends: with its window (on the test's thread),
// unplugged or by the collector (on other threads, while the test's thread delivers), or from
// inside its own tick. A watchdog ends the program when anything hangs.
#include "StressSupport.h"

#include "components/logic/ClockGen.h"
#include "components/logic/SimpleTimer.h"
#include "core/Connection.h"
#include "core/Vandrel.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "platform/sys/Clock.h"
#include "platform/sys/MultimediaTimer.h"
#include "tokens/BasicTokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <thread>
#include <vector>

namespace {

using namespace vn;
using plat::TestClock;
using stress::Ticking;
using stress::Watchdog;
using stress::waitFor;

// Receives one generator's ticks on the delivering thread: keeps a new token for each (the one
// before is collected there) and, once armed, ends its generator from inside a tick.
class TickSink : public StdProcessor {
    VN_OBJ(TickSink)
    VN_EV_INPUT(signal);
    VN_LINK(Token, last);

    TickSink() { declareInput<&TickSink::onTick>(signal, "StatelessToken"); }
    void onTick()
    {
        last = makeObj<IntTk>(ticks.fetch_add(1) + 1);
        if (Processor* generator = endFromTick.exchange(nullptr)) {
            destroyObject(generator);
            endedFromTick = true;
        }
    }

    std::atomic<int> ticks{0};
    std::atomic<Processor*> endFromTick{nullptr};
    std::atomic<bool> endedFromTick{false};
};

// Keeps a generator that ends from its own tick. The test's thread holds the keeper, never
// the generator: the ticking thread empties the generator's references when it ends it.
class Keeper : public virtual Obj {
    VN_OBJ(Keeper)
    VN_LINK(Processor, generator);
};

enum class Ending { unplugged, windowDestroyed, collected, ownTick };

struct Generator {
    bool isClock = false;
    Ending ending = Ending::collected;
    Ref<Processor> processor;   // empty for one that ends from its own tick
    Ref<Keeper> keeper;
    Ref<TickSink> sink;
    plat::WindowHandle host;    // the window it lives in, when it ends with it
};

// Ends the generators handed to it on a thread of its own (unplugged first, or only let go, so
// that the collector ends them there), while the test's thread ends others.
class Releaser {
public:
    Releaser()
        : m_thread([this] {
              std::unique_lock<std::mutex> lock(m_lock);
              for (;;) {
                  m_changed.wait(lock, [this] { return m_closing || !m_handed.empty(); });
                  if (m_handed.empty())
                      return;
                  auto [last, unplug] = std::move(m_handed.back());
                  m_handed.pop_back();
                  lock.unlock();
                  if (unplug)
                      last->unplug();
                  last = nullptr;
                  lock.lock();
              }
          })
    {
    }
    ~Releaser()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_closing = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    void hand(Ref<Processor>&& processor, bool unplug)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_handed.emplace_back(std::move(processor), unplug);
        }
        m_changed.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<Ref<Processor>, bool>> m_handed;
    bool m_closing = false;
    std::thread m_thread;
};

int liveInstances(const char* typeName) { return findType(typeName)->instanceCount(); }

TEST(LifetimeStress, AThousandTickingProcessorsEndEveryWayInRandomOrder)
{
    constexpr int count = 1000;   // half clock generators, half timers
    Watchdog watchdog(std::chrono::seconds(250));   // below the test time-out of the run script
    TestClock::enable(0);
    const int clocksBefore = liveInstances("ClockGen");
    const int timersBefore = liveInstances("SimpleTimer");
    const uint32_t eventsBefore = plat::activeTimerEventCount();
    const size_t windowsBefore = plat::topLevelWindows().size();

    plat::CreateParams pageParams;
    pageParams.style = plat::ws::popup;
    pageParams.rect = {0, 0, 640, 480};
    const plat::WindowHandle page = plat::createWindow(pageParams);
    ASSERT_TRUE(page);

    std::mt19937 random(20261213);
    std::vector<Generator> generators(count);
    for (int i = 0; i < count; ++i) {
        Generator& generator = generators[i];
        generator.isClock = i % 2 == 0;
        generator.ending = static_cast<Ending>(random() % 4);
        Ref<Processor> made =
            getVandrel()->createProcessor(Str(generator.isClock ? "ClockGen" : "SimpleTimer"), plat::WindowHandle());
        ASSERT_FALSE(made->isDummy());
        // The timers at 1 ms, the clocks at their shortest periods (10 to 14 ms, so that they do
        // not all wake at once); their workers then sleep on the test clock.
        const float period = generator.isClock ? 0.01f + 0.001f * float(random() % 5) : 0.001f;
        made->findInput(Str(generator.isClock ? "period" : "Period"))->receive(makeObj<RealTk>(period));
        generator.sink = makeObj<TickSink>();
        if (generator.ending == Ending::windowDestroyed) {
            plat::CreateParams hostParams;
            hostParams.style = plat::ws::child | plat::ws::visible;
            hostParams.rect = {0, 0, 40, 20};
            hostParams.parent = page;
            // The window's destruction takes its processor along, as a control's does.
            hostParams.procedure = [&generator](plat::WindowHandle window, plat::MessageId message, plat::WParam wParam,
                                                plat::LParam lParam) {
                if (message == plat::wm::destroy && generator.processor) {
                    Ref<Processor> held = std::move(generator.processor);
                    held->unplug();
                    held.destroySupplier();
                }
                return plat::defaultWindowProcedure(window, message, wParam, lParam);
            };
            generator.host = plat::createWindow(hostParams);
            ASSERT_TRUE(generator.host);
            made->createWindow(generator.host, nullptr);
        }
        if (generator.ending == Ending::ownTick) {
            generator.keeper = makeObj<Keeper>();
            generator.keeper->generator = made;
        } else {
            generator.processor = made;
        }
    }

    // Wired while every clock sleeps and the test clock stands still, then the timers start.
    watchdog.phase("waiting for the clocks to sleep");
    waitFor([] { return TestClock::timedWaitCount() == count / 2; });
    for (Generator& generator : generators) {
        Processor* processor = generator.processor ? generator.processor.get() : generator.keeper->generator.get();
        ASSERT_TRUE(connectPorts(processor->findOutput(Str(generator.isClock ? "tick" : "Tic")),
                                 generator.sink->findInput(Str("signal"))));
        if (!generator.isClock)
            processor->findInput(Str("Start"))->receive(makeObj<StatelessToken>());
    }

    Ticking ticking;
    watchdog.phase("ticking");
    for (Generator& generator : generators)
        waitFor([&] { return generator.sink->ticks.load() >= 2; });

    watchdog.phase("ending the generators");
    std::vector<Generator*> order;
    for (Generator& generator : generators)
        order.push_back(&generator);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<std::unique_ptr<Releaser>> releasers;
    for (int i = 0; i < 4; ++i)
        releasers.push_back(std::make_unique<Releaser>());
    int handed = 0;
    for (Generator* generator : order) {
        switch (generator->ending) {
        case Ending::unplugged:
        case Ending::collected:
            releasers[handed++ % releasers.size()]->hand(std::move(generator->processor),
                                                        generator->ending == Ending::unplugged);
            break;
        case Ending::windowDestroyed:
            EXPECT_TRUE(plat::destroyWindow(generator->host));
            break;
        case Ending::ownTick:
            generator->sink->endFromTick = generator->keeper->generator.get();
            break;
        }
    }
    watchdog.phase("waiting for the generators ending from their own ticks and on other threads");
    for (Generator& generator : generators)
        if (generator.ending == Ending::ownTick)
            waitFor([&] { return generator.sink->endedFromTick.load(); });
    releasers.clear();
    ticking.stop();

    watchdog.phase("checking");
    int endings[4] = {};
    for (Generator& generator : generators) {
        ++endings[static_cast<int>(generator.ending)];
        EXPECT_TRUE(generator.processor.isEmpty());
        if (generator.keeper) {
            EXPECT_TRUE(generator.keeper->generator.isEmpty()) << "ended from its tick";
        }
        EXPECT_FALSE(generator.sink->signal->isConnected()) << "every generator took its output along";
        EXPECT_GE(generator.sink->ticks.load(), 2);
    }
    for (int ending : endings)
        EXPECT_GT(ending, 100) << "every way of ending is exercised";
    generators.clear();
    plat::destroyWindow(page);
    EXPECT_EQ(liveInstances("ClockGen"), clocksBefore);
    EXPECT_EQ(liveInstances("SimpleTimer"), timersBefore);
    EXPECT_EQ(liveInstances("TickSink"), 0);
    EXPECT_EQ(plat::activeTimerEventCount(), eventsBefore);
    EXPECT_EQ(plat::topLevelWindows().size(), windowsBefore);
    TestClock::disable();
}

} // namespace
