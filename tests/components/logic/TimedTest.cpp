// The clock generator and the timer processor on the platform's test clock: periods, start,
// stop, period changes, ticks handed from their own threads to the delivering thread (the test's),
// and ending while they run.
#include "LogicTestSupport.h"

#include "components/logic/ClockGen.h"
#include "components/logic/SimpleTimer.h"
#include "core/ACommand.h"
#include "core/HandOff.h"
#include "platform/sys/Clock.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/MultimediaTimer.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace logic_test;
using plat::TestClock;

namespace {

// Delivers the ticks the workers handed over, as the idle pass does.
size_t deliver() { return HandOff::engine()->deliver(); }

// Waits (in real time) until the condition holds, delivering the ticks handed over meanwhile;
// fails the test after a generous bound.
template <class Condition>
void waitUntil(Condition condition, const char* what)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((deliver(), !condition())) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "never happened: " << what;
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Whether the clock's own worker sleeps on the test clock now; other threads' waits (a worker
// of another clock still ending) do not count.
bool asleep(const ClockGen& clock)
{
    const uint32_t worker = clock.workerThreadId();
    return worker != 0 && TestClock::isInTimedWait(worker);
}

void waitForSleepingWorker(const ClockGen& clock)
{
    waitUntil([&clock] { return asleep(clock); }, "worker asleep");
}

// Ends clocks (destroying or unplugging them, taking a network down) on another thread while the
// test clock stands still, so that a worker's sleep could only end by being woken; true when
// that was over within the bound. A sleep that holds its ender is ended by moving the clock, so
// that the test ends.
template <class Ending>
bool endsWhileTheClockStandsStill(Ending ending)
{
    std::atomic<bool> done{false};
    std::thread ender([&] {
        ending();
        done = true;
    });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done.load() && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool inTime = done.load();
    if (!inTime)
        TestClock::advance(2000);
    ender.join();
    return inTime;
}

class TimedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClock::enable(1000);
        m_networkHolder = std::make_unique<Network>();
    }
    void TearDown() override
    {
        // Taking a clock down wakes its worker's sleep, the test clock standing still; the
        // workers end before the connections they tick into go.
        EXPECT_TRUE(endsWhileTheClockStandsStill([this] {
            m_networkHolder->unplugAll();
            m_networkHolder.reset();
        })) << "taking the network down waited for a worker's sleep";
        // Ticks handed over and not delivered were discarded with their processors.
        TestClock::disable();
    }
    Network& network() { return *m_networkHolder; }


private:
    std::unique_ptr<Network> m_networkHolder;
};

struct ClockPeriodCase {
    float token;
    float period;
    uint32_t sleep;
};

TEST(ClockGenPeriods, ClampingAndRoundingToMilliseconds)
{
    const ClockPeriodCase cases[] = {
        {0.005f, 0.01f, 10}, {5.0f, 2.0f, 2000}, {-1.0f, 0.01f, 10}, {0.7f, 0.7f, 700}, {0.0125f, 0.0125f, 13},
        {0.02f, 0.02f, 20},  {0.5f, 0.5f, 500},  {2.0f, 2.0f, 2000}, {0.01f, 0.01f, 10}, {std::nanf(""), 0.01f, 10},
    };
    for (const ClockPeriodCase& each : cases) {
        EXPECT_EQ(ClockGen::clampPeriod(each.token), each.period) << each.token;
        EXPECT_EQ(ClockGen::sleepTimeFor(ClockGen::clampPeriod(each.token)), each.sleep) << each.token;
    }
    EXPECT_EQ(ClockGen::sleepTimeFor(0.0f), 0u);
}

TEST_F(TimedTest, ClockTicksOnTheDeliveringThreadAtThePeriodAfterLinking)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(network.add("ClockGen"));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->curPeriod.get(), 0.0f);
    EXPECT_EQ(clock->sleepMilliseconds(), 0u);   // back to back until a period arrives
    network.link();                               // the default 0.5
    EXPECT_EQ(clock->curPeriod.get(), 0.5f);
    EXPECT_EQ(clock->sleepMilliseconds(), 500u);
    waitForSleepingWorker(*clock);
    Ref<Watcher> first = network.watch(clock, "tick");
    Ref<Watcher> second = network.watch(clock, "tick");
    TestClock::advance(499);
    deliver();
    EXPECT_EQ(first->count(), 0u);
    TestClock::advance(1);
    waitUntil([&] { return second->count() == 1 && asleep(*clock); }, "first tick");
    TestClock::advance(500);
    waitUntil([&] { return second->count() == 2 && asleep(*clock); }, "second tick");
    EXPECT_EQ(first->count(), 2u);
    for (const Seen& seen : first->seen())
        EXPECT_EQ(seen.thread, plat::currentThreadId());
}

