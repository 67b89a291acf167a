#include "platform/gui/controls/Menu.h"
#include "platform/gui/SystemColors.h"
#include "tests/platform/gui/controls/DialogTestSupport.h"
#include "tests/platform/gui/WindowTestSupport.h"

namespace plat::testing {
namespace {

class MenuTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        owner = makeWindow(&log, ws::overlappedWindow | ws::visible, {0, 0, 400, 300});
        menu = createPopupMenu();
        sub = createPopupMenu();
        appendMenu(menu, mf::string, 10, "&Open");
        appendMenu(menu, mf::separator, 0);
        appendMenu(menu, mf::grayed, 11, "&Delete");
        appendMenu(menu, mf::checked, 12, "Show &grid");
        appendMenu(sub, mf::string, 20, "&Red");
        appendMenu(sub, mf::string, 21, "Gr&een");
        appendMenu(menu, mf::popup, sub.value(), "&Colour");
    }
    void TearDown() override
    {
        destroyMenu(menu);
        forceDialogWindows(std::nullopt);
        GuiTest::TearDown();
    }
    int32_t chooseWith(DialogAnswer answer, uint32_t flags = tpm::returnCommand)
    {
        ResponderScope scope([&](const DialogRequest&) { return std::optional(answer); });
        return trackPopupMenu(menu, flags, {50, 50}, owner);
    }

    WindowHandle owner;
    MenuHandle menu;
    MenuHandle sub;

    ModalWatchdog watchdog;
};

TEST_F(MenuTest, ResponderSeesTheItemsWithTheirStates)
{
    std::vector<MenuItemView> items;
    bool tracking = false;
    ResponderScope scope([&](const DialogRequest& request) -> std::optional<DialogAnswer> {
        EXPECT_EQ(DialogKind::PopupMenu, request.kind);
        EXPECT_EQ(owner, request.owner);
        items = request.items;
        tracking = isTrackingMenu();
        return DialogAnswer::cancel();
    });
    EXPECT_EQ(0, trackPopupMenu(menu, tpm::returnCommand | tpm::rightButton, {5, 5}, owner));
    EXPECT_TRUE(tracking);
    EXPECT_FALSE(isTrackingMenu());
    ASSERT_EQ(7u, items.size());
    EXPECT_EQ("&Open", items[0].text);
    EXPECT_TRUE(items[1].separator);
    EXPECT_TRUE(items[2].greyed);
    EXPECT_EQ(11, items[2].id);
    EXPECT_TRUE(items[3].checked);
    EXPECT_TRUE(items[4].subMenu);
    EXPECT_EQ(0, items[4].level);
    EXPECT_EQ(1, items[5].level);
    EXPECT_EQ("Gr&een", items[6].text);
}

