// The panoramic picture display headless, with the test's one-colour stores: what redraws and
// what does not, the picture shown, the store let go; and the attitude bench alone, into a
// display (its frames drawn and presented one by one on the user-interface thread, its report
// timed on the test clock), beside the user-interface thread's own work, and ended part-way in
// every way, from that thread and from a handler it runs.
#include "PanoramicTestSupport.h"

#include "components/scene3d/Attitudes.h"
#include "components/scene3d/PanPicDisplay.h"
#include "components/widgets/gauges/GaugesTestSupport.h"
#include "core/HandOff.h"
#include "core/System.h"
#include "core/Vandrel.h"
#include "platform/sys/EndingWaits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

// How long a bench's hundred frames may take: seconds in the normal build; under a sanitizer,
// with every core busy, a hundred frames took more than 30 s.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr auto benchPatience = std::chrono::seconds(150);
#else
constexpr auto benchPatience = std::chrono::seconds(30);
#endif

using namespace scene3d_test;

Ref<Token> attitudeToken(float azimuth, float elevation, float tilt)
{
    return makeObj<AttitudeTk>(Vect3{azimuth, elevation, tilt});
}

class PanoramicDisplay : public gauges_test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        display = make<PanPicDisplay>("PanPicDisplay", 40, 30);
        // Free-running: the bench's times leave out the vertical-blank pacing.
        display->setVbSynchro(false);
    }
    void TearDown() override
    {
        display = nullptr;
        WidgetTest::TearDown();
    }
    Ref<Token> pictureOf(PlainStore* store) { return makeObj<PanPicTk>(makeObj<DirCubeRef>(store)); }
    // The pane's pixel after the pending paints.
    plat::Pixel shown(int32_t x, int32_t y)
    {
        pump();
        return at(Ref<FrameProcessor>(display.get()), x, y);
    }

    StoreCounts counts;
    Ref<PanPicDisplay> display;
};

TEST_F(PanoramicDisplay, RedrawsOnlyForARealChangeOfAttitude)
{
    EXPECT_EQ(display->frameCount(), 1) << "drawn once as its pane was made";
    auto* store = new PlainStore(counts, Col24(10, 20, 30));
    inject(display, "panPic", pictureOf(store));
    EXPECT_EQ(display->frameCount(), 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        Vect3 attitude;
        bool redraws;
    } steps[] = {
        {{0, 0, 0}, false},        // its negation equals the initial view (0 against -0)
        {{0.5f, -1, 2}, true},     {{0.5f, -1, 2}, false}, {{nan, -1, 2}, false},
        {{0.5f, nan, 2.5f}, true}, {{-0.0f, 0, 0}, true},   {{0, 0, 0}, false},
    };
    for (const Step& step : steps) {
        const int before = display->frameCount();
        inject(display, "attitude", attitudeToken(step.attitude.x, step.attitude.y, step.attitude.z));
        EXPECT_EQ(display->frameCount(), before + (step.redraws ? 1 : 0))
            << step.attitude.x << "," << step.attitude.y << "," << step.attitude.z;
    }
    inject(display, "attitude", attitudeToken(0.5f, -1, 2));
    EXPECT_EQ(store->lastAttitude, (Vect3{-0.5f, 1, -2})) << "the view of the negated attitude";
    EXPECT_EQ(store->lastFactor, 2.5f) << "the store's own projection factor";
    EXPECT_EQ(store->lastWorkers, System::instance()->processorCount());
    const int frames = display->frameCount();
    inject(display, "testVal", makeObj<IntTk>(7));
    EXPECT_EQ(display->frameCount(), frames);
}

