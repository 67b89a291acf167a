#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/gui/controls/ControlSupport.h"

namespace plat::testing {
namespace {

using ScrollBarTest = ControlTest;

TEST_F(ScrollBarTest, SendsRequestsToItsParent)
{
    WindowHandle bar = makeControl("SCROLLBAR", sbs::vertical, {0, 0, 16, 200}, {}, 9);
    ScrollInfo info{0, 99, 10, 50, 0};
    sendMessage(bar, sbm::setScrollInfo, 1, LParam(&info));
    EXPECT_EQ(sendMessage(bar, sbm::getPosition), 50);
    EXPECT_EQ(sendMessage(bar, sbm::setPosition, 500, 0), 50);
    EXPECT_EQ(sendMessage(bar, sbm::getPosition), 90); // maximum - page + 1
    sendMessage(bar, sbm::setPosition, 50, 1);
    pump();
    log.clear();

    auto requests = [&] {
        std::vector<int32_t> codes;
        for (auto& e : log.entries())
            if (e.window == parent && e.message == wm::verticalScroll) {
                EXPECT_EQ(handleFromParam(uintptr_t(e.lParam)), bar);
                codes.push_back(lowWord(e.wParam));
            }
        log.clear();
        return codes;
    };
    clickAt(bar, {8, 4});
    clickAt(bar, {8, 196});
    pump();
    EXPECT_EQ(requests(), (std::vector<int32_t>{sb::lineUp, sb::endScroll, sb::lineDown, sb::endScroll}));
    TestClock::advance(1000);
    clickAt(bar, {8, 20});
    pump();
    EXPECT_EQ(requests(), (std::vector<int32_t>{sb::pageUp, sb::endScroll}));

    // Drag the thumb to the bottom: the track positions grow to the largest position.
    ScrollBarModel model;
    model.info = info;
    Rect thumb = model.thumbRect({0, 0, 16, 200}, true);
    ASSERT_FALSE(thumb.isEmpty());
    int32_t y = (thumb.top + thumb.bottom) / 2;
    mouseButtonAt(bar, {8, y}, MouseButton::Left, Press::Down);
    pump(); // the capture must stand before the mouse leaves the bar
    moveMouseTo(bar, {8, y + 400});
    mouseButtonAt(bar, {8, y + 400}, MouseButton::Left, Press::Up);
    pump();
    std::vector<int32_t> codes;
    int32_t lastPosition = -1;
    for (auto& e : log.entries())
        if (e.message == wm::verticalScroll) {
            codes.push_back(lowWord(e.wParam));
            if (lowWord(e.wParam) == sb::thumbPosition)
                lastPosition = highWord(e.wParam);
        }
    EXPECT_EQ(codes, (std::vector<int32_t>{sb::thumbTrack, sb::thumbPosition, sb::endScroll}));
    EXPECT_EQ(lastPosition, 90);
}

} // namespace
} // namespace plat::testing
