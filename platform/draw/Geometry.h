// Points, sizes and rectangles in device pixels. A rectangle is half-open: it covers
// left <= x < right and top <= y < bottom, as every rectangle of the platform does. Any four
// edges make a rectangle (stored ones come from files); its arithmetic saturates at the 32-bit
// range instead of overflowing.
#pragma once

#include <algorithm>
#include <cstdint>

namespace plat {

// The 32-bit value nearest to `value`.
constexpr int32_t saturated(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return saturated(int64_t(right) - left); }
    int32_t height() const { return saturated(int64_t(bottom) - top); }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect offset(int32_t dx, int32_t dy) const
    {
        return {saturated(int64_t(left) + dx), saturated(int64_t(top) + dy), saturated(int64_t(right) + dx),
                saturated(int64_t(bottom) + dy)};
    }
    Rect inflate(int32_t dx, int32_t dy) const
    {
        return {saturated(int64_t(left) - dx), saturated(int64_t(top) - dy), saturated(int64_t(right) + dx),
                saturated(int64_t(bottom) + dy)};
    }

    // Empty when the two do not meet.
    Rect intersect(const Rect& o) const
    {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.isEmpty() ? Rect{} : r;
    }
    // The smallest rectangle holding both; an empty operand adds nothing.
    Rect unite(const Rect& o) const
    {
        if (isEmpty())
            return o.isEmpty() ? Rect{} : o;
        if (o.isEmpty())
            return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace plat
