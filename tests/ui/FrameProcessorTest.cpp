// The self-painted widget base in a headless host: the pane over the host's client area, its
// resizing, its mouse and paint messages turned into processor calls through synthetic input,
// and exceptions of those calls logged instead of unwinding through the message dispatch.
#include "ui/FrameProcessor.h"

#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "platform/gui/SystemColors.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/UiWindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vn::testing {
namespace {

class RecordingFrame : public FrameProcessor {
    VN_OBJ(RecordingFrame)
    RecordingFrame() = default;
    void redraw() override
    {
        events.push_back("redraw");
        if (failOnRedraw)
            throwUndefined("redraw");
    }
    void onMouseDown(MousePoint point) override
    {
        events.push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y));
        if (failOnDown)
            throw ConcreteUndefinedExcep("mouse");
        if (onDown)
            onDown();
    }
    void onMouseUp(MousePoint point) override { events.push_back("up " + std::to_string(point.x) + "," + std::to_string(point.y)); }
    void onMouseMove(MousePoint) override { ++moves; }
    void onPaneResized(const plat::Rect& client) override { resized.push_back(client); }
    std::vector<std::string> events;
    std::vector<plat::Rect> resized;
    int moves = 0;
    bool failOnDown = false;
    bool failOnRedraw = false;
    std::function<void()> onDown;
};

class FrameProcessorTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        host = plat::testing::makeWindow(nullptr, plat::ws::child | plat::ws::visible | plat::ws::border,
                                         {20, 20, 122, 72}, parent);
        frame = makeObj<RecordingFrame>();
    }
    void TearDown() override
    {
        frame.release();
        UiWindowTest::TearDown();
    }
    plat::Rect placement(plat::WindowHandle window)
    {
        plat::Rect rect;
        plat::windowPlacement(window, rect);
        return rect;
    }

    plat::WindowHandle host;
    Ref<RecordingFrame> frame;
};

TEST_F(FrameProcessorTest, PaneCoversTheHostAndFollowsItsSize)
{
    frame->onResize();   // before the window: nothing
    EXPECT_TRUE(frame->resized.empty());
    EXPECT_FALSE(frame->getPane());
    frame->createWindow(host, nullptr);
    plat::WindowHandle pane = frame->getPane();
    ASSERT_TRUE(plat::isWindow(pane));
    EXPECT_TRUE(frame->isWidget());
    EXPECT_EQ(plat::parentOf(pane), host);
    EXPECT_EQ(plat::windowStyle(pane), 0x56000000u);
    EXPECT_EQ(plat::windowId(pane), 0);
    EXPECT_EQ(placement(pane), (plat::Rect{0, 0, 100, 50}));
    ASSERT_EQ(frame->resized.size(), 1u);
    EXPECT_EQ(frame->resized[0], (plat::Rect{0, 0, 100, 50}));

    plat::moveWindow(host, {20, 20, 82, 52});
    frame->onResize();
    EXPECT_EQ(placement(pane), (plat::Rect{0, 0, 60, 30}));
    ASSERT_EQ(frame->resized.size(), 2u);
    EXPECT_EQ(frame->resized[1], (plat::Rect{0, 0, 60, 30}));
}

TEST_F(FrameProcessorTest, PaintAndMouseReachTheProcessor)
{
    frame->createWindow(host, nullptr);
    pump();
    EXPECT_NE(std::find(frame->events.begin(), frame->events.end(), "redraw"), frame->events.end());
    frame->events.clear();
    plat::invalidateRect(frame->getPane(), nullptr);
    pump();
    EXPECT_EQ(frame->events, (std::vector<std::string>{"redraw"}));

    frame->events.clear();
    nextClick();
    plat::clickAt(frame->getPane(), {7, 9});
    plat::clickAt(frame->getPane(), {7, 9});   // the second press arrives as a double click
    pump();
    EXPECT_EQ(frame->events, (std::vector<std::string>{"down 7,9", "up 7,9", "down 7,9", "up 7,9"}));
    EXPECT_GE(frame->moves, 1);
}

TEST_F(FrameProcessorTest, ExceptionsOfHandlersAreLoggedNotPropagated)
{
    FatalLogCapture log;
    frame->createWindow(host, nullptr);
    pump();
    frame->failOnDown = true;
    frame->failOnRedraw = true;
    frame->events.clear();
    nextClick();
    plat::clickAt(frame->getPane(), {3, 4});
    plat::invalidateRect(frame->getPane(), nullptr);
    pump();
    // The failing press did not stop the release nor the paint.
    EXPECT_EQ(frame->events, (std::vector<std::string>{"down 3,4", "up 3,4", "redraw"}));
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(ConcreteUndefinedExcep("mouse").description()));
    EXPECT_EQ(lines[1], std::string(ConcreteUndefinedExcep("redraw").description()));
    EXPECT_TRUE(plat::isWindow(frame->getPane()));
}

TEST_F(FrameProcessorTest, EraseBackgroundFollowsDesignMode)
{
    frame->createWindow(host, nullptr);
    pump();
    Vandrel* manager = getVandrel();
    manager->setDesignMode(true);
    frame->eraseBackground();
    plat::ColorRef face = plat::systemColor(plat::SystemColor::ButtonFace);
    EXPECT_EQ(screenPixel(frame->getPane(), {30, 20}), plat::rgbPixel(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF));
    manager->setDesignMode(false);
    frame->eraseBackground();
    plat::ColorRef window = plat::systemColor(plat::SystemColor::Window);
    EXPECT_EQ(screenPixel(frame->getPane(), {30, 20}),
              plat::rgbPixel(window & 0xFF, (window >> 8) & 0xFF, (window >> 16) & 0xFF));
}

TEST_F(FrameProcessorTest, ProcessorDestroyedByItsOwnMouseCall)
{
    frame->createWindow(host, nullptr);
    pump();
    plat::WindowHandle pane = frame->getPane();
    frame->onDown = [this] { frame.release(); };
    nextClick();
    plat::clickAt(pane, {5, 5});
    pump();
    EXPECT_FALSE(frame);
    EXPECT_FALSE(plat::isWindow(pane));
}

TEST_F(FrameProcessorTest, DestroyingTheProcessorDestroysThePane)
{
    frame->createWindow(host, nullptr);
    plat::WindowHandle pane = frame->getPane();
    frame.release();
    EXPECT_FALSE(plat::isWindow(pane));
}

} // namespace
} // namespace vn::testing
