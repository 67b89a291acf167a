// Shared by the tests of the text windows and text widgets: a host window that is a window
// object (so that its children's notifications are reflected to them, as the control windows
// do), typing through synthetic keys, and edit styles of known borders.
#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Input.h"
#include "platform/gui/WindowObject.h"
#include "tests/ui/UiWindowTestSupport.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"

#include <memory>
#include <string_view>

namespace vn::testing {

class HostWindow : public plat::WindowObject {
public:
    HostWindow(plat::WindowHandle parent, const plat::Rect& rect, uint32_t extraStyle = 0)
    {
        plat::CreateParams params;
        params.style = plat::ws::child | plat::ws::visible | extraStyle;
        params.rect = rect;
        params.parent = parent;
        create(params);
    }
};

// Lower-case letters and spaces as the keyboard types them.
inline void typeKeys(std::string_view text)
{
    for (char c : text)
        plat::pressKey(c == ' ' ? plat::vk::space : uint8_t(plat::vk::letterA + (c - 'a')));
}

inline Ref<EditStyleTk> editStyle(const char* border, bool autoSize = false, int32_t tabDistance = 720)
{
    return makeObj<EditStyleTk>(makeObj<BorderStyleVarTk>(Str(border))->getBorderStyle(), testFont(12),
                                Col24(250, 250, 240), kText, autoSize, tabDistance);
}

} // namespace vn::testing
