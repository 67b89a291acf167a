// PopupMenu: the context menu a processor fills (IProcessor::fillContextMenu). It owns one
// platform popup menu, destroyed with it, and appends items, greyed items and separators.
#pragma once

#include "core/Str.h"
#include "platform/gui/controls/Menu.h"

#include <cstdint>

namespace vn {

class PopupMenu {
public:
    PopupMenu() : m_menu(plat::createPopupMenu()) {}
    ~PopupMenu() { plat::destroyMenu(m_menu); }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    plat::MenuHandle handle() const { return m_menu; }
    bool appendItem(int32_t commandId, const Str& text, bool enabled = true)
    {
        return plat::appendMenu(m_menu, enabled ? plat::mf::string : plat::mf::string | plat::mf::grayed,
                                uintptr_t(commandId), text.c_str());
    }
    bool appendSeparator() { return plat::appendMenu(m_menu, plat::mf::separator, 0); }
    int32_t itemCount() const { return plat::menuItemCount(m_menu); }

private:
    plat::MenuHandle m_menu;
};

} // namespace vn
