#include "core/Polygon.h"

namespace vn {

bool Polygon::contains(const Polygon& polygon, FloatPoint p)
{
    // A count outside 0..100 is read as the nearest valid one rather than reading past the points.
    int count = polygon.count;
    if (count > kMaxPoints)
        count = kMaxPoints;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const FloatPoint& from = polygon.points[i];
        const FloatPoint& to = polygon.points[(i + 1) % count];
        if (from.y == to.y)
            continue;
        const FloatPoint& upper = from.y > to.y ? from : to;   // (ax, ay): the end of larger y
        const FloatPoint& lower = from.y > to.y ? to : from;   // (cx, cy)
        if (lower.y < p.y && p.y <= upper.y) {
            const float crossingX = lower.x + (upper.x - lower.x) * (p.y - lower.y) / (upper.y - lower.y);
            if (crossingX < p.x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace vn
