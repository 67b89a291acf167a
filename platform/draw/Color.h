// Colour values as the platform's callers hold them: 0x00BBGGRR words (red in the low byte),
// distinct from the 0x00RRGGBB pixels of a surface. Conversions live here only.
#pragma once

#include "platform/draw/Surface.h"

#include <cstdint>

namespace plat {

using ColorRef = uint32_t;

// Answered for a pixel that cannot be read (outside the surface or the clip).
constexpr ColorRef invalidColor = 0xFFFFFFFFu;

constexpr ColorRef rgb(uint8_t r, uint8_t g, uint8_t b) { return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16); }
constexpr uint8_t colorRed(ColorRef c) { return uint8_t(c); }
constexpr uint8_t colorGreen(ColorRef c) { return uint8_t(c >> 8); }
constexpr uint8_t colorBlue(ColorRef c) { return uint8_t(c >> 16); }

constexpr Pixel colorToPixel(ColorRef c) { return rgbPixel(colorRed(c), colorGreen(c), colorBlue(c)); }
constexpr ColorRef pixelToColor(Pixel p) { return rgb(pixelRed(p), pixelGreen(p), pixelBlue(p)); }

} // namespace plat
