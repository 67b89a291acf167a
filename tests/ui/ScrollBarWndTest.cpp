#include "UiWindowTestSupport.h"

#include "core/ColorMath.h"
#include "ui/ScrollBarWnd.h"

#include <functional>
#include <string>
#include <vector>

namespace vn::testing {
namespace {

class RecordingScrollController : public IScrollBarController {
    VN_OBJ(RecordingScrollController)
    void trackingChanged(bool tracking) override { events.push_back(tracking ? "track" : "untrack"); }
    void positionChanged(float position) override
    {
        events.push_back("pos");
        positions.push_back(position);
        if (onPosition)
            onPosition();
    }
    std::vector<std::string> events;
    std::vector<float> positions;
    std::function<void()> onPosition;   // what the network does with a position (opens a box)
};

// The standard slider geometry, with its drawing counted.
class CountingSliderStyle : public StdSliderStyleTk {
    VN_OBJ(CountingSliderStyle)
    CountingSliderStyle() : StdSliderStyleTk(Ref<IBorderStyle>(), 20) {}
    void draw(const plat::Rect& rect, Ref<IWidgetLook>, Ref<IWidgetLook>, float position, bool horizontal,
              plat::DeviceContext& dc) override
    {
        ++draws;
        lastRect = rect;
        lastPosition = position;
        lastHorizontal = horizontal;
        dc.fillSolidRect(rect, plat::rgb(1, 2, 3));
    }
    int draws = 0;
    plat::Rect lastRect;
    float lastPosition = -1;
    bool lastHorizontal = false;
};

class ScrollBarWndTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        controller = makeObj<RecordingScrollController>();
        style = makeObj<CountingSliderStyle>();
    }
    void TearDown() override
    {
        bars.clear();
        UiWindowTest::TearDown();
    }
    ScrollBar& makeBar(plat::Rect rect, bool horizontal)
    {
        bars.push_back(std::make_unique<ScrollBar>(parent, rect, Ref<IScrollBarController>(controller.get()), horizontal));
        bars.back()->setStyle(Ref<ISliderStyle>(style.get()));
        return *bars.back();
    }
    void drag(ScrollBar& bar, plat::Point from, plat::Point to)
    {
        nextClick();
        plat::mouseButtonAt(bar.handle(), from, plat::MouseButton::Left, plat::Press::Down);
        pump();
        plat::moveMouseTo(bar.handle(), to);
        pump();
        plat::mouseButtonAt(bar.handle(), to, plat::MouseButton::Left, plat::Press::Up);
        pump();
    }
    void doubleClick(ScrollBar& bar, plat::Point at)
    {
        nextClick();
        plat::clickAt(bar.handle(), at);
        plat::clickAt(bar.handle(), at);
        pump();
    }

    Ref<RecordingScrollController> controller;
    Ref<CountingSliderStyle> style;
    std::vector<std::unique_ptr<ScrollBar>> bars;
};

TEST_F(ScrollBarWndTest, PositionsAreClampedAndReportedOnChangeOnly)
{
    ScrollBar& bar = makeBar({10, 10, 130, 30}, true);
    struct Case {
        double given;
        double stored;
        bool reported;
    };
    const Case cases[] = {{1.5, 1.0, true}, {1.0, 1.0, false}, {0.25, 0.25, true}, {-3, 0.0, true}, {0.0, 0.0, false}};
    for (const auto& c : cases) {
        controller->positions.clear();
        bar.upToDate = true;
        bar.setPos(c.given);
        EXPECT_DOUBLE_EQ(bar.getPos(), c.stored) << c.given;
        EXPECT_EQ(controller->positions.size(), c.reported ? 1u : 0u) << c.given;
        EXPECT_EQ(bar.upToDate, !c.reported) << c.given;
        if (c.reported) {
            EXPECT_FLOAT_EQ(controller->positions[0], float(c.stored));
        }
    }
}

TEST_F(ScrollBarWndTest, DraggingAVerticalKnobUpRaisesThePosition)
{
    ScrollBar& bar = makeBar({10, 10, 30, 130}, false);   // track 100
    bar.setPos(0.25);                                     // knob rows 75 .. 94
    controller->events.clear();
    controller->positions.clear();
    drag(bar, {10, 85}, {10, 35});
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.75);
    ASSERT_FALSE(controller->events.empty());
    EXPECT_EQ(controller->events.front(), "track");
    EXPECT_EQ(controller->events.back(), "untrack");
    EXPECT_FLOAT_EQ(controller->positions.back(), 0.75f);
    EXPECT_FALSE(bar.isTracking());
    EXPECT_FALSE(plat::captureWindow());
}

