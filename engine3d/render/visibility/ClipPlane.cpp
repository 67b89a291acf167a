#include "engine3d/render/visibility/ClipPlane.h"

#include <cmath>

namespace vn::e3d {

void ClipPolygon::copyFrom(const ClipPolygon& other)
{
    count = other.count;
    for (int i = 0; i < count; ++i) {
        points[i].x = other.points[i].x;
        points[i].y = other.points[i].y;
        points[i].z = other.points[i].z;
    }
}

ClipPlane ClipPlane::fromPoints(const Vect4& p1, const Vect4& p2, const Vect4& p3)
{
    const float ux = p2.x - p1.x, uy = p2.y - p1.y, uz = p2.z - p1.z;
    const float wx = p3.x - p1.x, wy = p3.y - p1.y, wz = p3.z - p1.z;
    ClipPlane plane;
    plane.nx = uy * wz - wy * uz;
    plane.ny = uz * wx - wz * ux;
    plane.nz = ux * wy - wx * uy;
    const float length = std::sqrt(plane.nx * plane.nx + plane.ny * plane.ny + plane.nz * plane.nz);
    if (length > 0) {
        const float inverse = 1.0f / length;
        plane.nx *= inverse;
        plane.ny *= inverse;
        plane.nz *= inverse;
    }
    plane.d = -(plane.nx * p1.x + plane.ny * p1.y + plane.nz * p1.z);
    return plane;
}

bool ClipPlane::anyInside(const float* xs, const float* ys, const float* zs, int count) const
{
    for (int i = 0; i < count; ++i)
        if (valueAt(xs[i], ys[i], zs[i]) > 0)
            return true;
    return false;
}

Vect4 ClipPlane::crossing(const Vect4& a, const Vect4& b) const
{
    const float ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
    const float den = nx * ex + ny * ey + nz * ez;
    if (den == 0)
        return a;
    const float s = valueAt(a.x, a.y, a.z) / den;
    return {a.x - ex * s, a.y - ey * s, a.z - ez * s, a.w};
}

bool ClipPlane::clipPolygon(const ClipPolygon& in, ClipPolygon& out, uint8_t* insideFlags, ClipResult& result) const
{
    const int n = in.count;
    bool anyOutside = false;
    for (int i = 0; i < n; ++i) {
        insideFlags[i] = isInside(in.points[i]) ? 1 : 0;
        anyOutside |= !insideFlags[i];
    }
    result.clipped = anyOutside ? 1 : 0;
    if (!anyOutside)
        return true;
    int k = 0;
    for (int j = 0; j < n; ++j) {
        const int m = j + 1 < n ? j + 1 : 0;
        // A convex polygon gains at most one vertex; the bound guards a caller's bad input.
        if (insideFlags[j] && k < kMaxClipVertices)
            out.points[k++] = in.points[j];
        if (insideFlags[j] != insideFlags[m] && k < kMaxClipVertices)
            out.points[k++] = crossing(in.points[j], in.points[m]);
    }
    out.count = k;
    return k >= 3;
}

} // namespace vn::e3d
