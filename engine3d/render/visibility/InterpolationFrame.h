// Smooth shading of a face: when a face is drawn with corner normals, the drawing area builds
// its interpolation frame from the face's camera-space vertices and corner normals; shading
// interpolates the normal of every sample of the face from it at the sample's camera position.
// The frame describes points by their coordinates s = U . p and t = W . p in the face's plane
// (U along edge 0-1, W = n x U), and keeps the meeting point X of the lines through edges 0-1
// and 2-3, from which a point's position across the quad is found.
#pragma once

#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

struct alignas(16) InterpolationFrame {
    Vect4 u;
    Vect4 w;
    Vect4 meeting;    // (Xs, Xt, Xs, Xt)
    Vect4 sides;      // (t3 - t0, s3 - s0, t0 - Xt, s0 - Xs)
    Vect4 spans;      // (s3 - s0, s2 - s1, s1, s0)
    Vect4 normals[4]; // corner normals, negated for a face drawn reversed

    // n: the face normal; vx, vy, vz: camera vertices; nx, ny, nz: corner normals; the face's
    // vertex quad and corner quad (a triangle repeats its third vertex).
    void build(const Vect4& n, const float* vx, const float* vy, const float* vz, const float* nx, const float* ny,
               const float* nz, const int16_t vertexQuad[4], const int16_t cornerQuad[4], bool reversed);
    // The unit normal at camera position p (x, y, z, and a fourth lane interpolated alike).
    Vect4 normalAt(const Vect4& p) const;
};

} // namespace vn::e3d
