// Pictures in the renderer's tests: their bytes (blue, green, red per pixel, bottom row first) and,
// when VN_RENDER_PICTURES names a folder, a copy there as a bitmap to look at.
#pragma once

#include "ui/Picture24.h"

#include "Engine3dTestSupport.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vn::e3d::testing {

inline std::vector<uint8_t> bytesOf(const Picture24& picture)
{
    const Dims size = picture.getDims();
    std::vector<uint8_t> bytes;
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t x = 0; x < size.width; ++x) {
            Col24 c;
            picture.getPixel({x, y}, c);
            bytes.insert(bytes.end(), {c.blue, c.green, c.red});
        }
    return bytes;
}

inline void keep(const Picture24& picture, const std::string& name)
{
    const char* folder = std::getenv("VN_RENDER_PICTURES");
    if (!folder)
        return;
    const Dims size = picture.getDims();
    writeBmp24(std::string(folder) + "/" + name + ".bmp", size.width, size.height, [&](int x, int y) {
        Col24 c;
        picture.getPixel({int16_t(x), int16_t(y)}, c);
        return std::array<uint8_t, 3>{c.blue, c.green, c.red};
    });
}

} // namespace vn::e3d::testing