TEST_F(PanoramicDisplay, EveryPictureTokenRedrawsAndANullOneClearsAndLetsTheStoreGo)
{
    Ref<Token> picture = pictureOf(new PlainStore(counts, Col24(10, 20, 30)));
    inject(display, "panPic", picture);
    inject(display, "panPic", picture);
    EXPECT_EQ(display->frameCount(), 3);
    EXPECT_EQ(counts.drawings.load(), 2);
    EXPECT_EQ(shown(5, 5), plat::rgbPixel(10, 20, 30));
    picture = nullptr;
    EXPECT_EQ(counts.deleted.load(), 0) << "the display keeps it";
    inject(display, "panPic", makeObj<NullPanPic>());
    EXPECT_EQ(counts.deleted.load(), 1);
    EXPECT_EQ(display->frameCount(), 4);
    EXPECT_EQ(shown(5, 5), plat::rgbPixel(0, 0, 0));
    inject(display, "panPic", makeObj<PanPicTk>(makeObj<DirCubeRef>(nullptr)));
    EXPECT_EQ(shown(5, 5), plat::rgbPixel(0, 0, 0)) << "a reference without a store";
}

TEST_F(PanoramicDisplay, AnAttitudeWithoutARunningBenchNeverWaits)
{
    auto* store = new PlainStore(counts, Col24(1, 2, 3));
    inject(display, "panPic", pictureOf(store));
    // Nothing presents the frames here: a wait would hold the test clock's thread for ever.
    for (int step = 1; step <= 5; ++step)
        inject(display, "attitude", attitudeToken(float(step), 0, 0));
    EXPECT_EQ(counts.drawings.load(), 6);
}

// --- the bench ---------------------------------------------------------------------------------

// Moves the test clock on by its step for each attitude it receives.
class ClockStepper : public StdProcessor {
    VN_OBJ(ClockStepper)
    VN_DATA_INPUT(attitude);

public:
    explicit ClockStepper(int milliseconds = 0) : m_milliseconds(milliseconds)
    {
        declareInput<&ClockStepper::onAttitude>(attitude, "AttitudeToken");
    }
    void onAttitude(Ref<AttitudeToken>) { plat::TestClock::advance(uint64_t(m_milliseconds)); }

private:
    int m_milliseconds;
};

class AttitudeBenchRun : public PanoramicDisplay {
protected:
    void SetUp() override
    {
        PanoramicDisplay::SetUp();
        bench = m_network->add("AttitudeBench");
        attitudes = m_network->keep(makeObj<TokenProbe>("AttitudeToken"));
        reports = m_network->keep(makeObj<TokenProbe>("TextToken"));
        connect(bench, "attitude", attitudes, "data");
        connect(bench, "msg", reports, "data");
    }
    void TearDown() override
    {
        bench = nullptr;
        PanoramicDisplay::TearDown();
    }
    // Starts the bench and keeps the user-interface thread delivering and presenting until it
    // has reported; eachPass, if any, runs before every pass.
    void runBench(const std::function<void()>& eachPass = {})
    {
        inject(bench, "start", signal());
        auto* running = dynamic_cast<AttitudeBench*>(bench.get());
        const auto deadline = std::chrono::steady_clock::now() + benchPatience;
        while (running->isBenchRunning() && std::chrono::steady_clock::now() < deadline) {
            if (eachPass)
                eachPass();
            pump();
            std::this_thread::yield();
        }
        ASSERT_FALSE(running->isBenchRunning()) << "the bench ended";
        pump();
    }

    Ref<Processor> bench;
    Ref<TokenProbe> attitudes;
    Ref<TokenProbe> reports;
};

TEST_F(AttitudeBenchRun, AHundredAttitudesThenTheReport)
{
    runBench();
    ASSERT_EQ(attitudes->count(), 100u);
    auto angles = [&](size_t index) { return dynamic_cast<AttitudeToken*>(attitudes->at(index))->getAttitude(); };
    EXPECT_EQ(angles(0), (Vect3{0.053f, -1 + 0.023f, 0.012f}));
    EXPECT_NEAR(angles(99).x, 5.3f, 1e-3);
    EXPECT_NEAR(angles(99).y, 1.3f, 1e-3);
    EXPECT_NEAR(angles(99).z, 1.2f, 1e-3);
    // Nothing moved the test clock and nothing drew: both rates are infinite.
    EXPECT_EQ(valueTexts(*reports), std::vector<std::string>{"0 ms (1.#INF fps) / 0 ms (1.#INF fps)"});
}

