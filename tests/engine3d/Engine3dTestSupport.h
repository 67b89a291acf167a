// Fixtures of the 3D engine tests: a scratch folder, a capture of the fatal-message log and a
// writer of small 24-bit bitmap files.
#pragma once

#include "core/FatalLog.h"
#include "tests/support/FatalLogCapture.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vn::e3d::testing {

using vn::testing::FatalLogCapture;
using vn::testing::scratchFolder;

// A bottom-up 24-bit bitmap whose pixel (x, y) is pixel(x, y) as {blue, green, red}.
template <class PixelOf>
void writeBmp24(const std::string& path, int width, int height, PixelOf pixel, int bitCount = 24)
{
    int stride = (width * 3 + 3) & ~3;
    uint32_t imageBytes = uint32_t(stride * height);
    std::vector<uint8_t> bytes(54 + imageBytes, 0);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1;
    bytes[28] = uint8_t(bitCount);
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto bgr = pixel(x, y);
            for (int c = 0; c < 3; ++c)
                bytes[54 + y * stride + 3 * x + c] = bgr[c];
        }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace vn::e3d::testing
