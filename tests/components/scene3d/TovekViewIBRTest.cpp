// The 3D view's image-based rendering on a headless screen: switched on and off, the frame counter
// of its render command, a switch-off that waits for the frame in progress, the snapshot drawing
// that follows the observer, a back picture held elsewhere, the view destroyed while both tasks
// run; the fog handed to the drawing; and the view's full-screen switch.
#include "Scene3dTestSupport.h"

#include "components/scene3d/IBRCommands.h"
#include "components/scene3d/TovekView.h"
#include "components/widgets/gauges/GaugesTestSupport.h"
#include "core/CriticalSection.h"
#include "engine3d/Lighting.h"
#include "engine3d/TovColor.h"
#include "platform/gui/Application.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Thread.h"
#include "tests/engine3d/RenderScenes.h"
#include "ui/DDrawWrapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace scene3d_test;

// Polls until the condition holds; false after a generous real-time limit (a hang fails instead
// of blocking the test program).
bool eventually(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
    return true;
}

bool endsWith(const Str& text, const char* tail)
{
    const std::string whole = text.c_str();
    const std::string end = tail;
    return whole.size() >= end.size() && whole.compare(whole.size() - end.size(), end.size(), end) == 0;
}

TEST(TovekViewIBRFog, FactorOnlyWithTheSwitchColourOnlyWithAColour)
{
    e3d::TovColor orange(nullptr, nullptr);
    orange.red = 1.0f;
    orange.green = 0.5f;
    orange.blue = 0.0f;
    struct Case {
        uint8_t on;
        bool coloured;
        float factor;
        float colour[3];
    } cases[] = {
        {1, true, 1.0f / 250.0f, {1.0f, 0.5f, 0.0f}},
        {0, true, 0.0f, {1.0f, 0.5f, 0.0f}},
        {1, false, 1.0f / 250.0f, {0.0f, 0.0f, 0.0f}},
        {0, false, 0.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        e3d::RealLighting lighting;
        lighting.fogActivity = c.on;
        lighting.saturatedFogDist = 250.0f;
        lighting.fogColor = c.coloured ? &orange : nullptr;
        const IBRFog fog = fogOf(lighting);
        EXPECT_EQ(fog.factor, c.factor) << int(c.on) << c.coloured;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fog.colour[i], c.colour[i]) << int(c.on) << c.coloured << i;
    }
}

// Moves the test clock on by a step whenever the given thread waits on it, for its lifetime.
class ClockMover {
public:
    ClockMover(uint32_t thread, uint64_t step)
        : m_mover([this, thread, step] {
              while (!m_done.load()) {
                  if (plat::TestClock::isInTimedWait(thread)) {
                      plat::TestClock::advance(step);
                      ++m_moves;
                  }
                  std::this_thread::yield();
              }
          })
    {
    }
    ~ClockMover()
    {
        m_done = true;
        m_mover.join();
    }
    int moves() const { return m_moves.load(); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<int> m_moves{0};
    std::thread m_mover;
};

class TovekViewIBR : public gauges_test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        view = make<TovekView>("TovekView", 80, 60);
    }
    void TearDown() override
    {
        view = nullptr;
        WidgetTest::TearDown();
    }
    // One ball of radius 1 at the origin, seen from 5 units away and rendered once from the
    // geometry, so that the view state stands still when image-based rendering starts.
    void showBall()
    {
        universe = newUniverse();
        e3d::createNamedObject(universe, "BALL", e3d::scenes::sphereShape(*universe));
        inject(view, "model", universeToken(universe));
        view->getViewState().setObserverPosition({5, 0, 0});
        refresh();
    }
    void refresh()
    {
        view->refresh();
        view->waitForPresentation();
    }
    // A refresh that finds the view changed while image-based rendering is on pauses a few
    // milliseconds of the test clock.
    void refreshChanged()
    {
        ClockMover mover(plat::currentThreadId(), 5);
        refresh();
    }
    const IBRSession& session() { return *view->ibrSession(); }
    int passes() { return session().ibrSnapShotCmd->passCount(); }
    // Waits for two more snapshot passes: the second began after the call.
    bool twoMorePasses()
    {
        const int from = passes();
        return eventually([&] { return passes() >= from + 2; });
    }
    bool frameRendered()
    {
        return eventually([&] { return session().ibrRenderCmd->frameCount() == 1; });
    }
    plat::Pixel shown(int32_t x, int32_t y) { return at(Ref<FrameProcessor>(view.get()), x, y); }
    bool centreIsBlack() { return shown(40, 30) == plat::rgbPixel(0, 0, 0); }

    Ref<TovekView> view;
    e3d::Universe* universe = nullptr;
};