TEST_F(ScrollBarWndTest, DraggingAHorizontalKnobFollowsTheMouseWithinTheRange)
{
    ScrollBar& bar = makeBar({10, 10, 130, 30}, true);   // track 100, knob columns 0 .. 19
    drag(bar, {10, 10}, {60, 10});
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.5);
    drag(bar, {60, 10}, {400, 12});   // far outside the window: the capture keeps the drag
    EXPECT_DOUBLE_EQ(bar.getPos(), 1.0);
    drag(bar, {110, 10}, {-300, 10});
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.0);
    std::vector<std::string> tracking;
    for (auto& e : controller->events)
        if (e != "pos")
            tracking.push_back(e);
    EXPECT_EQ(tracking, (std::vector<std::string>{"track", "untrack", "track", "untrack", "track", "untrack"}));
}

// A box that a drag's position opens takes the mouse: the drag ends then, so that moves with no
// button held afterwards leave the knob where it is; the next drag is a whole one.
TEST_F(ScrollBarWndTest, AWindowTakingTheMouseDuringADragEndsIt)
{
    ScrollBar& bar = makeBar({10, 10, 130, 30}, true);   // track 100, knob columns 0 .. 19
    plat::WindowHandle box = plat::testing::makeWindow(nullptr, plat::ws::popup | plat::ws::visible, {400, 400, 500, 450});
    controller->onPosition = [&] {
        if (plat::captureWindow() != box)
            plat::setCapture(box);
    };
    nextClick();
    plat::mouseButtonAt(bar.handle(), {10, 10}, plat::MouseButton::Left, plat::Press::Down);
    pump();
    plat::moveMouseTo(bar.handle(), {20, 10});
    pump();
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.1);
    EXPECT_EQ(controller->events, (std::vector<std::string>{"track", "pos", "untrack"}));
    EXPECT_FALSE(bar.isTracking());
    // The box answered, the pointer moves over the bar with no button held.
    plat::releaseCapture();
    plat::mouseButtonAt(box, {5, 5}, plat::MouseButton::Left, plat::Press::Up);
    for (int x : {30, 60, 90})
        plat::moveMouseTo(bar.handle(), {x, 10});
    pump();
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.1);
    EXPECT_EQ(controller->events.size(), 3u);

    // A whole drag afterwards: tracking begins and ends once, at its release.
    controller->onPosition = nullptr;
    controller->events.clear();
    drag(bar, {20, 10}, {70, 10});
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.6);
    EXPECT_EQ(controller->events, (std::vector<std::string>{"track", "pos", "untrack"}));

    // A window outliving its controller reports nothing.
    nextClick();
    plat::mouseButtonAt(bar.handle(), {70, 10}, plat::MouseButton::Left, plat::Press::Down);
    pump();
    ASSERT_TRUE(bar.isTracking());
    controller.destroySupplier();
    EXPECT_NO_THROW(plat::setCapture(box));
    EXPECT_FALSE(bar.isTracking());
    plat::releaseCapture();
    plat::destroyWindow(box);
}

TEST_F(ScrollBarWndTest, PressOutsideTheKnobDoesNothing)
{
    ScrollBar& bar = makeBar({10, 10, 130, 30}, true);
    drag(bar, {80, 10}, {20, 10});
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.0);
    EXPECT_TRUE(controller->events.empty());
}

TEST_F(ScrollBarWndTest, DoubleClickJumpsToThePoint)
{
    ScrollBar& horizontal = makeBar({10, 10, 130, 30}, true);     // knob centre 10 .. 110
    ScrollBar& vertical = makeBar({200, 10, 220, 130}, false);
    struct Case {
        ScrollBar* bar;
        plat::Point at;
        double expected;
    };
    const Case cases[] = {
        {&horizontal, {0, 10}, 0.0},   {&horizontal, {119, 10}, 1.0}, {&horizontal, {60, 10}, 0.5},
        {&horizontal, {35, 10}, 0.25}, {&vertical, {10, 0}, 1.0},     {&vertical, {10, 119}, 0.0},
        {&vertical, {10, 60}, 0.5},    {&vertical, {10, 35}, 0.75},
    };
    for (const auto& c : cases) {
        doubleClick(*c.bar, c.at);
        EXPECT_DOUBLE_EQ(c.bar->getPos(), c.expected) << c.at.x << "," << c.at.y;
    }
    // Every knob grab on the way was ended again.
    int balance = 0;
    for (auto& e : controller->events)
        balance += e == "track" ? 1 : e == "untrack" ? -1 : 0;
    EXPECT_EQ(balance, 0);
}

