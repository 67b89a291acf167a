// The static control ("STATIC"): a text drawn on the dialog face colour, aligned by ss::left,
// ss::center or ss::right and broken into lines at word ends; '&' marks a mnemonic unless
// ss::noPrefix.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/draw/Font.h"

namespace plat {

class Static {
public:
    explicit Static(WindowHandle window) : m_window(window), m_font(Font::defaultFont()) {}
    LResult handle(MessageId message, WParam wParam, LParam lParam);

    static LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

private:
    WindowHandle m_window;
    Font m_font;
};

} // namespace plat
