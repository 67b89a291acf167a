// Context menus of the engine's windows: items and separators appended to a popup menu, and
// the menu tracked at the cursor. While a menu is tracked the engine's menu-tracking flag is
// set (the engine manager's idle pass then leaves hover tracking alone).
//
//   MenuHandle menu = plat::createPopupMenu();
//   appendMenuItem(menu, 1000, "Inspect Object", true);
//   trackPopupMenu(menu, window);   // the chosen command arrives as wm::command to window
//   plat::destroyMenu(menu);
#pragma once

#include "core/Str.h"
#include "platform/gui/controls/Menu.h"

#include <cstdint>

namespace vn {

// A text item with its command id; greyed (still carrying the id) when not enabled.
void appendMenuItem(plat::MenuHandle menu, int32_t commandId, const Str& text, bool enabled);
void appendMenuSeparator(plat::MenuHandle menu);
// Sets the flag, shows the arrow cursor and tracks the menu at the cursor position (the right
// button chooses too), the window being its owner; clears the flag when the menu closes.
void trackPopupMenu(plat::MenuHandle menu, plat::WindowHandle owner);
// True only while trackPopupMenu runs.
bool isTrackingMenu();

} // namespace vn