TEST_F(MenuTest, ChoicesByIdOrTextAndWhatCannotBeChosen)
{
    struct Case {
        DialogAnswer answer;
        int32_t result;
    };
    const Case cases[] = {
        {DialogAnswer::chooseId(10), 10},
        {DialogAnswer::chooseId(12), 12},
        {DialogAnswer::chooseId(21), 21},          // in the sub-menu
        {DialogAnswer::chooseText("Open"), 10},    // text without its mark
        {DialogAnswer::chooseText("Green"), 21},
        {DialogAnswer::chooseText("&Open"), 0},    // marks are not part of the text
        {DialogAnswer::chooseId(11), 0},           // greyed
        {DialogAnswer::chooseText("Delete"), 0},   // greyed
        {DialogAnswer::chooseText("Colour"), 0},   // a sub-menu's own item
        {DialogAnswer::chooseId(99), 0},
        {DialogAnswer::cancel(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, chooseWith(c.answer)) << c.answer.result << " " << c.answer.choiceText.value_or("");

    // A greyed sub-menu makes its items unreachable.
    enableMenuItem(menu, 4, mf::byPosition | mf::grayed);
    EXPECT_EQ(0, chooseWith(DialogAnswer::chooseId(20)));
    // Enabling the greyed item makes it choosable.
    EXPECT_EQ(int32_t(mf::grayed), enableMenuItem(menu, 11, mf::enabled));
    EXPECT_EQ(11, chooseWith(DialogAnswer::chooseId(11)));
}

TEST_F(MenuTest, WithoutReturnCommandTheChoicePostsACommandToTheOwner)
{
    EXPECT_NE(0, chooseWith(DialogAnswer::chooseId(12), tpm::rightButton));
    EXPECT_EQ(0u, log.count(wm::command)); // posted, not sent
    pump();
    ASSERT_EQ(1u, log.count(wm::command, owner));
    EXPECT_EQ(12u, log.last(wm::command)->wParam);
    EXPECT_EQ(0, log.last(wm::command)->lParam);

    log.clear();
    EXPECT_NE(0, chooseWith(DialogAnswer::chooseId(11), 0)); // greyed: nothing posted
    EXPECT_NE(0, chooseWith(DialogAnswer::chooseId(10), tpm::noNotify));
    pump();
    EXPECT_EQ(0u, log.count(wm::command));
}

TEST_F(MenuTest, HeadlessWithoutResponderCancels)
{
    EXPECT_EQ(0, trackPopupMenu(menu, tpm::returnCommand, {5, 5}, owner));
    EXPECT_NE(0, trackPopupMenu(menu, 0, {5, 5}, owner));
    pump();
    EXPECT_EQ(0u, log.count(wm::command));
    EXPECT_TRUE(topLevelWindows().size() == 1);
}

TEST_F(MenuTest, ItemStatesAndBadHandles)
{
    EXPECT_EQ(5, menuItemCount(menu));
    EXPECT_EQ(int32_t(mf::checked), checkMenuItem(menu, 12, mf::unchecked));
    EXPECT_EQ(0, checkMenuItem(menu, 12, mf::checked));
    EXPECT_EQ(0, checkMenuItem(menu, 20, mf::checked)); // found in the sub-menu
    EXPECT_EQ(int32_t(mf::checked), menuState(sub, 20, 0) & int32_t(mf::checked));
    EXPECT_EQ(-1, checkMenuItem(menu, 77, mf::checked));
    EXPECT_EQ(-1, enableMenuItem(menu, 9, mf::byPosition | mf::grayed));

    EXPECT_FALSE(appendMenu(menu, mf::popup, menu.value(), "self"));
    EXPECT_FALSE(appendMenu(sub, mf::popup, menu.value(), "loop"));
    EXPECT_FALSE(appendMenu(MenuHandle(123456), mf::string, 1, "x"));

    MenuHandle gone = createPopupMenu();
    EXPECT_TRUE(destroyMenu(gone));
    EXPECT_FALSE(isMenu(gone));
    EXPECT_FALSE(destroyMenu(gone));
    EXPECT_EQ(0, trackPopupMenu(gone, tpm::returnCommand, {0, 0}, owner));
    EXPECT_EQ(0, trackPopupMenu(gone, 0, {0, 0}, owner));

    destroyMenu(menu);
    EXPECT_FALSE(isMenu(sub)); // sub-menus go with their menu
    menu = {};
}

// The real popup window, driven by queued keys and clicks.
TEST_F(MenuTest, WindowChoosesWithKeysAndMouseAndSkipsGreyedItems)
{
    forceDialogWindows(true);
    // Down twice: Open, then Delete (separator skipped); Delete is greyed so Enter does nothing;
    // a third Down reaches Show grid.
    MessageLoop::deferredCall([] {
        for (uint8_t key : {vk::down, vk::down, vk::returnKey, vk::down, vk::returnKey})
            pressKey(key);
    });
    EXPECT_EQ(12, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));

    MessageLoop::deferredCall([] { pressKey(vk::escape); });
    EXPECT_EQ(0, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));

    // Mnemonics open the sub-menu and choose in it.
    MessageLoop::deferredCall([] {
        pressKey(vk::letterA + ('c' - 'a'));
        MessageLoop::deferredCall([] { pressKey(vk::letterA + ('e' - 'a')); });
    });
    EXPECT_EQ(21, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));

    // A click on the first item chooses it and posts the command; a click on the greyed one
    // does nothing, a press outside cancels.
    setFocus(owner);
    MessageLoop::deferredCall([] {
        WindowHandle popup = topLevelWindows().front();
        clickAt(popup, {20, 9});
    });
    EXPECT_NE(0, trackPopupMenu(menu, 0, {50, 50}, owner));
    EXPECT_EQ(owner, activeWindow());
    EXPECT_EQ(owner, focusWindow());
    pump();
    ASSERT_EQ(1u, log.count(wm::command, owner));
    EXPECT_EQ(10u, log.last(wm::command)->wParam);

    MessageLoop::deferredCall([] {
        WindowHandle popup = topLevelWindows().front();
        clickAt(popup, {20, 18 + 8 + 9});
        MessageLoop::deferredCall([popup] { clickAt(popup, {-30, -30}); });
    });
    EXPECT_EQ(0, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));
    EXPECT_EQ(1u, topLevelWindows().size());
}