TEST_F(ScrollBarWndTest, ZeroLengthTrackAndZeroSizedWindowsKeepThePosition)
{
    ScrollBar& noTrack = makeBar({10, 10, 30, 30}, true);   // knob as wide as the bar
    noTrack.setPos(0.3);
    drag(noTrack, {10, 10}, {15, 10});
    EXPECT_DOUBLE_EQ(noTrack.getPos(), 0.3);
    doubleClick(noTrack, {3, 3});
    EXPECT_DOUBLE_EQ(noTrack.getPos(), 0.5);

    ScrollBar& empty = makeBar({300, 10, 300, 10}, false);
    empty.setPos(0.2);
    plat::sendMessage(empty.handle(), plat::wm::leftButtonDown, 0, plat::pointToLParam({0, 0}));
    plat::sendMessage(empty.handle(), plat::wm::mouseMove, 0, plat::pointToLParam({0, -50}));
    plat::sendMessage(empty.handle(), plat::wm::leftButtonDoubleClick, 0, plat::pointToLParam({0, 0}));
    plat::sendMessage(empty.handle(), plat::wm::leftButtonUp, 0, plat::pointToLParam({0, 0}));
    EXPECT_DOUBLE_EQ(empty.getPos(), 0.5);
    EXPECT_FALSE(empty.isTracking());
    empty.redraw();
}

TEST_F(ScrollBarWndTest, WithoutStyleTheMouseDoesNothing)
{
    bars.push_back(std::make_unique<ScrollBar>(parent, plat::Rect{10, 10, 130, 30},
                                               Ref<IScrollBarController>(controller.get()), true));
    ScrollBar& bar = *bars.back();
    drag(bar, {5, 5}, {50, 5});
    doubleClick(bar, {100, 5});
    EXPECT_DOUBLE_EQ(bar.getPos(), 0.0);
    EXPECT_TRUE(controller->events.empty());
}

TEST_F(ScrollBarWndTest, RedrawDrawsOncePerChangeAndOnlyWhenComplete)
{
    ScrollBar& bar = makeBar({10, 10, 130, 30}, true);
    bar.setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
    bar.redraw();
    EXPECT_EQ(style->draws, 0);   // no knob look: nothing, and the flag stays set
    EXPECT_TRUE(bar.upToDate);
    bar.setKnobLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
    bar.setPos(0.5);
    bar.redraw();
    bar.redraw();
    EXPECT_EQ(style->draws, 1);
    EXPECT_EQ(style->lastRect, (plat::Rect{0, 0, 120, 20}));
    EXPECT_FLOAT_EQ(style->lastPosition, 0.5f);
    EXPECT_TRUE(style->lastHorizontal);
    EXPECT_EQ(screenPixel(bar.handle(), {5, 5}), plat::rgbPixel(1, 2, 3));
    plat::invalidateRect(bar.handle(), nullptr, plat::Erase::No);
    pump();
    bar.redraw();
    EXPECT_EQ(style->draws, 2);
}

TEST_F(ScrollBarWndTest, StandardStyleDrawsARaisedKnobOnAMixedBar)
{
    bars.push_back(std::make_unique<ScrollBar>(parent, plat::Rect{10, 10, 130, 30},
                                               Ref<IScrollBarController>(controller.get()), true));
    ScrollBar& bar = *bars.back();
    bar.setStyle(Ref<ISliderStyle>(makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(), 20).get()));
    bar.setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
    bar.setKnobLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
    bar.setPos(0.5);   // knob columns 50 .. 69
    bar.redraw();
    plat::WindowHandle window = bar.handle();
    EXPECT_EQ(screenPixel(window, {50, 0}), pixelOf(kLight));
    EXPECT_EQ(screenPixel(window, {69, 19}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(window, {51, 1}), pixelOf(kHighlight));
    EXPECT_EQ(screenPixel(window, {68, 18}), pixelOf(kShadow));
    EXPECT_EQ(screenPixel(window, {60, 10}), pixelOf(kFace));
    Col24 mixed;
    mixCol24(&mixed, kFace, kHighlight, 0.5f);
    EXPECT_EQ(screenPixel(window, {10, 10}), pixelOf(mixed));
    EXPECT_EQ(screenPixel(window, {119, 19}), pixelOf(mixed));
    EXPECT_NE(pixelOf(mixed), pixelOf(kFace));

    // Sizes too small for a knob draw without harm, and nothing outside the window.
    plat::Pixel outside = screenPixel(parent, {205, 5});
    for (plat::Rect rect : {plat::Rect{200, 10, 200, 10}, plat::Rect{200, 10, 203, 11}, plat::Rect{200, 10, 201, 60}}) {
        ScrollBar tiny(parent, rect, Ref<IScrollBarController>(controller.get()), rect.height() > 10);
        tiny.setStyle(Ref<ISliderStyle>(makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(), 20).get()));
        tiny.setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
        tiny.setKnobLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
        tiny.setPos(1.0);
        tiny.redraw();
    }
    EXPECT_EQ(screenPixel(parent, {205, 5}), outside);
}

} // namespace
} // namespace vn::testing
