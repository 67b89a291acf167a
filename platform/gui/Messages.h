// Message numbers, mouse and key flags and the message record. The numbers are the platform's
// own values, because stored documents and cross-module calls name them (1324 is wm::user + 300).
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>

namespace plat {

namespace wm {
constexpr MessageId null = 0x0000;
constexpr MessageId create = 0x0001;
constexpr MessageId destroy = 0x0002;
constexpr MessageId move = 0x0003;
constexpr MessageId size = 0x0005;
constexpr MessageId activate = 0x0006;
constexpr MessageId setFocus = 0x0007;
constexpr MessageId killFocus = 0x0008;
constexpr MessageId enable = 0x000A;
constexpr MessageId setRedraw = 0x000B;
constexpr MessageId setText = 0x000C;
constexpr MessageId getText = 0x000D;
constexpr MessageId getTextLength = 0x000E;
constexpr MessageId paint = 0x000F;
constexpr MessageId close = 0x0010;
constexpr MessageId quit = 0x0012;
constexpr MessageId eraseBackground = 0x0014;
constexpr MessageId showWindow = 0x0018;
constexpr MessageId setCursor = 0x0020;
constexpr MessageId mouseActivate = 0x0021;
constexpr MessageId setFont = 0x0030;
constexpr MessageId getFont = 0x0031;
constexpr MessageId windowPositionChanged = 0x0047;
constexpr MessageId nonClientCreate = 0x0081;
constexpr MessageId nonClientDestroy = 0x0082;
constexpr MessageId nonClientPaint = 0x0085;
constexpr MessageId keyDown = 0x0100;
constexpr MessageId keyUp = 0x0101;
constexpr MessageId character = 0x0102;
constexpr MessageId systemKeyDown = 0x0104;
constexpr MessageId systemKeyUp = 0x0105;
constexpr MessageId systemCharacter = 0x0106;
constexpr MessageId command = 0x0111;
constexpr MessageId timer = 0x0113;
constexpr MessageId mouseMove = 0x0200;
constexpr MessageId leftButtonDown = 0x0201;
constexpr MessageId leftButtonUp = 0x0202;
constexpr MessageId leftButtonDoubleClick = 0x0203;
constexpr MessageId rightButtonDown = 0x0204;
constexpr MessageId rightButtonUp = 0x0205;
constexpr MessageId rightButtonDoubleClick = 0x0206;
constexpr MessageId middleButtonDown = 0x0207;
constexpr MessageId middleButtonUp = 0x0208;
constexpr MessageId middleButtonDoubleClick = 0x0209;
constexpr MessageId mouseWheel = 0x020A;
constexpr MessageId captureChanged = 0x0215;
constexpr MessageId mdiGetActive = 0x0229;
constexpr MessageId cut = 0x0300;
constexpr MessageId copy = 0x0301;
constexpr MessageId paste = 0x0302;
constexpr MessageId user = 0x0400;
} // namespace wm

// Flags in wParam of mouse messages.
namespace mk {
constexpr uint32_t leftButton = 0x0001;
constexpr uint32_t rightButton = 0x0002;
constexpr uint32_t shift = 0x0004;
constexpr uint32_t control = 0x0008;
constexpr uint32_t middleButton = 0x0010;
} // namespace mk

// wParam of wm::activate.
namespace wa {
constexpr uint32_t inactive = 0;
constexpr uint32_t active = 1;
constexpr uint32_t clickActive = 2;
} // namespace wa

// Hit-test codes in the low word of wm::setCursor's lParam.
namespace ht {
constexpr int32_t nowhere = 0;
constexpr int32_t client = 1;
} // namespace ht

// wParam of wm::size.
namespace sizeType {
constexpr uint32_t restored = 0;
constexpr uint32_t minimized = 1;
constexpr uint32_t maximized = 2;
} // namespace sizeType

struct Message {
    WindowHandle window;
    MessageId message = wm::null;
    WParam wParam = 0;
    LParam lParam = 0;
    uint32_t time = 0; // tick count when posted
    Point point;       // cursor position (screen) when posted
};

constexpr uint16_t lowWord(uintptr_t v) { return uint16_t(v & 0xFFFF); }
constexpr uint16_t highWord(uintptr_t v) { return uint16_t((v >> 16) & 0xFFFF); }
constexpr LParam makeLParam(int32_t low, int32_t high)
{
    return LParam(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
// Mouse coordinates travel as two signed 16-bit numbers, so a captured mouse left or above
// the window reads negative.
constexpr Point pointFromLParam(LParam l) { return {int16_t(lowWord(uintptr_t(l))), int16_t(highWord(uintptr_t(l)))}; }
constexpr LParam pointToLParam(Point p) { return makeLParam(p.x, p.y); }

} // namespace plat
