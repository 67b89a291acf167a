// The hover-help window: a box in the tooltip look below the pointer, inside the screen and
// above the page, that never takes the activation and that hit testing passes through.
#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/gui/Display.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/controls/HoverHelpWindow.h"

namespace plat::testing {
namespace {

using HoverHelpWindowTest = ControlTest;

TEST(HoverHelpWindowPlace, BelowThePointerAndInsideTheScreen)
{
    const Size screen{1024, 768};
    const Size box{100, 20};
    struct Case {
        Point pointer;
        Rect place;
    };
    for (const Case& c : {
             Case{{200, 300}, {200, 320, 300, 340}},   // below the pointer, left-aligned
             Case{{1000, 300}, {924, 320, 1024, 340}}, // moved left to the screen's edge
             Case{{200, 760}, {200, 740, 300, 760}},   // no room below: above the pointer
             Case{{-30, 0}, {0, 20, 100, 40}},         // never off the left edge
         })
        EXPECT_EQ(HoverHelpWindow::placeFor(box, c.pointer, screen), c.place) << c.pointer.x << "," << c.pointer.y;
}

TEST_F(HoverHelpWindowTest, ShowsTheTextAboveThePageAndLetsThePointerThrough)
{
    HoverHelpWindow help;
    setActiveWindow(parent);
    ASSERT_TRUE(help.show("A hint", {100, 100}, parent));
    pump();
    const WindowHandle box = help.handle();
    ASSERT_TRUE(help.isShown());
    EXPECT_EQ(windowText(box), "A hint");
    EXPECT_EQ(ownerOf(box), parent);
    Rect rect;
    windowRect(box, rect);
    EXPECT_EQ(rect, HoverHelpWindow::placeFor({rect.width(), rect.height()}, {100, 100}, displayScreenSize()));
    EXPECT_EQ(topLevelWindows().front(), box);
    // The page keeps the activation and the pointer's input.
    EXPECT_EQ(activeWindow(), parent);
    EXPECT_EQ(windowFromPoint({rect.left + 2, rect.top + 2}), parent);
    setActiveWindow(box);
    EXPECT_EQ(activeWindow(), parent);
    // The tooltip look: a frame, the info background, text in the info colour.
    EXPECT_EQ(windowPixel(box, {0, 0}), colorToPixel(systemColor(SystemColor::WindowFrame)));
    EXPECT_EQ(windowPixel(box, {1, 1}), colorToPixel(systemColor(SystemColor::InfoBackground)));
    int ink = 0;
    for (int32_t y = 1; y < rect.height() - 1; ++y)
        for (int32_t x = 1; x < rect.width() - 1; ++x)
            ink += windowPixel(box, {x, y}) == colorToPixel(systemColor(SystemColor::InfoText));
    EXPECT_GT(ink, 10);

    // Another text: the same window, sized to it.
    ASSERT_TRUE(help.show("A much longer hint than the first", {100, 100}, parent));
    EXPECT_EQ(help.handle(), box);
    Rect wider;
    windowRect(box, wider);
    EXPECT_GT(wider.width(), rect.width());
    help.hide();
    EXPECT_FALSE(help.isShown());
    EXPECT_EQ(activeWindow(), parent);

    // The window goes with its owner.
    ASSERT_TRUE(help.show("A hint", {100, 100}, parent));
    destroyWindow(parent);
    EXPECT_FALSE(help.handle());
    EXPECT_FALSE(help.isShown());
}

} // namespace
} // namespace plat::testing
