// The scroll-bar control ("SCROLLBAR", sbs::horizontal or sbs::vertical): presses on its arrows
// and track, and drags of its thumb, become wm::horizontalScroll / wm::verticalScroll to the
// parent with the sb:: code and the control in lParam; the parent moves the thumb itself
// (sbm::setPosition), as it decides what one line or page is.
#pragma once

#include "platform/gui/controls/ControlSupport.h"

namespace plat {

class ScrollBar {
public:
    explicit ScrollBar(WindowHandle window) : m_window(window) {}
    LResult handle(MessageId message, WParam wParam, LParam lParam);

    static LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

private:
    bool vertical() const;
    Rect bar() const;
    void send(int32_t code, int32_t position = 0);

    WindowHandle m_window;
    ScrollBarModel m_model;
    ScrollPart m_pressed = ScrollPart::None;
    Point m_dragStart;
    int32_t m_dragStartPosition = 0;
};

} // namespace plat