struct NextDueCase {
    uint64_t due, period, now, next;
};

TEST(ClockGenBeat, TheNextTickIsDueAPeriodAfterTheLastWasDueSkippingTheBeatsThatPassed)
{
    const NextDueCase cases[] = {
        {1000, 500, 1000, 1500},   // on time
        {1000, 500, 1300, 1500},   // delivered late: the beat holds
        {1000, 500, 1499, 1500},
        {1000, 500, 1500, 1500},   // a period late: due now
        {1000, 500, 2700, 2500},   // beats passed: the latest not in the future, at once
        {1000, 0, 1234, 1234},     // back to back
    };
    for (const NextDueCase& each : cases)
        EXPECT_EQ(TickCmd::nextDue(each.due, each.period, each.now), each.next) << each.due << " " << each.now;
}

TEST_F(TimedTest, AClockKeepsItsBeatWhenATickWaitsForItsDelivery)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(network.add("ClockGen"));
    ASSERT_TRUE(clock);
    network.link();   // 0.5 s: the first tick at once, then every 500 ms
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    TestClock::advance(500);
    // The tick waits 300 ms for the delivering thread (a slow network beside it).
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HandOff::engine()->pendingCount() == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_EQ(HandOff::engine()->pendingCount(), 1u) << "the tick handed over";
    TestClock::advance(300);
    waitUntil([&] { return ticks->count() == 1 && asleep(*clock); }, "first tick");
    // The next is due 500 ms after the last was due, not after its delivery.
    TestClock::advance(199);
    deliver();
    EXPECT_EQ(ticks->count(), 1u);
    TestClock::advance(1);
    waitUntil([&] { return ticks->count() == 2 && asleep(*clock); }, "second tick on the beat");
}

TEST_F(TimedTest, ClockPeriodChanges)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(network.add("ClockGen"));
    Network::inject(clock, "period", makeObj<RealTk>(0.5f));
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    // The same value again changes nothing.
    Network::inject(clock, "period", makeObj<RealTk>(0.5f));
    TestClock::advance(500);
    waitUntil([&] { return ticks->count() == 1 && asleep(*clock); }, "tick at 500");
    // A new value during the sleep: the restarted clock ticks at once, the test clock standing
    // still, then at the new period. 3 after 5 changes nothing: both come to 2 s.
    TestClock::advance(100);
    Network::inject(clock, "period", makeObj<RealTk>(0.2f));
    EXPECT_EQ(clock->curPeriod.get(), 0.2f);
    EXPECT_EQ(clock->sleepMilliseconds(), 200u);
    waitUntil([&] { return ticks->count() == 2 && asleep(*clock); }, "restart tick");
    TestClock::advance(199);
    deliver();
    EXPECT_EQ(ticks->count(), 2u);
    TestClock::advance(1);
    waitUntil([&] { return ticks->count() == 3 && asleep(*clock); }, "tick at the new period");
    Network::inject(clock, "period", makeObj<RealTk>(5.0f));
    Network::inject(clock, "period", makeObj<RealTk>(3.0f));
    EXPECT_EQ(clock->curPeriod.get(), 2.0f);
    EXPECT_EQ(clock->sleepMilliseconds(), 2000u);
    // From 2 s back to a short period half-way through the long sleep: at once again.
    waitUntil([&] { return ticks->count() == 4 && asleep(*clock); }, "restart tick at 2 s");
    TestClock::advance(1000);
    Network::inject(clock, "period", makeObj<RealTk>(0.1f));
    waitUntil([&] { return ticks->count() == 5 && asleep(*clock); }, "restart tick at 0.1 s");
    TestClock::advance(100);
    waitUntil([&] { return ticks->count() == 6 && asleep(*clock); }, "tick at 0.1 s");
}

