#include "ui/MenuHelpers.h"

#include "platform/gui/Input.h"

#include <atomic>

namespace vn {

namespace {
std::atomic<bool> s_trackingMenu{false};
} // namespace

void appendMenuItem(plat::MenuHandle menu, int32_t commandId, const Str& text, bool enabled)
{
    plat::appendMenu(menu, plat::mf::string | (enabled ? plat::mf::enabled : plat::mf::grayed), uintptr_t(uint32_t(commandId)),
                     text.c_str());
}

void appendMenuSeparator(plat::MenuHandle menu) { plat::appendMenu(menu, plat::mf::separator, 0); }

void trackPopupMenu(plat::MenuHandle menu, plat::WindowHandle owner)
{
    s_trackingMenu = true;
    plat::setCursor(plat::standardCursor(plat::CursorShape::Arrow));
    const plat::Point at = plat::cursorPosition();
    plat::trackPopupMenu(menu, plat::tpm::rightButton, at, owner);
    s_trackingMenu = false;
}

bool isTrackingMenu() { return s_trackingMenu; }

} // namespace vn