TEST_F(MenuTest, WindowDrawsGreyedCheckedAndHighlightedItems)
{
    forceDialogWindows(true);
    auto has = [](DeviceContext& dc, Rect area, ColorRef color) {
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                if (dc.pixel(x, y) == color)
                    return true;
        return false;
    };
    bool greyText = false, greyElsewhere = false, tick = false, lit = false, plain = false;
    MessageLoop::deferredCall([&] {
        WindowHandle popup = topLevelWindows().front();
        pressKey(vk::down); // highlights Open
        // Looked at once the menu has handled the key and waits again.
        auto hook = std::make_shared<HookHandle>();
        *hook = setThreadHook(HookKind::ForegroundIdle, [&, popup, hook](int32_t, WParam, LParam) -> LResult {
            removeThreadHook(*hook);
            updateWindow(popup);
            WindowContext context(popup);
            DeviceContext& dc = context.dc();
            ColorRef grey = systemColor(SystemColor::GrayText);
            greyText = has(dc, {18, 26, 80, 44}, grey);      // Delete
            greyElsewhere = has(dc, {18, 44, 80, 62}, grey); // Show grid
            tick = has(dc, {0, 44, 18, 62}, systemColor(SystemColor::MenuText));
            lit = dc.pixel(2, 2) == systemColor(SystemColor::Highlight);
            plain = dc.pixel(2, 64) == systemColor(SystemColor::Menu);
            pressKey(vk::escape);
            return 0;
        });
    });
    EXPECT_EQ(0, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));
    EXPECT_TRUE(greyText);
    EXPECT_FALSE(greyElsewhere);
    EXPECT_TRUE(tick);
    EXPECT_TRUE(lit);
    EXPECT_TRUE(plain);
}

TEST_F(MenuTest, WindowTakesTheRightButtonOnlyWhenAskedAndLeftClosesASubMenu)
{
    forceDialogWindows(true);
    auto rightClickFirstItem = [] {
        WindowHandle popup = topLevelWindows().front();
        clickAt(popup, {20, 9}, MouseButton::Right);
    };
    MessageLoop::deferredCall([&] {
        rightClickFirstItem();
        pressKey(vk::escape);
    });
    EXPECT_EQ(0, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));
    MessageLoop::deferredCall(rightClickFirstItem);
    EXPECT_EQ(10, trackPopupMenu(menu, tpm::returnCommand | tpm::rightButton, {50, 50}, owner));

    // Into the sub-menu with the mnemonic, back out with Left, then Up to Show grid.
    MessageLoop::deferredCall([] {
        pressKey(vk::letterA + ('c' - 'a'));
        MessageLoop::deferredCall([] {
            for (uint8_t key : {vk::left, vk::up, vk::returnKey})
                pressKey(key);
        });
    });
    EXPECT_EQ(12, trackPopupMenu(menu, tpm::returnCommand, {50, 50}, owner));
}

} // namespace
} // namespace plat::testing