TEST_F(TovekViewIBR, SwitchedOnAndOffRepeatedly)
{
    view->toggleIBR();
    EXPECT_EQ(view->ibrSession(), nullptr) << "no object shown: stays off";
    EXPECT_TRUE(view->framesText().isEmpty());
    showBall();
    inject(view, "setRMd", makeObj<TextTk>(Str("Wireframe")));
    for (int round = 0; round < 12; ++round) {
        view->toggleIBR();
        ASSERT_NE(view->ibrSession(), nullptr);
        EXPECT_EQ(view->getViewState().renderingMode, e3d::kSolidMode) << "wireframe gives way to Solid";
        if (round % 2 == 0) {   // every other round both tasks are surely under way
            ASSERT_TRUE(eventually([&] { return passes() >= 1; }));
        }
        view->toggleIBR();
        ASSERT_EQ(view->ibrSession(), nullptr);
        const int frames = view->frameCount();
        refresh();
        EXPECT_EQ(view->frameCount(), frames + 1) << "switched off, the next refresh renders from the geometry";
    }
    EXPECT_FALSE(centreIsBlack()) << "the ball, rendered from the geometry";
}

TEST_F(TovekViewIBR, FramesTextCountsTheFrameStartedBeforeTheMark)
{
    showBall();
    {
        // The frame's workers need the universe's lock for the ball's shape: while the test holds
        // it the frame cannot end.
        CriticalSectionLock hold(universe->lock());
        view->toggleIBR();
        view->markFrames();
        EXPECT_STREQ(view->framesText().c_str(), "\nrendered frames : 0");
    }
    EXPECT_TRUE(eventually([&] { return endsWith(view->framesText(), " : 1"); })) << view->framesText().c_str();
    view->markFrames();
    EXPECT_STREQ(view->framesText().c_str(), "\nrendered frames : 0");
    view->toggleIBR();
    EXPECT_TRUE(view->framesText().isEmpty());
}

TEST_F(TovekViewIBR, SwitchingOffDuringAFrameReturnsAfterIt)
{
    showBall();
    std::atomic<bool> returned{false};
    std::thread switcher;
    {
        CriticalSectionLock hold(universe->lock());
        view->toggleIBR();
        ASSERT_TRUE(eventually([&] { return passes() >= 1; }));
        switcher = std::thread([&] {
            view->toggleIBR();
            returned = true;
        });
        // The frame cannot end while the lock is held, so neither may the switch.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < until && !returned.load())
            std::this_thread::yield();
        EXPECT_FALSE(returned.load()) << "switched off before the frame in progress ended";
    }
    switcher.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(view->ibrSession(), nullptr);
}

TEST_F(TovekViewIBR, TheSnapshotFollowsTheObserver)
{
    showBall();
    view->toggleIBR();
    ASSERT_TRUE(frameRendered());
    ASSERT_TRUE(twoMorePasses());
    refresh();
    EXPECT_FALSE(centreIsBlack()) << "the ball, drawn from the cache";
    // Stepped far aside, looking the same way: the ball leaves the picture. The refresh hands the
    // new state to the tasks; the cache keeps its one frame.
    view->getViewState().setObserverPosition({5, 0, 50});
    refreshChanged();
    ASSERT_TRUE(twoMorePasses());
    refresh();
    EXPECT_TRUE(centreIsBlack()) << "the next pass drew from the new observer position";
    EXPECT_EQ(session().ibrRenderCmd->frameCount(), 1);
    view->getViewState().setObserverPosition({5, 0, 0});
    refreshChanged();
    ASSERT_TRUE(twoMorePasses());
    refresh();
    EXPECT_FALSE(centreIsBlack()) << "back in front of the ball";
    view->toggleIBR();
}

TEST_F(TovekViewIBR, ABackPictureHeldElsewhereSkipsPassesAndPresentsNothing)
{
    showBall();   // the loop's one-second waits run on the fixture's test clock
    view->toggleIBR();
    ASSERT_TRUE(eventually([&] { return passes() >= 1; }));
    ASSERT_NE(view->lockBackBuffer(), nullptr);   // waits for the pass in progress to hand over
    const int frames = view->frameCount();
    const uint32_t loop = session().ibrSnapShotCmd->threadId();
    for (int held = 0; held < 3; ++held) {
        const int from = passes();
        ASSERT_TRUE(eventually([&] { return plat::TestClock::isInTimedWait(loop); }));
        plat::TestClock::advance(1000);
        ASSERT_TRUE(eventually([&] { return passes() > from; })) << "the loop goes on after its wait";
        EXPECT_EQ(view->frameCount(), frames) << "nothing handed over while the picture is held";
    }
    view->swapBuffers();
    EXPECT_TRUE(eventually([&] { return view->frameCount() > frames + 2; })) << "the loop hands pictures over again";
    view->toggleIBR();
}

