// Popup menus: made empty, filled with items (command ids, texts with '&' mnemonics,
// separators, sub-menus; greyed and checked states), tracked modally and destroyed. Menu
// handles are numbers in a process-wide table that are never reused.
//
// Tracking asks the responder first (it chooses by command id or by text, or cancels); a
// greyed item, a separator, a sub-menu's own item or an item under a greyed sub-menu cannot
// be chosen and counts as cancelling. Headless with no answer the menu cancels. With a display
// it is a real popup window: the mouse or the arrow keys, Enter and the mnemonic letters
// choose, Escape or a click elsewhere cancels.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/gui/controls/Responder.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

class MenuHandle {
public:
    constexpr MenuHandle() = default;
    constexpr explicit MenuHandle(uint32_t value) : m_value(value) {}
    constexpr uint32_t value() const { return m_value; }
    constexpr explicit operator bool() const { return m_value != 0; }
    friend constexpr bool operator==(MenuHandle, MenuHandle) = default;

private:
    uint32_t m_value = 0;
};

// Item flags.
namespace mf {
constexpr uint32_t string = 0x0000;
constexpr uint32_t enabled = 0x0000;
constexpr uint32_t unchecked = 0x0000;
constexpr uint32_t grayed = 0x0001;
constexpr uint32_t disabled = 0x0002;
constexpr uint32_t checked = 0x0008;
constexpr uint32_t popup = 0x0010; // the id parameter carries a sub-menu's handle number
constexpr uint32_t separator = 0x0800;
constexpr uint32_t byCommand = 0x0000;
constexpr uint32_t byPosition = 0x0400;
} // namespace mf

// Flags of trackPopupMenu.
namespace tpm {
constexpr uint32_t leftButton = 0x0000;
constexpr uint32_t rightButton = 0x0002; // the right button chooses too
constexpr uint32_t noNotify = 0x0080;
constexpr uint32_t returnCommand = 0x0100;
} // namespace tpm

MenuHandle createPopupMenu();
// Destroys the menu and its sub-menus; false for no menu.
bool destroyMenu(MenuHandle menu);
bool isMenu(MenuHandle menu);
// Appends an item; false for no menu, or a popup item whose sub-menu is not a menu (or the
// menu itself or one that contains it).
bool appendMenu(MenuHandle menu, uint32_t flags, uintptr_t idOrSubMenu, std::string_view text = {});
int32_t menuItemCount(MenuHandle menu);
// The item (found by command id in the menu and its sub-menus, or by position with
// mf::byPosition) gets mf::checked or mf::unchecked; answers the previous check state
// (mf::checked or 0), or -1 when there is no such item. enableMenuItem likewise with
// mf::enabled, mf::grayed or mf::disabled.
int32_t checkMenuItem(MenuHandle menu, uint32_t item, uint32_t flags);
int32_t enableMenuItem(MenuHandle menu, uint32_t item, uint32_t flags);
// The item's state flags, or -1 when there is no such item.
int32_t menuState(MenuHandle menu, uint32_t item, uint32_t flags);
// The items as a request shows them: sub-menu items after their parent item, one level deeper.
std::vector<MenuItemView> menuItems(MenuHandle menu);

// Shows the menu at a screen point until an item is chosen or the menu is cancelled. With
// tpm::returnCommand answers the chosen command id (0 when cancelled); otherwise posts
// wm::command (the id in wParam's low word) to the owner unless tpm::noNotify, and answers
// non-zero. Answers 0 for no menu.
int32_t trackPopupMenu(MenuHandle menu, uint32_t flags, Point screen, WindowHandle owner);
// True while a trackPopupMenu runs on any thread.
bool isTrackingMenu();

} // namespace plat