TEST_F(AttitudeBenchRun, EachFrameIsDrawnAndPresentedBeforeTheNext)
{
    auto* store = new PlainStore(counts, Col24(40, 50, 60));
    store->drawMilliseconds = 5;
    inject(display, "panPic", pictureOf(store));
    Ref<ClockStepper> stepper = keep(makeObj<ClockStepper>(5));
    connect(bench, "attitude", display, "attitude");
    connect(bench, "attitude", stepper, "attitude");
    const int framesBefore = display->frameCount();
    runBench();
    EXPECT_EQ(display->frameCount(), framesBefore + 100);
    EXPECT_EQ(counts.drawings.load(), 101);
    // 100 frames of 5 ms drawing and 5 ms more each: 1000 ms in all, 500 of them drawing.
    EXPECT_EQ(valueTexts(*reports), std::vector<std::string>{"1000 ms (100 fps) / 500 ms (200 fps)"});
    EXPECT_EQ(shown(5, 5), plat::rgbPixel(40, 50, 60));
    EXPECT_FALSE(BenchTiming::isRunning());
}

TEST_F(AttitudeBenchRun, AStartWhileABenchRunsIsIgnored)
{
    // Frames wait for their presentation, which comes only when the test pumps: the bench is
    // still running when the second start arrives.
    inject(display, "panPic", pictureOf(new PlainStore(counts, Col24(1, 1, 1))));
    connect(bench, "attitude", display, "attitude");
    inject(bench, "start", signal());
    inject(bench, "start", signal());
    Ref<Processor> other = m_network->add("AttitudeBench");
    inject(other, "start", signal());
    EXPECT_FALSE(dynamic_cast<AttitudeBench*>(other.get())->isBenchRunning()) << "one bench per process";
    runBench();   // its start is ignored too: the run is under way
    EXPECT_EQ(attitudes->count(), 100u) << "the second start on the same bench was ignored";
    EXPECT_EQ(reports->count(), 1u);
}

// Counts what arrives at its inputs, and the arrivals on another thread than the one that made it.
class ThreadTally : public StdProcessor {
    VN_OBJ(ThreadTally)
    VN_DATA_INPUT(attitude);
    VN_EV_INPUT(signal);
    VN_DATA_INPUT(text);

public:
    ThreadTally()
    {
        declareInput<&ThreadTally::onToken>(attitude, "AttitudeToken");
        declareInput<&ThreadTally::onToken>(signal, "StatelessToken");
        declareInput<&ThreadTally::onToken>(text, "TextToken");
    }
    void onToken(Ref<Token>)
    {
        ++count;   // unguarded: one thread delivers at a time
        if (std::this_thread::get_id() != m_home)
            ++elsewhere;
    }

    int count = 0;
    std::atomic<int> elsewhere{0};

private:
    std::thread::id m_home = std::this_thread::get_id();
};

TEST_F(AttitudeBenchRun, WhatABenchFeedsRunsOnTheUserInterfaceThreadBesideThatThreadsOwnWork)
{
    Ref<ThreadTally> tally = keep(makeObj<ThreadTally>());
    connect(bench, "attitude", tally, "attitude");
    connect(bench, "msg", tally, "text");
    int injected = 0;
    runBench([&] {
        inject(tally, "signal", signal());
        ++injected;
    });
    EXPECT_EQ(tally->count, AttitudeBench::kFrames + 1 + injected) << "every frame, the report, every signal once";
    EXPECT_EQ(tally->elsewhere.load(), 0);
    EXPECT_EQ(attitudes->count(), 100u);
}

