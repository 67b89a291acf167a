// The bitwise raster operations of drawing: binary ones between a pen colour and the
// destination, ternary ones between a pattern, a source and the destination. Both work on
// whole 0x00RRGGBB pixels; the unused high byte stays zero.
#pragma once

#include "platform/draw/DeviceContext.h"

#include <algorithm>

namespace plat {

// Surface rectangles are built from 64-bit edges cut to +-2^29: far beyond any surface, and
// width and height still fit 32 bits.
constexpr int64_t surfaceCoordinateLimit = int64_t(1) << 29;

inline Rect clampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    auto clamp = [](int64_t v) { return int32_t(std::clamp(v, -surfaceCoordinateLimit, surfaceCoordinateLimit)); };
    return {clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

// Bit (pen << 1 | destination) of (mode - 1) is the result for those bits.
inline Pixel mixPixel(Pixel destination, Pixel pen, MixMode mode)
{
    const uint32_t table = uint32_t(mode) - 1;
    Pixel result = 0;
    if (table & 1)
        result |= ~pen & ~destination;
    if (table & 2)
        result |= ~pen & destination;
    if (table & 4)
        result |= pen & ~destination;
    if (table & 8)
        result |= pen & destination;
    return result & 0xFFFFFFu;
}

// Bit (pattern << 2 | source << 1 | destination) of the code is the result for those bits.
inline Pixel ropPixel(Pixel destination, Pixel source, Pixel pattern, uint32_t code)
{
    Pixel result = 0;
    for (uint32_t index = 0; index < 8; ++index) {
        if (!(code & (1u << index)))
            continue;
        Pixel p = (index & 4) ? pattern : ~pattern;
        Pixel s = (index & 2) ? source : ~source;
        Pixel d = (index & 1) ? destination : ~destination;
        result |= p & s & d;
    }
    return result & 0xFFFFFFu;
}

} // namespace plat
