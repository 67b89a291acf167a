#include "platform/gui/FrameWindow.h"

namespace plat {

bool FrameWindow::createFrame(const std::string& title, uint32_t style, Rect rect, WindowHandle owner, uint32_t exStyle)
{
    CreateParams params;
    params.text = title;
    params.style = style & ~ws::child;
    params.exStyle = exStyle;
    params.rect = rect;
    params.parent = owner;
    return create(params);
}

Rect FrameWindow::calcWindowRect(const Rect& client) const
{
    return windowRectForClient(client, windowStyle(handle()), windowExStyle(handle()));
}

} // namespace plat
