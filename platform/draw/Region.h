// A region of device pixels kept as a list of rectangles in canonical band form: the rectangles
// are sorted by top, then left; rectangles of one band share top and bottom and neither touch
// nor overlap; two bands that touch and cover the same columns are merged. Because the form is
// unique, two regions covering the same pixels compare equal.
#pragma once

#include "platform/draw/Geometry.h"

#include <vector>

namespace plat {

// How combine() joins two regions.
enum class RegionOp {
    Intersect, // pixels in both
    Unite,     // pixels in either
    Xor,       // pixels in exactly one
    Subtract,  // pixels of the first that are not in the second
    Copy,      // the first, unchanged
};

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    // The union of any rectangles, overlapping or not, in one pass.
    static Region fromRects(std::vector<Rect> rects);
    static Region combine(const Region& a, const Region& b, RegionOp op);

    bool isEmpty() const { return m_rects.empty(); }
    const std::vector<Rect>& rects() const { return m_rects; }
    // The smallest rectangle holding every pixel; empty for an empty region.
    Rect bounds() const;
    bool contains(Point p) const;
    // Whether any pixel of the rectangle lies in the region.
    bool intersects(const Rect& rect) const;
    // Whether every pixel of a non-empty rectangle lies in the region.
    bool containsRect(const Rect& rect) const;

    void clear() { m_rects.clear(); }
    void setRect(const Rect& rect);
    void offset(int32_t dx, int32_t dy);

    Region& unite(const Region& other);
    Region& unite(const Rect& rect) { return unite(Region(rect)); }
    Region& intersect(const Region& other);
    Region& intersect(const Rect& rect) { return intersect(Region(rect)); }
    Region& subtract(const Region& other);
    Region& subtract(const Rect& rect) { return subtract(Region(rect)); }
    Region& exclusiveOr(const Region& other);

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Rect> m_rects;
};

} // namespace plat
