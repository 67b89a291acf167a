// The scroll-bar control ("SCROLLBAR", sbs::horizontal or sbs::vertical): presses on its arrows
// and track, and drags of its thumb, become wm::horizontalScroll / wm::verticalScroll to the
// parent with the sb:: code and the control in lParam; the parent moves the thumb itself
// (sbm::setPosition), as it decides what one line or page is.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/NativeControl.h"

namespace plat {

class ScrollBar final : public NativeControl {
public:
    explicit ScrollBar(WindowHandle window) : NativeControl(window, ControlFont::None) {}

private:
    std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) override;
    std::optional<LResult> mouseMessage(MessageId message, LParam lParam);
    std::optional<LResult> scrollBarMessage(MessageId message, WParam wParam, LParam lParam);
    void paint(DeviceContext& dc, const Rect& client) override;
    bool vertical() const;
    void send(int32_t code, int32_t position = 0);
    // Ends a press at its release or when the mouse goes to another window: sb::thumbPosition
    // after a thumb drag, then sb::endScroll.
    void endPress();

    ScrollBarModel m_model;
    ScrollPart m_pressed = ScrollPart::None;
    Point m_dragStart;
    int32_t m_dragStartPosition = 0;
};

} // namespace plat