TEST_F(TovekViewIBR, AWriterThatWaitedForTheBackPictureTakesTheNewOne)
{
    ASSERT_NE(view->lockBackBuffer(), nullptr);
    std::atomic<uint32_t> writerId{0};
    std::atomic<Picture24*> second{nullptr};
    std::thread writer([&] {
        writerId = plat::currentThreadId();
        second = view->lockBackBuffer();
    });
    ASSERT_TRUE(eventually([&] { return writerId.load() && plat::TestClock::isInTimedWait(writerId.load()); }));
    view->swapBuffers();   // meanwhile the picture it waits for became the front one
    writer.join();
    ASSERT_NE(second.load(), nullptr);
    view->swapBuffers();   // the second writer's hand-over (a slot's lock has no owning thread)
    ClockMover mover(plat::currentThreadId(), 1000);
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(view->lockBackBuffer(), nullptr) << "both slots are free again";
        view->swapBuffers();
    }
    EXPECT_EQ(mover.moves(), 0) << "no lock waited";
}

TEST_F(TovekViewIBR, DestroyedWhileBothTasksRun)
{
    showBall();
    view->toggleIBR();
    ASSERT_TRUE(eventually([&] { return passes() >= 1; }));
    view = nullptr;
    m_network.reset();   // the view goes: its snapshot loop, then its frame, end first
    SUCCEED();
}

// --- full screen ---------------------------------------------------------------------------------

class TovekViewFullScreen : public gauges_test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        plat::CreateParams params;
        params.style = plat::ws::popup | plat::ws::visible;
        params.rect = {20, 30, 420, 330};
        ASSERT_TRUE(mainWindow.create(params));
        application.setMainWindow(&mainWindow);
    }
    void TearDown() override
    {
        application.setMainWindow(nullptr);
        WidgetTest::TearDown();
    }
    static plat::Rect fullScreenRect()
    {
        CDirectDraw* directDraw = acquireDirectDraw();
        const plat::Rect rect = directDraw ? directDraw->getFullScreenRect() : plat::Rect{};
        releaseDirectDraw();
        return rect;
    }

    plat::Application application;
    plat::WindowObject mainWindow;
};

TEST_F(TovekViewFullScreen, ModeOfTheClientSizeStatusOnTheOverlay)
{
    struct Case {
        int32_t width, height;
        plat::Rect mode;
    } cases[] = {{800, 500, {0, 0, 800, 600}}, {799, 599, {0, 0, 640, 480}}, {80, 60, {0, 0, 640, 480}}};
    for (const Case& c : cases) {
        Ref<TovekView> view = make<TovekView>("TovekView", c.width, c.height);
        Ref<TokenProbe> status = keep(makeObj<TokenProbe>("TextSeqToken"));
        connect(view, "statusMsg", status, "data");
        const size_t sent = status->count();
        EXPECT_FALSE(view->isFullScreen());
        view->setFullScreen(true);
        EXPECT_TRUE(view->isFullScreen()) << c.width << " x " << c.height;
        EXPECT_EQ(fullScreenRect(), c.mode) << c.width << " x " << c.height;
        view->showStatus(Str("busy"));
        EXPECT_STREQ(view->overlayText().c_str(), "busy") << "the status lies over the picture";
        EXPECT_EQ(status->count(), sent) << "nothing on statusMsg in full screen";
        view->setFullScreen(false);
        EXPECT_FALSE(view->isFullScreen());
        EXPECT_TRUE(view->overlayText().isEmpty()) << "switching back clears the overlay";
        EXPECT_TRUE(fullScreenRect().isEmpty());
        view->showStatus(Str("back"));
        EXPECT_GT(status->count(), sent) << "the status goes out again";
    }
}

TEST_F(TovekViewFullScreen, NothingChangesWhileTheDrawingObjectIsHeld)
{
    Ref<TovekView> view = make<TovekView>("TovekView", 80, 60);
    ASSERT_TRUE(acquireDirectDraw());
    std::atomic<bool> done{false};
    std::thread switcher([&] {
        view->setFullScreen(true);
        done = true;
    });
    // The switch waits for the shared object for a second of the test clock, then gives up.
    while (!done.load()) {
        if (plat::TestClock::timedWaitCount() > 0)
            plat::TestClock::advance(1000);
        std::this_thread::yield();
    }
    switcher.join();
    releaseDirectDraw();
    EXPECT_FALSE(view->isFullScreen());
    view->showStatus(Str("windowed"));
    EXPECT_TRUE(view->overlayText().isEmpty()) << "the view stayed windowed";
}

} // namespace
