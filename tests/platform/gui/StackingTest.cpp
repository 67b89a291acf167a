// The stacking rules of top-level windows: a window lies above the window that owns it however
// the owner is raised, topmost windows above the others, and a window held disabled by a modal
// one hands activation on to it.
#include "WindowTestSupport.h"

#include <algorithm>

namespace plat::testing {
namespace {

class StackingTest : public GuiTest {
protected:
    // The window's place in the z-order, 0 at the top.
    static size_t levelOf(WindowHandle window)
    {
        auto order = topLevelWindows();
        return size_t(std::find(order.begin(), order.end(), window) - order.begin());
    }
};

TEST_F(StackingTest, OwnedWindowsStayAboveTheirOwnerWhenItIsRaised)
{
    WindowHandle owner = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle dialog = makeWindow(nullptr, ws::popup | ws::visible, {10, 10, 60, 60}, owner);
    WindowHandle nested = makeWindow(nullptr, ws::popup | ws::visible, {20, 20, 50, 50}, dialog);
    WindowHandle other = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    ASSERT_LT(levelOf(other), levelOf(owner));

    for (uint32_t flags : {swp::noMove | swp::noSize, swp::noMove | swp::noSize | swp::noActivate}) {
        setWindowPosition(owner, insertAtTop, {}, flags);
        EXPECT_LT(levelOf(nested), levelOf(dialog));
        EXPECT_LT(levelOf(dialog), levelOf(owner));
        EXPECT_LT(levelOf(owner), levelOf(other));
        setWindowPosition(other, insertAtTop, {}, flags);
    }
    // A window made later by the owner goes above it too, not only above the rest.
    bringWindowToTop(owner);
    WindowHandle later = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 10, 10}, owner);
    EXPECT_LT(levelOf(later), levelOf(owner));
}

TEST_F(StackingTest, TopmostWindowsStayAboveTheOthers)
{
    WindowHandle topmost = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 50, 50}, {}, {}, "Window", wsx::topmost);
    WindowHandle plain = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 50, 50});
    EXPECT_EQ(levelOf(topmost), 0u);
    bringWindowToTop(plain);
    EXPECT_EQ(levelOf(topmost), 0u);
    EXPECT_EQ(levelOf(plain), 1u);
}

TEST_F(StackingTest, ActivatingADisabledOwnerActivatesItsModalWindow)
{
    WindowHandle owner = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 100, 100});
    WindowHandle modal = makeWindow(nullptr, ws::popup | ws::visible, {10, 10, 60, 60}, owner);
    enableWindow(owner, false);
    setActiveWindow(owner);
    EXPECT_EQ(activeWindow(), modal);
    EXPECT_EQ(levelOf(modal), 0u);
    // Enabled again, the owner takes activation itself.
    enableWindow(owner, true);
    setActiveWindow(owner);
    EXPECT_EQ(activeWindow(), owner);
    EXPECT_LT(levelOf(modal), levelOf(owner));
}

} // namespace
} // namespace plat::testing
