// The button control ("BUTTON"): push buttons, check boxes and radio buttons (plain or
// automatic) and group boxes, drawn in the system's 3D colours. A click (press and release
// inside, or Space) sends bn::clicked to the parent; an automatic check box toggles first, an
// automatic radio button checks itself and clears the radio buttons of its group.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/draw/Font.h"

namespace plat {

class Button {
public:
    explicit Button(WindowHandle window) : m_window(window), m_font(Font::defaultFont()) {}
    LResult handle(MessageId message, WParam wParam, LParam lParam);

    static LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

private:
    uint32_t type() const;
    void click();
    void setPushed(bool pushed);
    void paint();

    WindowHandle m_window;
    Font m_font;
    int32_t m_check = 0;
    bool m_pushed = false;
    bool m_tracking = false;
    bool m_focused = false;
};

} // namespace plat
