// Small surfaces written and read as text pictures, one character a pixel, rows separated
// by '\n', so that pixel expectations read like the picture they describe.
#pragma once

#include "platform/draw/Surface.h"

#include <map>
#include <string>

namespace plat::test {

inline std::string pictureOf(const Surface& surface, const std::map<Pixel, char>& legend)
{
    std::string out;
    for (int32_t y = 0; y < surface.height(); ++y) {
        for (int32_t x = 0; x < surface.width(); ++x) {
            auto found = legend.find(surface.pixel(x, y));
            out += found != legend.end() ? found->second : '?';
        }
        out += '\n';
    }
    return out;
}

// Joins rows given one per argument, each ended by '\n'.
template<typename... Rows>
std::string rows(const Rows&... r)
{
    std::string out;
    ((out += std::string(r) + '\n'), ...);
    return out;
}

} // namespace plat::test
