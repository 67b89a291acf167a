// Controls that follow the mouse while its button is held, when another window takes the mouse
// meanwhile (a box that opened): the press ends then, as a release would end it but without its
// action, so that moves with no button held afterwards drag, scroll and select nothing.
#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/gui/controls/ControlSupport.h"

#include <string>
#include <vector>

namespace plat::testing {
namespace {

class CaptureLossTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        box = makeWindow(nullptr, ws::popup | ws::visible, {500, 500, 600, 560});
    }
    // The box takes the mouse, is answered (the mouse released over it), and the pointer moves
    // over `control` with no button held.
    void boxTakesTheMouse(WindowHandle control, std::initializer_list<Point> movesOver)
    {
        setCapture(box);
        pump();
        EXPECT_NE(captureWindow(), control);
        releaseCapture();
        mouseButtonAt(box, {5, 5}, MouseButton::Left, Press::Up);
        pump();
        for (Point at : movesOver)
            moveMouseTo(control, at);
        pump();
    }
    // The sb:: codes the parent received, in order.
    std::vector<int32_t> scrollCodes()
    {
        std::vector<int32_t> codes;
        for (auto& e : log.entries())
            if (e.window == parent && (e.message == wm::verticalScroll || e.message == wm::horizontalScroll))
                codes.push_back(lowWord(e.wParam));
        log.clear();
        return codes;
    }

    WindowHandle box;
};

TEST_F(CaptureLossTest, AScrollBarsThumbDragEndsWhereItWas)
{
    WindowHandle bar = makeControl("SCROLLBAR", sbs::vertical, {0, 0, 16, 200});
    ScrollInfo info{0, 99, 10, 0, 0};
    sendMessage(bar, sbm::setScrollInfo, 1, LParam(&info));
    ScrollBarModel model;
    model.info = info;
    const Rect thumb = model.thumbRect({0, 0, 16, 200}, true);
    const int32_t y = (thumb.top + thumb.bottom) / 2;
    pump();
    log.clear();
    mouseButtonAt(bar, {8, y}, MouseButton::Left, Press::Down);
    pump();
    moveMouseTo(bar, {8, y + 20});
    pump();
    boxTakesTheMouse(bar, {{8, y + 60}, {8, y + 100}});
    EXPECT_EQ(scrollCodes(), (std::vector<int32_t>{sb::thumbTrack, sb::thumbPosition, sb::endScroll}));
    // A press on an arrow, and a release that comes after the box: one request each, no more.
    clickAt(bar, {8, 196});
    pump();
    EXPECT_EQ(scrollCodes(), (std::vector<int32_t>{sb::lineDown, sb::endScroll}));
}

TEST_F(CaptureLossTest, AListsThumbDragScrollsNoMore)
{
    WindowHandle list = makeControl("LISTBOX", ws::verticalScroll | lbs::noIntegralHeight, {0, 0, 150, 100});
    for (int i = 0; i < 30; ++i)
        sendMessage(list, lb::addString, 0, LParam(("item " + std::to_string(i)).c_str()));
    pump();
    const Rect bar = FrameScrollBars::verticalRect(list);
    const Point grip{bar.left + 8, bar.top + 16 + 3};
    mouseButtonAt(list, grip, MouseButton::Left, Press::Down);
    pump();
    moveMouseTo(list, {grip.x, grip.y + 10});
    pump();
    const LResult top = sendMessage(list, lb::getTopIndex);
    EXPECT_GT(top, 0);
    boxTakesTheMouse(list, {{grip.x, grip.y + 30}, {grip.x, grip.y + 60}, {40, 50}});
    EXPECT_EQ(sendMessage(list, lb::getTopIndex), top);
    EXPECT_EQ(sendMessage(list, lb::getCurrentSelection), lb::error) << "a move selected";
}

TEST_F(CaptureLossTest, AnEditSelectionEndsWhereItWas)
{
    WindowHandle edit = makeControl("EDIT", es::multiLine, {0, 0, 200, 100}, "alpha beta gamma");
    mouseButtonAt(edit, {2, 2}, MouseButton::Left, Press::Down);
    pump();
    const auto pressed = selection(edit);
    boxTakesTheMouse(edit, {{100, 5}, {190, 5}});
    EXPECT_EQ(selection(edit), pressed) << "a move with no button held selected";
}

TEST_F(CaptureLossTest, AHeldButtonIsReleasedUnclicked)
{
    WindowHandle button = makeControl("BUTTON", bs::pushButton, {0, 0, 80, 30}, "Go");
    mouseButtonAt(button, {10, 10}, MouseButton::Left, Press::Down);
    pump();
    EXPECT_TRUE(sendMessage(button, bm::getState) & bm::pushedState);
    log.clear();
    boxTakesTheMouse(button, {{20, 10}, {30, 12}});
    EXPECT_FALSE(sendMessage(button, bm::getState) & bm::pushedState) << "drawn pushed";
    // The release, when it comes over the button after the box, clicks nothing.
    mouseButtonAt(button, {30, 12}, MouseButton::Left, Press::Up);
    pump();
    EXPECT_EQ(count(button, bn::clicked), 0u);
}

} // namespace
} // namespace plat::testing
