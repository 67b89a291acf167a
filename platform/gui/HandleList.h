// Taking one window handle out of a list whose order counts (a window's children in z-order, a
// grid cell's children). Windows usually go in the order they were made or in the reverse, so
// the search looks from both ends at once: a page torn down control by control costs in step
// with its controls, where a search from the front made it grow with their square.
#pragma once

#include "platform/gui/WindowHandle.h"

#include <vector>

namespace plat::detail {

// Removes the handle's first occurrence from either end, keeping the others' order; false when
// the list does not hold it.
inline bool eraseHandle(std::vector<WindowHandle>& list, WindowHandle handle)
{
    size_t front = 0;
    size_t back = list.size();
    while (front < back) {
        if (list[front] == handle) {
            list.erase(list.begin() + std::ptrdiff_t(front));
            return true;
        }
        --back;
        if (list[back] == handle) {
            list.erase(list.begin() + std::ptrdiff_t(back));
            return true;
        }
        ++front;
    }
    return false;
}

} // namespace plat::detail
