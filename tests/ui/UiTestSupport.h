// Shared by the UI foundation tests: small surfaces to draw on, the fatal-message log read back
// line by line, and a scratch folder.
#pragma once

#include "core/FatalLog.h"
#include "platform/draw/DeviceContext.h"
#include "tests/support/FatalLogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vn::testing {

inline constexpr plat::Pixel kBackground = plat::rgbPixel(10, 20, 30);

// A small surface filled with the background colour and a context drawing on all of it.
struct Canvas {
    explicit Canvas(int32_t width = 32, int32_t height = 32) : surface(width, height, kBackground), dc(surface) {}
    plat::Pixel at(int32_t x, int32_t y) const { return surface.pixel(x, y); }
    // Pixels that differ from the background, in row order.
    std::vector<plat::Point> changed() const
    {
        std::vector<plat::Point> out;
        for (int32_t y = 0; y < surface.height(); ++y)
            for (int32_t x = 0; x < surface.width(); ++x)
                if (surface.pixel(x, y) != kBackground)
                    out.push_back({x, y});
        return out;
    }
    plat::Surface surface;
    plat::DeviceContext dc;
};

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace vn::testing
