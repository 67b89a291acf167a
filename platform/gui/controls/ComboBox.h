// The drop-down list combo box ("COMBOBOX", cbs::dropDownList): a box showing the selected
// item and a button that drops a list (a popup list box owned by the combo box) below it. The
// items live in that list; cb:: messages act on it as the lb:: ones do (cb::selectString
// selects the first item that begins with the text, case ignored). The keyboard focus stays
// with the combo box while the list is down, and so does the mouse (captured): a press on an
// item chooses it, a press anywhere else closes the list. Up and Down move the selection,
// Return accepts, Escape restores the selection the list was dropped with, F4 and Alt+Down drop
// and close it.
// The parent hears cbn::dropDown, cbn::selectionChange (selections by the user only),
// cbn::selectionEndOk and cbn::closeUp, and the focus changes.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/draw/Font.h"

namespace plat {

class ComboBox {
public:
    explicit ComboBox(WindowHandle window) : m_window(window), m_font(Font::defaultFont()) {}
    LResult handle(MessageId message, WParam wParam, LParam lParam);

    static LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
    // The popup list of a combo box (tests and the owner's drawing).
    static WindowHandle listOf(WindowHandle comboBox);

private:
    int32_t current() const;
    void choose(int32_t index);
    void dropDown(bool show);
    void keyDown(uint8_t key);
    void paint();

    WindowHandle m_window;
    WindowHandle m_list;
    Font m_font;
    bool m_dropped = false;
    bool m_focused = false;
    int32_t m_selectionWhenDropped = -1;
};

} // namespace plat
