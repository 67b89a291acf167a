// A polygon of at most 100 float points and its even-odd containment test.
#pragma once

#include <cstdint>

namespace vn {

struct FloatPoint {
    float x = 0;
    float y = 0;
};

struct Polygon {
    static constexpr int kMaxPoints = 100;

    int16_t count = 0;
    FloatPoint points[kMaxPoints];

    // Even-odd test: a ray from p towards smaller x crosses the edges an odd number of times.
    // An edge counts when p.y lies above its lower end and at or below its upper end;
    // horizontal edges never count. False for no points.
    static bool contains(const Polygon& polygon, FloatPoint p);
};

} // namespace vn
