// The button control ("BUTTON"): push buttons, check boxes and radio buttons (plain or
// automatic) and group boxes, drawn in the system's 3D colours. A click (press and release
// inside, or Space) sends bn::clicked to the parent; an automatic check box toggles first, an
// automatic radio button checks itself and clears the radio buttons of its group.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/NativeControl.h"

namespace plat {

class Button final : public NativeControl {
public:
    explicit Button(WindowHandle window) : NativeControl(window, ControlFont::Text) {}

private:
    std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) override;
    std::optional<LResult> mouseMessage(MessageId message, LParam lParam);
    std::optional<LResult> buttonMessage(MessageId message, WParam wParam);
    void paint(DeviceContext& dc, const Rect& client) override;
    uint32_t type() const;
    void click();
    void setPushed(bool pushed);

    int32_t m_check = 0;
    bool m_pushed = false;
    bool m_tracking = false;
    bool m_focused = false;
};

} // namespace plat
