#include "tests/platform/gui/controls/ControlTestSupport.h"

namespace plat::testing {
namespace {

using ButtonTest = ControlTest;

TEST_F(ButtonTest, PushButtonClicksOnlyWhenReleasedInside)
{
    WindowHandle button = makeControl("BUTTON", bs::pushButton, {10, 10, 90, 34}, "OK", 1);
    clickAt(button, {40, 12});
    pump();
    EXPECT_EQ(notifications(button), (std::vector<int32_t>{bn::clicked}));
    EXPECT_EQ(focusWindow(), button);

    mouseButtonAt(button, {40, 12}, MouseButton::Left, Press::Down);
    pump();
    EXPECT_EQ(sendMessage(button, bm::getState) & bm::pushedState, bm::pushedState);
    moveMouseTo(button, {200, 12});
    mouseButtonAt(button, {200, 12}, MouseButton::Left, Press::Up);
    pump();
    EXPECT_EQ(sendMessage(button, bm::getState) & bm::pushedState, 0);
    EXPECT_TRUE(notifications(button).empty());

    press(vk::space);
    sendMessage(button, bm::click);
    EXPECT_EQ(notifications(button), (std::vector<int32_t>{bn::clicked, bn::clicked}));
    EXPECT_EQ(log.count(wm::command), 0u);
}

TEST_F(ButtonTest, AutomaticCheckBoxesToggleAndRadioButtonsKeepOneCheckedPerGroup)
{
    WindowHandle check = makeControl("BUTTON", bs::autoCheckBox, {0, 0, 100, 20}, "Check", 1);
    WindowHandle first = makeControl("BUTTON", bs::autoRadioButton | ws::group, {0, 20, 100, 40}, "One", 2);
    WindowHandle second = makeControl("BUTTON", bs::autoRadioButton, {0, 40, 100, 60}, "Two", 3);
    WindowHandle other = makeControl("BUTTON", bs::autoRadioButton | ws::group, {0, 60, 100, 80}, "Other", 4);
    WindowHandle group = makeControl("BUTTON", bs::groupBox, {0, 80, 100, 120}, "Group", 5);
    clickAt(check, {5, 10});
    pump();
    EXPECT_EQ(sendMessage(check, bm::getCheck), 1);
    TestClock::advance(1000);
    clickAt(check, {5, 10});
    pump();
    EXPECT_EQ(sendMessage(check, bm::getCheck), 0);

    sendMessage(other, bm::setCheck, 1);
    clickAt(first, {5, 10});
    pump();
    clickAt(second, {5, 10});
    pump();
    EXPECT_EQ(sendMessage(first, bm::getCheck), 0);
    EXPECT_EQ(sendMessage(second, bm::getCheck), 1);
    EXPECT_EQ(sendMessage(other, bm::getCheck), 1);
    log.clear();
    clickAt(group, {50, 30});
    pump();
    EXPECT_TRUE(notifications(group).empty());
}

} // namespace
} // namespace plat::testing