TEST_F(TimedTest, ClockTickWiredBackToItsPeriodRestartsItsOwnClock)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(network.add("ClockGen"));
    Ref<Feeder> feedback = network.feeder();
    Network::inject(clock, "period", makeObj<RealTk>(0.5f));
    waitForSleepingWorker(*clock);
    network.connect(feedback, "real", clock, "period");   // no current token yet: nothing sent
    Ref<Watcher> ticks = network.watch(clock, "tick");
    std::atomic<int> sent{0};
    ticks->setOnSignal([&] {
        if (sent++ == 0)
            feedback->sendReal(0.2f);   // inside the clock's own tick
    });
    TestClock::advance(500);
    waitUntil([&] { return ticks->count() == 2 && asleep(*clock); }, "tick and restart tick");
    TestClock::advance(200);
    waitUntil([&] { return ticks->count() == 3 && asleep(*clock); }, "tick at the new period");
    EXPECT_EQ(clock->curPeriod.get(), 0.2f);
}

TEST_F(TimedTest, DestroyingASleepingClockEndsItsWorkerAtOnceAndTicksNoMore)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(getVandrel()->createProcessor(Str("ClockGen"), plat::WindowHandle()));
    Network::inject(clock, "period", makeObj<RealTk>(2.0f));
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    EXPECT_TRUE(endsWhileTheClockStandsStill([&] { clock.destroySupplier(); }))
        << "the destruction waited for the worker's sleep";
    TestClock::advance(5000);
    deliver();
    EXPECT_EQ(ticks->count(), 0u);
}

TEST_F(TimedTest, UnpluggingAClockStopsItsWorker)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(network.add("ClockGen"));
    Network::inject(clock, "period", makeObj<RealTk>(0.01f));
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    EXPECT_TRUE(endsWhileTheClockStandsStill([&] { clock->unplug(); })) << "unplugging waited for the worker's sleep";
    EXPECT_FALSE(clock->isRunning());
    EXPECT_FALSE(asleep(*clock)) << "the worker is gone";
    EXPECT_FALSE(ticks->findInput(Str("signal"))->isConnected());
    const size_t seen = ticks->count();
    TestClock::advance(1000);
    deliver();
    EXPECT_EQ(ticks->count(), seen);
}

// Runs in the command queue's drain: wakes the clock, waits until its tick is handed over, then
// ends the clock, which discards that tick (releasing the worker that waits for it).
class EndClock : public ACommand {
    VN_OBJ(EndClock)
    void execute() override
    {
        TestClock::advance(500);   // wakes the worker, whose tick is then handed over
        // Not waitUntil: the tick must stay undelivered.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (HandOff::engine()->pendingCount() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        clock.destroySupplier();
        ended = true;
    }
    Ref<ClockGen> clock;
    bool ended = false;
};

TEST_F(TimedTest, AClockEndedWhileItsTickWaitsForDeliveryDiscardsItWithoutDeadlock)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(getVandrel()->createProcessor(Str("ClockGen"), plat::WindowHandle()));
    Network::inject(clock, "period", makeObj<RealTk>(0.5f));
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    Ref<EndClock> command = makeObj<EndClock>();
    command->clock = clock;
    clock = nullptr;
    Vandrel* manager = getVandrel();
    manager->postCommand(command);
    manager->onIdle();
    EXPECT_TRUE(command->ended);
    EXPECT_EQ(HandOff::engine()->pendingCount(), 0u);
    manager->onIdle();
    EXPECT_EQ(ticks->count(), 0u) << "the tick handed over was discarded with its clock";
    EXPECT_FALSE(ticks->findInput(Str("signal"))->isConnected()) << "the clock took its output with it";
}

