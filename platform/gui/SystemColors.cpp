#include "platform/gui/SystemColors.h"

#include <array>
#include <atomic>

namespace plat {

namespace {

constexpr std::array<ColorRef, systemColorCount> defaultScheme = {
    rgb(192, 192, 192), // scroll bar
    rgb(0, 128, 128),   // desktop background
    rgb(0, 0, 128),     // active caption
    rgb(128, 128, 128), // inactive caption
    rgb(192, 192, 192), // menu
    rgb(255, 255, 255), // window
    rgb(0, 0, 0),       // window frame
    rgb(0, 0, 0),       // menu text
    rgb(0, 0, 0),       // window text
    rgb(255, 255, 255), // caption text
    rgb(192, 192, 192), // active border
    rgb(192, 192, 192), // inactive border
    rgb(128, 128, 128), // application workspace
    rgb(0, 0, 128),     // highlight
    rgb(255, 255, 255), // highlight text
    rgb(192, 192, 192), // button face
    rgb(128, 128, 128), // button shadow
    rgb(128, 128, 128), // grey text
    rgb(0, 0, 0),       // button text
    rgb(192, 192, 192), // inactive caption text
    rgb(255, 255, 255), // button highlight
    rgb(0, 0, 0),       // 3D dark shadow
    rgb(192, 192, 192), // 3D light
    rgb(0, 0, 0),       // tooltip text
    rgb(255, 255, 225), // tooltip background
};

// Read from any thread while the user-interface thread may change an entry.
std::array<std::atomic<ColorRef>, systemColorCount>& table()
{
    static std::array<std::atomic<ColorRef>, systemColorCount> colors;
    static const bool filled = [] {
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i].store(defaultScheme[i]);
        return true;
    }();
    (void)filled;
    return colors;
}

} // namespace

ColorRef systemColor(int32_t index)
{
    if (index < 0 || index >= systemColorCount)
        return 0;
    return table()[size_t(index)].load(std::memory_order_relaxed);
}

void setSystemColor(SystemColor color, ColorRef value)
{
    int32_t index = int32_t(color);
    if (index >= 0 && index < systemColorCount)
        table()[size_t(index)].store(value & 0xFFFFFF, std::memory_order_relaxed);
}

void resetSystemColors()
{
    for (size_t i = 0; i < defaultScheme.size(); ++i)
        table()[i].store(defaultScheme[i], std::memory_order_relaxed);
}

} // namespace plat
