// Device-independent pictures: a 40-byte header followed by rows of pixels, each row padded
// to a multiple of 4 bytes. A positive height stores the bottom row first (bottom-up), a
// negative one the top row first. Pixels of 24 bits are blue, green, red bytes; of 32 bits
// blue, green, red and an unused byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct DibHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0; // 0: plain pixels, the only kind drawn
    uint32_t imageSize = 0;
    int32_t xPixelsPerMeter = 0;
    int32_t yPixelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
};
static_assert(sizeof(DibHeader) == 40, "the header is stored byte for byte");

// Bytes of one row: whole 32-bit words.
constexpr size_t dibRowBytes(int32_t width, uint16_t bitCount)
{
    return width <= 0 ? 0 : (size_t(width) * bitCount + 31) / 32 * 4;
}

} // namespace plat