TEST_F(AttitudeBenchRun, AFramesPresentationOwedToTheBenchNeverStallsTheUserInterfaceThread)
{
    // The display redraws for each frame on the user-interface thread and presents there: a wait
    // for the presentation on that thread would never end (the test clock stands still).
    auto* store = new PlainStore(counts, Col24(7, 8, 9));
    inject(display, "panPic", pictureOf(store));
    connect(bench, "attitude", display, "attitude");
    const int timeouts = BenchTiming::presentationTimeouts();
    runBench();
    EXPECT_EQ(counts.drawings.load(), 101);
    EXPECT_EQ(counts.drawingsElsewhere.load(), 0) << "every frame drawn on the user-interface thread";
    EXPECT_EQ(BenchTiming::presentationTimeouts(), timeouts) << "each frame was presented before the next";
    EXPECT_EQ(reports->count(), 1u);
}

TEST_F(AttitudeBenchRun, APresentationThatNeverComesHoldsItsFrameAtMostTheLimitAndTheRunGoesOn)
{
    inject(display, "panPic", pictureOf(new PlainStore(counts, Col24(3, 3, 3))));
    connect(bench, "attitude", display, "attitude");
    const int timeouts = BenchTiming::presentationTimeouts();
    inject(bench, "start", signal());
    auto* running = dynamic_cast<AttitudeBench*>(bench.get());
    // Frames and the report delivered straight from the queue, never a message pumped: no
    // refresh runs, so every presentation owed stays owed until the worker's wait runs out on
    // the test clock, moved on whenever a thread waits on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (running->isBenchRunning() && std::chrono::steady_clock::now() < deadline) {
        if (HandOff::engine()->deliver() == 0 && plat::TestClock::timedWaitCount() > 0)
            plat::TestClock::advance(BenchTiming::kPresentationWaitMilliseconds);
        std::this_thread::yield();
    }
    ASSERT_FALSE(running->isBenchRunning());
    EXPECT_EQ(counts.drawings.load(), 101);
    EXPECT_EQ(counts.drawingsElsewhere.load(), 0);
    EXPECT_EQ(BenchTiming::presentationTimeouts(), timeouts + AttitudeBench::kFrames) << "one a frame";
    EXPECT_EQ(reports->count(), 1u);
    pump();   // the refreshes queued meanwhile pay a run that has ended
    EXPECT_FALSE(BenchTiming::isRunning());
}

TEST_F(AttitudeBenchRun, TheProgramsEndEndsARunWaitingForAPresentation)
{
    inject(display, "panPic", pictureOf(new PlainStore(counts, Col24(3, 3, 3))));
    connect(bench, "attitude", display, "attitude");
    const int timeouts = BenchTiming::presentationTimeouts();
    inject(bench, "start", signal());
    auto* running = dynamic_cast<AttitudeBench*>(bench.get());
    // The first frame delivered straight from the queue, never a message pumped: its
    // presentation stays owed, and the worker waits for it on the test clock, which stands still.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (HandOff::engine()->deliver() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    while (plat::TestClock::timedWaitCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    plat::endWaits();
    while (running->isBenchRunning() && std::chrono::steady_clock::now() < deadline) {
        HandOff::engine()->deliver();
        std::this_thread::yield();
    }
    const bool ended = !running->isBenchRunning();
    plat::resumeWaitsForTesting();
    ASSERT_TRUE(ended) << "the worker waited on for the presentation after the program's end";
    EXPECT_EQ(attitudes->count(), 1u) << "no frame after the end";
    EXPECT_EQ(BenchTiming::presentationTimeouts(), timeouts);
    EXPECT_EQ(reports->count(), 1u);
    pump();
}

// Where a run is ended, and how.
enum class EndedFrom { userInterfaceThread, frameHandler };
enum class EndedBy { unplugging, destruction };

struct Ending {
    const char* name;
    EndedFrom from;
    EndedBy by;
};

