// ChildGrid: the children of one window filed by where they lie, so that an invalidation or a
// clipping meets the children under a rectangle without going through all of them (a page of
// thousands of controls). Square cells in the parent's client coordinates; a child that spans
// very many cells is kept apart, among the wide children every search meets. It holds handles
// only: the window table files a child when it is made or moved and takes it out when it moves
// or goes.
#pragma once

#include "platform/draw/Geometry.h"
#include "platform/gui/HandleList.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace plat::detail {

class ChildGrid {
public:
    // A parent files its children once it has more than this many.
    static constexpr size_t filingThreshold = 32;

    void add(WindowHandle child, const Rect& rect);
    void remove(WindowHandle child, const Rect& rect);
    // Every child filed under a cell that the rectangle meets, and every wide child; a child
    // filed under several of those cells comes once for each.
    void collectNear(const Rect& rect, std::vector<WindowHandle>& out) const;
    // The number of cells a rectangle covers (a search of more than a parent's children count
    // is slower than going through them).
    static int64_t cellCount(const Rect& rect);

private:
    static constexpr int32_t cellShift = 6;      // cells of 64 pixels
    static constexpr int64_t wideCells = 64;     // more cells than this: a wide child

    struct Span {
        int32_t left, top, right, bottom;        // cell columns and rows, inclusive
    };
    static Span spanOf(const Rect& rect);
    static uint64_t key(int32_t column, int32_t row) { return (uint64_t(uint32_t(column)) << 32) | uint32_t(row); }

    std::unordered_map<uint64_t, HandleList> m_cells;
    HandleList m_wide;
};

} // namespace plat::detail
