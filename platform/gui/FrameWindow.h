// A frame window: a top-level window object made from a title and styles, by default an
// overlapped window at the system's default place and size. As the main window of the
// application object, closing it (wm::close) destroys it and ends the message loop.
#pragma once

#include "platform/gui/WindowObject.h"

#include <string>

namespace plat {

class FrameWindow : public WindowObject {
public:
    bool createFrame(const std::string& title, uint32_t style = ws::overlappedWindow,
                     Rect rect = {useDefault, 0, useDefault, 0}, WindowHandle owner = {}, uint32_t exStyle = 0);
    // The window rectangle whose client area is `client`, for this frame's styles.
    Rect calcWindowRect(const Rect& client) const;
};

} // namespace plat
