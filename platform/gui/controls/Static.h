// The static control ("STATIC"): a text drawn on the dialog face colour, aligned by ss::left,
// ss::center or ss::right and broken into lines at word ends; '&' marks a mnemonic unless
// ss::noPrefix.
#pragma once

#include "platform/gui/controls/ControlSupport.h"
#include "platform/gui/controls/NativeControl.h"

namespace plat {

class Static final : public NativeControl {
public:
    explicit Static(WindowHandle window) : NativeControl(window, ControlFont::Text) {}

private:
    std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) override { return std::nullopt; }
    void paint(DeviceContext& dc, const Rect& client) override;
};

} // namespace plat
