// Context menus: items, greyed items, separators, tracking at the cursor and the flag.
#include "platform/gui/controls/Responder.h"
#include "platform/gui/WindowTestSupport.h"
#include "ui/MenuHelpers.h"

namespace vn {
namespace {

using MenuHelpersTest = plat::testing::GuiTest;

TEST_F(MenuHelpersTest, ItemsKeepTheirIdsAndGreyedState)
{
    const plat::MenuHandle menu = plat::createPopupMenu();
    appendMenuItem(menu, 1000, "Inspect Object", true);
    appendMenuSeparator(menu);
    appendMenuItem(menu, 1001, "Delete", false);
    const std::vector<plat::MenuItemView> items = plat::menuItems(menu);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 1000);
    EXPECT_EQ(items[0].text, "Inspect Object");
    EXPECT_FALSE(items[0].greyed);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].id, 1001);
    EXPECT_TRUE(items[2].greyed) << "a disabled item is greyed and still carries its id";
    plat::destroyMenu(menu);
}

TEST_F(MenuHelpersTest, TrackingSetsTheFlagAndSendsTheChoiceToTheOwner)
{
    const plat::WindowHandle owner = plat::testing::makeWindow(&log, plat::ws::popup | plat::ws::visible, {0, 0, 100, 100});
    const plat::MenuHandle menu = plat::createPopupMenu();
    appendMenuItem(menu, 2001, "Edit", true);
    appendMenuItem(menu, 2002, "Greyed", false);
    plat::setCursor(plat::standardCursor(plat::CursorShape::Cross));
    plat::setCursorPosition({40, 30});

    bool trackingSeen = false;
    plat::Point requestedAt;
    uint32_t flags = 0;
    {
        plat::ResponderScope responder([&](const plat::DialogRequest& request) -> std::optional<plat::DialogAnswer> {
            trackingSeen = isTrackingMenu();
            flags = request.flags;
            requestedAt = plat::cursorPosition();
            return plat::DialogAnswer::chooseId(2001);
        });
        EXPECT_FALSE(isTrackingMenu());
        trackPopupMenu(menu, owner);
    }
    EXPECT_TRUE(trackingSeen);
    EXPECT_FALSE(isTrackingMenu());
    EXPECT_TRUE(flags & plat::tpm::rightButton);
    EXPECT_EQ(requestedAt, (plat::Point{40, 30}));
    EXPECT_EQ(plat::currentCursor(), plat::standardCursor(plat::CursorShape::Arrow));
    pump();
    const plat::testing::LoggedMessage* command = log.last(plat::wm::command);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->wParam & 0xFFFF, 2001u);

    // A greyed item cannot be chosen: nothing arrives.
    log.clear();
    {
        plat::ResponderScope responder([&](const plat::DialogRequest&) -> std::optional<plat::DialogAnswer> {
            return plat::DialogAnswer::chooseId(2002);
        });
        trackPopupMenu(menu, owner);
    }
    pump();
    EXPECT_EQ(log.count(plat::wm::command), 0u);
    EXPECT_FALSE(isTrackingMenu());
    plat::destroyMenu(menu);
}

} // namespace
} // namespace vn
