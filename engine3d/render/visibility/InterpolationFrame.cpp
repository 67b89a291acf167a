#include "engine3d/render/visibility/InterpolationFrame.h"

#include <cmath>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// The hardware reciprocal square root estimate refined by one Newton step.
float refinedRsqrt(float x)
{
    const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return 0.5f * r * (3.0f - x * r * r);
}

float approximateReciprocal(float x) { return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x))); }

float dot3(const Vect4& a, const Vect4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

void InterpolationFrame::build(const Vect4& n, const float* vx, const float* vy, const float* vz, const float* nx,
                               const float* ny, const float* nz, const int16_t vertexQuad[4],
                               const int16_t cornerQuad[4], bool reversed)
{
    Vect4 v[4];
    for (int k = 0; k < 4; ++k) {
        const int i = vertexQuad[k];
        v[k] = {vx[i], vy[i], vz[i], 0};
    }
    const Vect4 edge{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z, 0};
    const float r = refinedRsqrt(dot3(edge, edge));
    u = {edge.x * r, edge.y * r, edge.z * r, 0};
    w = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x, 0};
    float s[4], t[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = dot3(u, v[k]);
        t[k] = dot3(w, v[k]);
    }
    const float det = (s[3] - s[2]) * (t[1] - t[0]) - (s[1] - s[0]) * (t[3] - t[2]);
    float xs, xt;
    if (std::fabs(det) >= 1e-5f) {
        const float lambda = ((s[2] - s[0]) * -(t[1] - t[0]) + (t[2] - t[0]) * (s[1] - s[0])) / det;
        xs = s[2] + (s[3] - s[2]) * lambda;
        xt = t[2] + (t[3] - t[2]) * lambda;
    } else {
        // Edges 0-1 and 2-3 parallel: a point far along them.
        xs = (s[1] + s[2]) * 0.5f + (s[1] - s[0]) * 100000.0f;
        xt = (t[1] + t[2]) * 0.5f + (t[1] - t[0]) * 100000.0f;
    }
    meeting = {xs, xt, xs, xt};
    sides = {t[3] - t[0], s[3] - s[0], t[0] - xt, s[0] - xs};
    spans = {s[3] - s[0], s[2] - s[1], s[1], s[0]};
    const float sign = reversed ? -1.0f : 1.0f;
    for (int k = 0; k < 4; ++k) {
        const int c = cornerQuad[k] < 0 ? 0 : cornerQuad[k];
        normals[k] = {nx[c] * sign, ny[c] * sign, nz[c] * sign, 0};
    }
}

Vect4 InterpolationFrame::normalAt(const Vect4& p) const
{
    const float s = dot3(u, p);
    const float t = dot3(w, p);
    const float ds = s - meeting.x;
    const float dt = t - meeting.y;
    // sides = (t3 - t0, s3 - s0, t0 - Xt, s0 - Xs); spans = (s3 - s0, s2 - s1, s1, s0).
    const float a = (ds * sides.z - dt * sides.w) * approximateReciprocal(dt * sides.y - ds * sides.x);
    const float sa = spans.w + spans.x * a;
    const float sb = spans.z + spans.y * a;
    const float b = (s - sa) * approximateReciprocal(sb - sa);
    const float weights[4] = {(1 - a) * (1 - b), (1 - a) * b, a * b, a * (1 - b)};
    Vect4 sum{0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        sum.x += weights[k] * normals[k].x;
        sum.y += weights[k] * normals[k].y;
        sum.z += weights[k] * normals[k].z;
        sum.w += weights[k] * normals[k].w;
    }
    const float r = refinedRsqrt(dot3(sum, sum));
    return {sum.x * r, sum.y * r, sum.z * r, sum.w * r};
}

} // namespace vn::e3d
