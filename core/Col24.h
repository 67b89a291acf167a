// Col24: a colour of three bytes, stored blue, green, red (byte 0 is blue) as the engine's
// pictures and stored records hold them.
#pragma once

#include <cstdint>

namespace vn {

struct Col24 {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;

    constexpr Col24() = default;
    constexpr Col24(uint8_t redValue, uint8_t greenValue, uint8_t blueValue)
        : blue(blueValue), green(greenValue), red(redValue) {}

    // Each byte = floor(v x 255 + 0.5), the sum rounded to a 32-bit float, clamped to 0..255.
    void setFromUnitRGB(const float rgb[3]);

    friend bool operator==(const Col24&, const Col24&) = default;
};

static_assert(sizeof(Col24) == 3, "Col24 is three bytes");

} // namespace vn