TEST_F(TimedTest, AClockDestroyedByItsOwnTickEndsCleanly)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(getVandrel()->createProcessor(Str("ClockGen"), plat::WindowHandle()));
    Network::inject(clock, "period", makeObj<RealTk>(0.5f));
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    std::atomic<bool> destroying{false};
    std::atomic<bool> destroyed{false};
    ticks->setOnSignal([&] {
        if (!destroying.exchange(true)) {
            clock.destroySupplier();   // inside its own tick
            destroyed = true;
        }
    });
    TestClock::advance(500);
    waitUntil([&] { return destroyed.load(); }, "destroyed by its tick");
    EXPECT_TRUE(clock.isEmpty());
    EXPECT_FALSE(ticks->findInput(Str("signal"))->isConnected());
    TestClock::advance(5000);
    deliver();
    EXPECT_EQ(ticks->count(), 1u);
}

TEST_F(TimedTest, TheProgramsEndEndsASleepingClocksWorkerAndItTicksNoMore)
{
    Network& network = this->network();
    Ref<ClockGen> clock = refCast<ClockGen>(network.add("ClockGen"));
    Network::inject(clock, "period", makeObj<RealTk>(2.0f));
    waitForSleepingWorker(*clock);
    Ref<Watcher> ticks = network.watch(clock, "tick");
    plat::endWaits();
    waitUntil([&] { return !asleep(*clock); }, "worker woken by the end");
    TestClock::advance(5000);
    deliver();
    plat::resumeWaitsForTesting();
    EXPECT_EQ(ticks->count(), 0u);
    EXPECT_TRUE(endsWhileTheClockStandsStill([&] { clock->unplug(); }));
}

TEST(ClockGenEnding, ReleasingARunningClockWhileItTicksBackToBack)
{
    for (int round = 0; round < 20; ++round) {
        Ref<Processor> clock = getVandrel()->createProcessor(Str("ClockGen"), plat::WindowHandle());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        clock = nullptr;   // collected while its worker ticks
    }
    SUCCEED();
}

// ---- SimpleTimer ----------------------------------------------------------------------------

struct DelayCase {
    float period;
    uint32_t delay;
};

TEST(SimpleTimerDelays, PeriodTimesThousandTruncated)
{
    const DelayCase cases[] = {
        {0.7f, 699}, {0.02f, 19}, {0.01f, 9}, {0.001f, 1}, {1.0f, 1000}, {0.0009f, 0}, {0.0f, 0},
        {-0.5f, 4294966796u}, {2.5f, 2500},
    };
    for (const DelayCase& each : cases)
        EXPECT_EQ(SimpleTimer::delayFor(each.period), each.delay) << each.period;
}

class TimerTest : public TimedTest {
protected:
    void SetUp() override
    {
        TimedTest::SetUp();
        m_timer = refCast<SimpleTimer>(m_network.add("SimpleTimer"));
        ASSERT_TRUE(m_timer);
        m_control = m_network.feeder();
        m_network.connect(m_control, "signal", m_timer, "Start");
        m_stop = m_network.feeder();
        m_network.connect(m_stop, "signal", m_timer, "Stop");
        m_ticks = m_network.watch(m_timer, "Tic");
        m_network.link();
    }
    void TearDown() override
    {
        m_timer->unplug();
        m_timer = nullptr;
        TimedTest::TearDown();
    }
    void start() { m_control->sendSignal(); }
    // Moves the test clock a step at a time, a millisecond unless said (the timer ticks
    // meanwhile), delivering the ticks handed over after each, as a page that keeps up does.
    static void advance(uint64_t milliseconds, uint64_t step = 1)
    {
        for (uint64_t done = 0; done < milliseconds; done += step) {
            TestClock::advance(step);
            deliver();
        }
    }
    // Delivers until nothing is waiting (a delivery ends after a slice).
    static size_t deliverAll()
    {
        size_t ran = 0;
        while (size_t now = deliver())
            ran += now;
        return ran;
    }
    void setPeriod(float seconds) { Network::inject(m_timer, "Period", makeObj<RealTk>(seconds)); }
    void stop() { m_stop->sendSignal(); }

    Network m_network;
    Ref<SimpleTimer> m_timer;
    Ref<Feeder> m_control;
    Ref<Feeder> m_stop;
    Ref<Watcher> m_ticks;
};

