// Window styles, extended styles, class styles and the flags of the window calls, with the
// platform's values (stored state and the callers' arithmetic depend on them).
#pragma once

#include "platform/gui/WindowHandle.h"

#include <cstdint>

namespace plat {

namespace ws {
constexpr uint32_t overlapped = 0x00000000;
constexpr uint32_t popup = 0x80000000;
constexpr uint32_t child = 0x40000000;
constexpr uint32_t minimize = 0x20000000;
constexpr uint32_t visible = 0x10000000;
constexpr uint32_t disabled = 0x08000000;
constexpr uint32_t clipSiblings = 0x04000000;
constexpr uint32_t clipChildren = 0x02000000;
constexpr uint32_t maximize = 0x01000000;
constexpr uint32_t caption = 0x00C00000; // border | dialogFrame
constexpr uint32_t border = 0x00800000;
constexpr uint32_t dialogFrame = 0x00400000;
constexpr uint32_t verticalScroll = 0x00200000;
constexpr uint32_t horizontalScroll = 0x00100000;
constexpr uint32_t systemMenu = 0x00080000;
constexpr uint32_t thickFrame = 0x00040000;
constexpr uint32_t group = 0x00020000;
constexpr uint32_t tabStop = 0x00010000;
constexpr uint32_t minimizeBox = 0x00020000;
constexpr uint32_t maximizeBox = 0x00010000;
constexpr uint32_t overlappedWindow = caption | systemMenu | thickFrame | minimizeBox | maximizeBox;
} // namespace ws

namespace wsx {
constexpr uint32_t dialogModalFrame = 0x00000001;
constexpr uint32_t topmost = 0x00000008;
constexpr uint32_t transparent = 0x00000020;
constexpr uint32_t toolWindow = 0x00000080;
constexpr uint32_t windowEdge = 0x00000100;
constexpr uint32_t clientEdge = 0x00000200;
constexpr uint32_t staticEdge = 0x00020000;
constexpr uint32_t noActivate = 0x08000000;
} // namespace wsx

// A tooltip window: a top-level popup with wsx::noActivate and wsx::transparent. It is never
// made the active window, hit testing passes through it to what lies beneath, and a display
// shows it above the other windows without giving it the keyboard or the pointer's input.
constexpr bool isTooltipStyle(uint32_t style, uint32_t exStyle)
{
    constexpr uint32_t tooltip = wsx::noActivate | wsx::transparent;
    return !(style & ws::child) && (exStyle & tooltip) == tooltip;
}

// Class styles.
namespace cs {
constexpr uint32_t verticalRedraw = 0x0001;
constexpr uint32_t horizontalRedraw = 0x0002;
constexpr uint32_t doubleClicks = 0x0008;
} // namespace cs

// Show commands.
namespace sw {
constexpr int32_t hide = 0;
constexpr int32_t showNormal = 1;
constexpr int32_t showMinimized = 2;
constexpr int32_t showMaximized = 3;
constexpr int32_t showNoActivate = 4;
constexpr int32_t show = 5;
constexpr int32_t minimize = 6;
constexpr int32_t showMinimizedNoActive = 7;
constexpr int32_t showNotActivated = 8;
constexpr int32_t restore = 9;
} // namespace sw

// Flags of setWindowPosition.
namespace swp {
constexpr uint32_t noSize = 0x0001;
constexpr uint32_t noMove = 0x0002;
constexpr uint32_t noZOrder = 0x0004;
constexpr uint32_t noRedraw = 0x0008;
constexpr uint32_t noActivate = 0x0010;
constexpr uint32_t frameChanged = 0x0020;
constexpr uint32_t showWindow = 0x0040;
constexpr uint32_t hideWindow = 0x0080;
} // namespace swp

// The insert-after values of setWindowPosition that name a place rather than a window.
constexpr WindowHandle insertAtTop = WindowHandle(0);
constexpr WindowHandle insertAtBottom = WindowHandle(1);

// Relations of relatedWindow.
namespace gw {
constexpr int32_t first = 0;
constexpr int32_t last = 1;
constexpr int32_t next = 2;
constexpr int32_t previous = 3;
constexpr int32_t owner = 4;
constexpr int32_t child = 5;
} // namespace gw

// Flags of redrawWindow.
namespace rdw {
constexpr uint32_t invalidate = 0x0001;
constexpr uint32_t internalPaint = 0x0002;
constexpr uint32_t erase = 0x0004;
constexpr uint32_t validate = 0x0008;
constexpr uint32_t noInternalPaint = 0x0010;
constexpr uint32_t noErase = 0x0020;
constexpr uint32_t noChildren = 0x0040;
constexpr uint32_t allChildren = 0x0080;
constexpr uint32_t updateNow = 0x0100;
constexpr uint32_t eraseNow = 0x0200;
constexpr uint32_t frame = 0x0400;
constexpr uint32_t noFrame = 0x0800;
} // namespace rdw

} // namespace plat
