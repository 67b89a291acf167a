// The system colours: the 25 classic display elements, from a fixed table of the platform's
// classic default scheme (button faces 192, 192, 192). A program may change an entry; every
// reader sees the change at its next read.
#pragma once

#include "platform/draw/Color.h"

#include <cstdint>

namespace plat {

// The indices callers pass; their order and values are fixed.
enum class SystemColor : int32_t {
    ScrollBar = 0,
    Background,
    ActiveCaption,
    InactiveCaption,
    Menu,
    Window,
    WindowFrame,
    MenuText,
    WindowText,
    CaptionText,
    ActiveBorder,
    InactiveBorder,
    AppWorkspace,
    Highlight,
    HighlightText,
    ButtonFace,
    ButtonShadow,
    GrayText,
    ButtonText,
    InactiveCaptionText,
    ButtonHighlight,
    DarkShadow3D,
    Light3D,
    InfoText,
    InfoBackground,
};

constexpr int32_t systemColorCount = 25;

// 0 (black) for an index outside 0 .. 24.
ColorRef systemColor(int32_t index);
inline ColorRef systemColor(SystemColor color) { return systemColor(int32_t(color)); }

// Changes one entry; an index outside the table is ignored.
void setSystemColor(SystemColor color, ColorRef value);
// Back to the default scheme.
void resetSystemColors();

} // namespace plat