TEST_F(TimerTest, NewTimerIsStoppedAndStartTicksEverySecondOnTheDeliveringThread)
{
    EXPECT_FALSE(m_timer->is_started.get());
    EXPECT_EQ(m_timer->period.get(), 1.0f);
    advance(5000);
    EXPECT_EQ(m_ticks->count(), 0u);
    start();
    EXPECT_TRUE(m_timer->is_started.get());
    advance(999);
    EXPECT_EQ(m_ticks->count(), 0u);
    advance(1);
    EXPECT_EQ(m_ticks->count(), 1u);
    advance(2000);
    EXPECT_EQ(m_ticks->count(), 3u);
    for (const Seen& seen : m_ticks->seen())
        EXPECT_EQ(seen.thread, plat::currentThreadId());
}

TEST_F(TimerTest, SecondStartIsIgnoredAndStopWhileStoppedChangesNothing)
{
    stop();
    EXPECT_FALSE(m_timer->is_started.get());
    const uint32_t events = plat::activeTimerEventCount();
    start();
    start();
    EXPECT_EQ(plat::activeTimerEventCount(), events + 1);
    advance(1000);
    EXPECT_EQ(m_ticks->count(), 1u);
    stop();
    EXPECT_FALSE(m_timer->is_started.get());
    EXPECT_EQ(plat::activeTimerEventCount(), events);
    advance(3000);
    EXPECT_EQ(m_ticks->count(), 1u);
}

struct TimerPeriodCase {
    float period;
    bool starts;
    uint64_t firstTick;
};

TEST_F(TimerTest, PeriodsAndRefusedStarts)
{
    const TimerPeriodCase cases[] = {{0.02f, true, 19}, {0.7f, true, 699}, {0.001f, true, 1},
                                     {0.0009f, false, 0}, {0.0f, false, 0}, {-1.0f, false, 0}};
    for (const TimerPeriodCase& each : cases) {
        Network::inject(m_timer, "Period", makeObj<RealTk>(each.period));
        m_ticks->clear();
        start();
        EXPECT_EQ(m_timer->is_started.get(), each.starts) << each.period;
        if (each.starts) {
            advance(each.firstTick - 1);
            EXPECT_EQ(m_ticks->count(), 0u) << each.period;
            advance(1);
            EXPECT_EQ(m_ticks->count(), 1u) << each.period;
        }
        stop();
    }
}

TEST_F(TimerTest, APeriodTokenStopsARunningTimerEvenWithTheSameValue)
{
    start();
    advance(1000);
    EXPECT_EQ(m_ticks->count(), 1u);
    Network::inject(m_timer, "Period", makeObj<RealTk>(1.0f));
    EXPECT_FALSE(m_timer->is_started.get());
    advance(3000);
    EXPECT_EQ(m_ticks->count(), 1u);
    Network::inject(m_timer, "Period", makeObj<RealTk>(0.5f));
    start();
    advance(500);
    EXPECT_EQ(m_ticks->count(), 2u);
}

TEST_F(TimerTest, EveryConnectionReceivesEveryTick)
{
    Ref<Watcher> other = m_network.watch(m_timer, "Tic");
    start();
    advance(3000);
    EXPECT_EQ(m_ticks->count(), 3u);
    EXPECT_EQ(other->count(), 3u);
}

TEST_F(TimerTest, TickWiredBackToStopEndsTheTimerAndDiscardsTheTicksHandedOverSince)
{
    m_network.connect(m_timer, "Tic", m_timer, "Stop");
    start();
    advance(5000);
    EXPECT_EQ(m_ticks->count(), 1u);
    EXPECT_FALSE(m_timer->is_started.get());
}

TEST_F(TimerTest, AMillisecondTimerDeliveredAsItTicksGivesEveryTick)
{
    setPeriod(0.001f);
    start();
    advance(10000);
    EXPECT_EQ(m_ticks->count(), 10000u);
    // Delivered every few milliseconds (the refresh ticks' pace), it loses none either.
    advance(6000, 6);
    EXPECT_EQ(m_ticks->count(), 16000u);
}

