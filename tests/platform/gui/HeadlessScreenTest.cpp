// The headless screen is as large as what is shown on it: the usual 1024 x 768, grown to hold
// every visible top-level window (up to the largest work surface), back again once they go.
#include "WindowTestSupport.h"

#include "platform/gui/DirectDraw.h"

namespace plat::testing {
namespace {

using HeadlessScreenTest = GuiTest;

TEST_F(HeadlessScreenTest, GrowsWithTheWindowsShownOnIt)
{
    ASSERT_EQ(display().name(), "headless");
    ASSERT_EQ(displayScreenSize(), (Size{1024, 768}));
    WindowHandle large = makeWindow(nullptr, ws::popup | ws::visible, {36, 54, 36 + 1200, 54 + 900});
    EXPECT_EQ(displayScreenSize(), (Size{1236, 954}));
    WindowHandle wide = makeWindow(nullptr, ws::popup, {0, 0, 2000, 10});
    EXPECT_EQ(displayScreenSize(), (Size{1236, 954})) << "a hidden window takes no room";
    showWindow(wide, sw::show);
    EXPECT_EQ(displayScreenSize(), (Size{2000, 954}));
    moveWindow(wide, {0, 0, 9000, 10});
    EXPECT_EQ(displayScreenSize(), (Size{DirectDraw::maxSurfaceSide, 954})) << "no larger than a work surface";
    destroyWindow(wide);
    EXPECT_EQ(displayScreenSize(), (Size{1236, 954}));
    showWindow(large, sw::hide);
    EXPECT_EQ(displayScreenSize(), (Size{1024, 768}));
    destroyWindow(large);
    EXPECT_EQ(displayScreenSize(), (Size{1024, 768}));
}

} // namespace
} // namespace plat::testing
