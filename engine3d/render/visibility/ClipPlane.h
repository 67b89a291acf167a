// Clipping planes of the view volumes: a plane (nx, ny, nz, d) keeps the points p with
// n.p + d > 0 strictly (a point on the plane is outside). ClipPolygon is a convex polygon of at
// most kMaxClipVertices vertices (four floats each, the fourth not read by clipping); one pass
// of clipPolygon clips it by one plane, Sutherland-Hodgman style.
#pragma once

#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

// The faces clipped by a view volume have at most four vertices and gain at most one per plane.
inline constexpr int kMaxClipVertices = 16;

struct ClipPolygon {
    int32_t count = 0;
    Vect4 points[kMaxClipVertices];

    // The count and the x, y, z of every vertex.
    void copyFrom(const ClipPolygon& other);
};

// Set by a clip when a vertex was outside.
struct ClipResult {
    uint8_t clipped = 0;
};

struct ClipPlane {
    float nx = 0;
    float ny = 0;
    float nz = 0;
    float d = 0;

    // Through three points; the side from which they turn counter-clockwise (right-handed) is
    // inside. The normal has length 1, or stays 0 for three collinear points.
    static ClipPlane fromPoints(const Vect4& p1, const Vect4& p2, const Vect4& p3);

    float valueAt(float x, float y, float z) const { return nx * x + ny * y + nz * z + d; }
    bool isInside(const Vect4& p) const { return valueAt(p.x, p.y, p.z) > 0; }
    // Whether one of the points is strictly inside; false for no point.
    bool anyInside(const float* xs, const float* ys, const float* zs, int count) const;
    // Flags each vertex of `in`; when one is outside, writes the clipped polygon to `out` (else
    // `out` is left alone and the caller keeps `in`). False when fewer than three vertices remain.
    bool clipPolygon(const ClipPolygon& in, ClipPolygon& out, uint8_t* insideFlags, ClipResult& result) const;
    // The point of the segment a -> b on the plane (a itself when the segment is parallel).
    Vect4 crossing(const Vect4& a, const Vect4& b) const;
};

} // namespace vn::e3d
