// The menu table shared by the menu calls and the menu window (internal to the menu sources).
#pragma once

#include "platform/gui/controls/Menu.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat::detail {

struct MenuItem {
    uint32_t flags = 0;
    int32_t id = 0;
    MenuHandle subMenu;
    std::string text;
};

// A copy of one menu's items with their sub-menus, taken when tracking starts.
struct MenuSnapshot {
    std::vector<MenuItem> items;
    std::vector<std::shared_ptr<MenuSnapshot>> subMenus; // per item, null unless a sub-menu
};

std::shared_ptr<MenuSnapshot> snapshotMenu(MenuHandle menu);
// The text without its '&' marks ("&&" stays one '&').
std::string menuTextWithoutMarks(std::string_view text);
bool isChoosable(const MenuItem& item);

// Shows the menu as a popup window with a modal loop; answers the chosen id, 0 when cancelled.
int32_t trackMenuWindow(const MenuSnapshot& menu, uint32_t flags, Point screen, WindowHandle owner);

} // namespace plat::detail
