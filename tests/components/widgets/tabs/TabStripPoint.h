// Where to click a tab of a strip window: the middle of the tab's run on the window's middle
// line, found through the window's own hit test.
#pragma once

#include "platform/gui/Window.h"
#include "ui/TabStripWnd.h"

#include <optional>

namespace vn::testing {

// In client coordinates; none when no point of the middle line is on tab n.
inline std::optional<plat::Point> pointOnTab(TabStripWind& window, int32_t n)
{
    plat::Rect client;
    plat::clientRect(window.handle(), client);
    const int32_t y = client.height() / 2;
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t x = 0; x < client.width(); ++x)
        if (window.findTabAt({x, y}) == n) {
            first = first < 0 ? x : first;
            last = x;
        }
    if (first < 0)
        return std::nullopt;
    return plat::Point{(first + last) / 2, y};
}

} // namespace vn::testing