// Ends its bench, as its Ending says, when the given frame arrives.
class BenchEnder : public StdProcessor {
    VN_OBJ(BenchEnder)
    VN_DATA_INPUT(attitude);

public:
    BenchEnder(Ending ending, Ref<Processor>& bench, int frame) : m_ending(ending), m_bench(bench), m_frame(frame)
    {
        declareInput<&BenchEnder::onAttitude>(attitude, "AttitudeToken");
    }
    void onAttitude(Ref<AttitudeToken>)
    {
        plat::TestClock::advance(20);
        if (++m_seen == m_frame && m_ending.from == EndedFrom::frameHandler)
            end();
    }
    void end()
    {
        if (m_ending.by == EndedBy::unplugging)
            m_bench->unplug();
        else
            m_bench.destroySupplier();
    }

private:
    Ending m_ending;
    Ref<Processor>& m_bench;
    int m_frame;
    int m_seen = 0;
};

class AttitudeBenchEnding : public AttitudeBenchRun, public ::testing::WithParamInterface<Ending> {
protected:
    // The next frame the worker hands over, delivered alone; false when none came.
    static bool deliverNext()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (HandOff::engine()->pendingCount() == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return HandOff::engine()->deliver() == 1;
    }
};

TEST_P(AttitudeBenchEnding, EndsAfterTheFrameInFlightWithTheReportAndNoWorkerLeft)
{
    const Ending ending = GetParam();
    // Not the network's: its destruction empties every reference to it.
    Ref<Processor> ended = getVandrel()->createProcessor(Str("AttitudeBench"), plat::WindowHandle());
    auto* running = dynamic_cast<AttitudeBench*>(ended.get());
    Ref<ThreadTally> tally = keep(makeObj<ThreadTally>());
    Ref<BenchEnder> ender = keep(makeObj<BenchEnder>(ending, ended, 4));
    connect(ended, "attitude", attitudes, "data");
    connect(ended, "attitude", tally, "attitude");
    connect(ended, "attitude", ender, "attitude");   // last: the others have seen the frame
    connect(ended, "msg", reports, "data");
    connect(ended, "msg", tally, "text");
    inject(ended, "start", signal());
    // One frame at a time, so the end comes with the fifth one handed over, not yet delivered.
    for (int frame = 1; frame <= 4 && ended; ++frame)
        ASSERT_TRUE(deliverNext()) << "frame " << frame;
    if (ending.from == EndedFrom::userInterfaceThread) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (HandOff::engine()->pendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(HandOff::engine()->pendingCount(), 1u) << "the fifth frame handed over";
        ender->end();
    }
    // The worker ended within the end's call: nothing more is handed over.
    if (ending.by == EndedBy::unplugging) {
        EXPECT_FALSE(running->isBenchRunning());
    }
    EXPECT_EQ(HandOff::engine()->pendingCount(), 0u);
    pump();
    EXPECT_EQ(attitudes->count(), 4u);
    // Four frames of 20 ms; the rates still count 100 frames.
    EXPECT_EQ(valueTexts(*reports), std::vector<std::string>{"80 ms (1250 fps) / 0 ms (1.#INF fps)"});
    EXPECT_EQ(tally->count, 5) << "every frame and the report once";
    EXPECT_EQ(tally->elsewhere.load(), 0) << "all on the user-interface thread";
    EXPECT_EQ(ended.get() == nullptr, ending.by == EndedBy::destruction);
    ASSERT_TRUE(BenchTiming::claim(this)) << "the process's bench is free";
    BenchTiming::release();
}

const Ending endings[] = {
    {"UnpluggedByTheUserInterfaceThread", EndedFrom::userInterfaceThread, EndedBy::unplugging},
    {"DestroyedByTheUserInterfaceThread", EndedFrom::userInterfaceThread, EndedBy::destruction},
    {"UnpluggedByAFramesHandler", EndedFrom::frameHandler, EndedBy::unplugging},
    {"DestroyedByAFramesHandler", EndedFrom::frameHandler, EndedBy::destruction},
};

INSTANTIATE_TEST_SUITE_P(Ways, AttitudeBenchEnding, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
