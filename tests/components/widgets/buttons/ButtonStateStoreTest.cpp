// A toggle's pushed state goes into its control's stored data as a ButtonPD and comes back when
// the page is loaded again; plain buttons store nothing.
#include "ButtonsTestSupport.h"

using namespace buttons_test;

namespace {

class ButtonStateStoreTest : public ButtonsFixture {
protected:
    // Saves the control of the processor and loads it as a new control of the same page.
    Ref<ButtonProcessor> reload(const Ref<ButtonProcessor>& button, ide_test::FakeStateMan* state)
    {
        Ref<ProcessorView> view;
        for (const Ref<ProcessorView>& each : m_views)
            if (each->getProcessor().get() == static_cast<IProcessor*>(button.get()))
                view = each;
        EXPECT_TRUE(view);
        if (!view)
            return Ref<ButtonProcessor>();
        stored = view->buildStoredData();
        Ref<ProcessorView> loaded = loadView(screen, view->buildPresentationData(), stored, state, {10, 60, 90, 90});
        return refCast<ButtonProcessor>(loaded->getProcessor());
    }
    Str stored;
};

struct StoreCase {
    const char* type;
    bool stores;
};

class StoredStateTest : public ButtonStateStoreTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoredStateTest, PushedStateSurvivesSaveAndReload)
{
    const StoreCase c = GetParam();
    Ref<ButtonProcessor> button = place(c.type);
    ASSERT_TRUE(button);
    mouse(button, plat::Press::Down);   // plain buttons stay pushed while held
    ASSERT_TRUE(button->isPushedNow());

    ide_test::FakeStateMan reloadState;
    reloadState.startTracking();
    Ref<ButtonProcessor> restored = reload(button, &reloadState);
    ASSERT_TRUE(restored);
    const std::string text = stored.c_str();
    EXPECT_EQ(text.find("ButtonPD") != std::string::npos, c.stores) << text;
    EXPECT_EQ(restored->isPushedNow(), c.stores);
    EXPECT_EQ(restored->getButtonWind()->isPushed(), c.stores);
    EXPECT_FALSE(reloadState.modified);   // coming back is not a change
    mouse(button, plat::Press::Up);

    // The stored state reaches later connections through isPushed, without down or up.
    if (std::string(c.type) == "TestButton") {   // its only output is down
        EXPECT_FALSE(restored->findOutput(Str("isPushed")));
        return;
    }
    connect(restored, "isPushed", recorder, "state");
    if (restored->findOutput(Str("down")))
        connect(restored, "down", recorder, "downSignal");
    EXPECT_EQ(recorder->take(), (Log{c.stores ? "isPushed 1" : "isPushed 0"}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, StoredStateTest,
                         ::testing::Values(StoreCase{"Toggle", true}, StoreCase{"IntlToggle", true},
                                           StoreCase{"PicToggle", true}, StoreCase{"TestToggle", true},
                                           StoreCase{"Button", false}, StoreCase{"TestButton", false}));

TEST_F(ButtonStateStoreTest, ReleasedToggleIsStoredAsZero)
{
    Ref<ButtonProcessor> toggle = place("Toggle");
    ASSERT_TRUE(toggle);
    click(toggle);
    click(toggle);
    Ref<ButtonPD> data = refCast<ButtonPD>(toggle->getProjectData());
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->pushed.get());
    Ref<ButtonProcessor> restored = reload(toggle, nullptr);
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->isPushedNow());
    click(restored);
    EXPECT_TRUE(restored->isPushedNow());
}

TEST_F(ButtonStateStoreTest, OtherProjectDataKeepsTheStateButResendsIt)
{
    Ref<ButtonProcessor> toggle = place("Toggle");
    ASSERT_TRUE(toggle);
    click(toggle);
    record(toggle);
    toggle->setProjectData(Ref<Obj>(makeObj<TextElt>(Str("1")).get()));
    EXPECT_EQ(recorder->take(), (Log{"isPushed 1"}));
    EXPECT_TRUE(toggle->isPushedNow());

    Ref<ButtonPD> released = makeObj<ButtonPD>();
    toggle->setProjectData(Ref<Obj>(released.get()));
    EXPECT_EQ(recorder->take(), (Log{"isPushed 0"}));
    EXPECT_EQ(toggle->getProjectData().get(), static_cast<Obj*>(released.get()));
    EXPECT_FALSE(toggle->getButtonWind()->isPushed());
}

} // namespace
