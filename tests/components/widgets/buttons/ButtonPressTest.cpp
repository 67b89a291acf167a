// Presses and releases through the button window: the emissions per press and release of plain
// buttons and toggles, double clicks, setVal, the window's pushed state and which controls are
// marked modified.
#include "ButtonsTestSupport.h"

using namespace buttons_test;

namespace {

class ButtonPressTest : public ButtonsFixture {};

TEST_F(ButtonPressTest, PlainButtonIsPushedWhileTheMouseButtonIsDown)
{
    ide_test::FakeStateMan state;
    Ref<ButtonProcessor> button = place("Button", &state);
    ASSERT_TRUE(button);
    record(button);
    state.startTracking();
    const int callsBefore = state.modifiedCalls;

    mouse(button, plat::Press::Down);
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down"}));
    EXPECT_TRUE(button->getButtonWind()->isPushed());
    mouse(button, plat::Press::Up);
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0", "up"}));
    EXPECT_FALSE(button->getButtonWind()->isPushed());

    // A release without a press and a second press without a release emit nothing.
    button->released(Point16{});
    EXPECT_TRUE(recorder->take().empty());
    button->pressed(Point16{});
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down"}));
    button->pressed(Point16{});
    EXPECT_TRUE(recorder->take().empty());
    button->released(Point16{});
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0", "up"}));

    // A plain button never marks its control modified and stores nothing.
    EXPECT_FALSE(state.modified);
    EXPECT_EQ(state.modifiedCalls, callsBefore);
    EXPECT_FALSE(button->getProjectData());
}

TEST_F(ButtonPressTest, ToggleFlipsOnPressesAndIgnoresReleases)
{
    ide_test::FakeStateMan state;
    Ref<ButtonProcessor> toggle = place("Toggle", &state);
    ASSERT_TRUE(toggle);
    record(toggle);
    state.startTracking();

    click(toggle);
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down"}));
    EXPECT_TRUE(toggle->getButtonWind()->isPushed());
    EXPECT_TRUE(state.modified);
    click(toggle);
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0", "up"}));
    EXPECT_FALSE(toggle->getButtonWind()->isPushed());
    toggle->released(Point16{});
    EXPECT_TRUE(recorder->take().empty());
}

TEST_F(ButtonPressTest, DoubleClickPressesTwice)
{
    Ref<ButtonProcessor> toggle = place("Toggle");
    Ref<ButtonProcessor> button = place("Button");
    ASSERT_TRUE(toggle && button);
    record(toggle);
    plat::TestClock::advance(2000);
    plat::clickAt(windowOf(toggle), {20, 10});
    plat::clickAt(windowOf(toggle), {20, 10});
    pump();
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down", "isPushed 0", "up"}));
    toggle->disconnectAll();

    record(button);
    plat::TestClock::advance(2000);
    plat::clickAt(windowOf(button), {20, 10});
    plat::clickAt(windowOf(button), {20, 10});
    pump();
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down", "isPushed 0", "up", "isPushed 1", "down", "isPushed 0", "up"}));
}

struct SetValCase {
    const char* type;
};

class ToggleSetValTest : public ButtonsFixture, public ::testing::WithParamInterface<SetValCase> {};

TEST_P(ToggleSetValTest, SetValActsAsAPressOnlyWhenTheStateChanges)
{
    ide_test::FakeStateMan state;
    Ref<ButtonProcessor> toggle = place(GetParam().type, &state);
    ASSERT_TRUE(toggle);
    record(toggle);
    state.startTracking();
    Ref<InputPort> setVal = toggle->findInput(Str("setVal"));
    ASSERT_TRUE(setVal);
    EXPECT_FALSE(setVal->isDataFlow());

    setVal->receive(makeObj<BoolTk>(false));
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_FALSE(state.modified);
    setVal->receive(makeObj<BoolTk>(true));
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down"}));
    EXPECT_TRUE(state.modified);
    EXPECT_TRUE(toggle->getButtonWind()->isPushed());
    setVal->receive(makeObj<BoolTk>(true));
    EXPECT_TRUE(recorder->take().empty());
    setVal->receive(makeObj<BoolTk>(false));
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0", "up"}));
}

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleSetValTest,
                         ::testing::Values(SetValCase{"Toggle"}, SetValCase{"IntlToggle"}, SetValCase{"PicToggle"}));

TEST_F(ButtonPressTest, PlainButtonsHaveNoSetVal)
{
    for (const char* type : {"Button", "IntlButton", "PicButton", "TestButton", "TestToggle"}) {
        Ref<ButtonProcessor> button = place(type);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->findInput(Str("setVal"))) << type;
    }
}

TEST_F(ButtonPressTest, LookAndStyleWithoutAWindowAreDropped)
{
    Ref<ButtonProcessor> button = place("Button");
    ASSERT_TRUE(button);
    button->destroyWindow();
    EXPECT_EQ(button->getButtonWind(), nullptr);
    button->findInput(Str("look"))->receive(makeObj<WidgetLookDefaultTk>());
    button->findInput(Str("style"))->receive(makeObj<ButtonStyleDefaultTk>());
    button->findInput(Str("caption"))->receive(makeObj<TextTk>(Str("x")));
    // Presses still work without a window.
    record(button);
    button->pressed(Point16{});
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1", "down"}));
}

} // namespace