TEST_F(TimerTest, TicksThePageFallsBehindOnAreThoseOfTheCatchUpTime)
{
    setPeriod(0.001f);
    start();
    // A page held for a second: the ticks of the last catch-up time wait, the others are skipped.
    TestClock::advance(1000);
    const size_t catchUp = size_t(HandOff::catchUp.count());
    EXPECT_EQ(HandOff::engine()->pendingCount(), catchUp);
    EXPECT_EQ(deliverAll(), catchUp);
    EXPECT_EQ(m_ticks->count(), catchUp);
    // A period as long as the catch-up time or longer keeps one tick.
    stop();
    setPeriod(0.1f);
    start();
    TestClock::advance(1000);
    EXPECT_EQ(HandOff::engine()->pendingCount(), 1u);
    EXPECT_EQ(deliverAll(), 1u);
    // Stop drops the ticks still waiting.
    TestClock::advance(1000);
    stop();
    EXPECT_EQ(HandOff::engine()->pendingCount(), 0u);
    EXPECT_EQ(deliverAll(), 0u);
    EXPECT_EQ(m_ticks->count(), catchUp + 1);
}

TEST_F(TimerTest, UnpluggingARunningTimerEndsItsTicks)
{
    start();
    advance(1000);
    m_timer->unplug();
    EXPECT_FALSE(m_timer->is_started.get());
    advance(5000);
    EXPECT_EQ(m_ticks->count(), 1u);
}

TEST(SimpleTimerLife, HoldsATimerPeriodForItsLifeAndEndsItsEventsWhenDestroyed)
{
    TestClock::enable(1000);
    const uint32_t periods = plat::activeTimerPeriodCount();
    const uint32_t events = plat::activeTimerEventCount();
    {
        Network network;
        Ref<Processor> timer = network.add("SimpleTimer");
        EXPECT_EQ(plat::activeTimerPeriodCount(), periods + 1);
        Ref<Watcher> ticks = network.watch(timer, "Tic");
        Network::inject(timer, "Start", makeObj<StatelessToken>());
        TestClock::advance(1000);
        deliver();
        EXPECT_EQ(ticks->count(), 1u);
        EXPECT_EQ(plat::activeTimerEventCount(), events + 1);
        timer->disconnectAll();
    }
    EXPECT_EQ(plat::activeTimerEventCount(), events);
    EXPECT_EQ(plat::activeTimerPeriodCount(), periods);
    TestClock::disable();
}

// ---- Ended by its own tick while the tick lets an object go ------------------------------------

// At the first tick, lets the ticking processor go (it is collected there: its ending closes its
// hand-off and waits for its worker), then lets an object of its own go, a collection in turn.
class LateCollector : public StdProcessor {
    VN_OBJ(LateCollector)
    VN_EV_INPUT(signal);
    LateCollector() { declareInput<&LateCollector::onSignal>(signal, "StatelessToken"); }
    void onSignal()
    {
        if (ticking.exchange(true))
            return;
        *ending = nullptr;
        makeObj<IntTk>(1).release();
        collected = true;
    }
    Ref<Processor>* ending = nullptr;
    std::atomic<bool> ticking{false};
    std::atomic<bool> collected{false};
};

struct EndedByTheCollectorCase {
    const char* type;
    const char* output;
    const char* start;   // the input that starts it, if any
};

TEST(TickingProcessorsEnding, CollectedInsideTheirTickWhileItLetsAnObjectGoTheyEndWithoutDeadlock)
{
    const EndedByTheCollectorCase cases[] = {{"ClockGen", "tick", nullptr}, {"SimpleTimer", "Tic", "Start"}};
    for (const EndedByTheCollectorCase& each : cases) {
        SCOPED_TRACE(each.type);
        TestClock::enable(1000);
        Ref<Processor> ticking = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        Network::inject(ticking, each.start ? "Period" : "period", makeObj<RealTk>(0.5f));
        if (!each.start)
            waitForSleepingWorker(*refCast<ClockGen>(ticking));
        Ref<LateCollector> late = makeObj<LateCollector>();
        late->ending = &ticking;
        ASSERT_TRUE(connectPorts(ticking->findOutput(Str(each.output)), late->findInput(Str("signal"))));
        if (each.start)
            Network::inject(ticking, each.start, makeObj<StatelessToken>());
        std::thread advancer([] { TestClock::advance(500); });
        waitUntil([&] { return late->collected.load(); }, "tick");
        advancer.join();
        EXPECT_TRUE(ticking.isEmpty());
        EXPECT_FALSE(late->findInput(Str("signal"))->isConnected());
        TestClock::disable();
    }
}

} // namespace
