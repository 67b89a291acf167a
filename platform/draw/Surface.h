// A 32-bit pixel surface: the drawing target of device contexts, the back store of every
// top-level window and the picture a display backend shows. Pixels are 0x00RRGGBB words,
// row by row from the top; the high byte is unused and kept zero.
#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <vector>

namespace plat {

using Pixel = uint32_t;

constexpr Pixel rgbPixel(uint8_t r, uint8_t g, uint8_t b) { return (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b); }
constexpr uint8_t pixelRed(Pixel p) { return uint8_t(p >> 16); }
constexpr uint8_t pixelGreen(Pixel p) { return uint8_t(p >> 8); }
constexpr uint8_t pixelBlue(Pixel p) { return uint8_t(p); }

class Surface {
public:
    // Larger surfaces are refused (size 0 x 0), so a bad size never becomes a huge allocation.
    static constexpr int32_t maxSide = 16384;

    Surface() = default;
    Surface(int32_t width, int32_t height, Pixel fill = 0) { resize(width, height, fill); }

    void resize(int32_t width, int32_t height, Pixel fill = 0)
    {
        if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
            width = height = 0;
        m_width = width;
        m_height = height;
        m_pixels.assign(size_t(width) * size_t(height), fill);
    }

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    bool isEmpty() const { return m_pixels.empty(); }

    Pixel* row(int32_t y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    const Pixel* row(int32_t y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
    Pixel* data() { return m_pixels.data(); }
    const Pixel* data() const { return m_pixels.data(); }

    // Out-of-range reads answer 0 and writes do nothing.
    Pixel pixel(int32_t x, int32_t y) const
    {
        return (x >= 0 && y >= 0 && x < m_width && y < m_height) ? row(y)[x] : 0;
    }
    void setPixel(int32_t x, int32_t y, Pixel p)
    {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            row(y)[x] = p;
    }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<Pixel> m_pixels;
};

} // namespace plat
