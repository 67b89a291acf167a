#include "engine3d/render/panorama/BlockDct.h"

#include <cmath>

namespace vn::e3d {

namespace {

BlockDctConstants makeConstants()
{
    const float pi = 3.14159265358979f;
    const float c1 = std::cos(pi / 16), s1 = std::sin(pi / 16);
    const float c3 = std::cos(3 * pi / 16), s3 = std::sin(3 * pi / 16);
    const float c6 = std::cos(6 * pi / 16), s6 = std::sin(6 * pi / 16);
    BlockDctConstants k{};
    k.k0 = 1.0f / (2.0f * std::sqrt(2.0f));
    k.r2 = std::sqrt(2.0f);
    k.f0 = c3 * k.k0;
    k.f1 = (s3 - c3) * k.k0;
    k.f2 = -(s3 + c3) * k.k0;
    k.g0 = c1 * k.k0;
    k.g1 = -(s1 + c1) * k.k0;
    k.g2 = (s1 - c1) * k.k0;
    k.h0 = c6 / 2;
    k.h1 = (s6 - c6) / 2;
    k.h2 = -(s6 + c6) / 2;
    return k;
}

const BlockDctConstants s_constants = makeConstants();

// One forward 8-point transform of the values at v[0], v[step], ..., v[7 step].
inline void forward8(float* v, int step)
{
    const BlockDctConstants& k = s_constants;
    const float x0 = v[0], x1 = v[step], x2 = v[2 * step], x3 = v[3 * step];
    const float x4 = v[4 * step], x5 = v[5 * step], x6 = v[6 * step], x7 = v[7 * step];
    const float a = x0 - x7, b = x3 - x4, c = x2 - x5, d = x1 - x6;
    const float m = (a + b) * k.f0;
    const float pa = k.f1 * a + m, pb = k.f2 * b + m;
    const float n = (c + d) * k.g0;
    const float pc = k.g1 * c + n, pd = k.g2 * d + n;
    const float s07 = x0 + x7, s34 = x3 + x4, s16 = x1 + x6, s25 = x2 + x5;
    const float e = s07 + s34, t = s07 - s34, f = s16 + s25, u = s16 - s25;
    const float q = (t + u) * k.h0;
    v[0] = (e + f) * k.k0;
    v[4 * step] = (e - f) * k.k0;
    v[step] = (pb + pd) + (pa + pc);
    v[7 * step] = (pb + pd) - (pa + pc);
    v[3 * step] = (pb - pd) * k.r2;
    v[5 * step] = (pa - pc) * k.r2;
    v[2 * step] = k.h1 * t + q;
    v[6 * step] = k.h2 * u + q;
}

// One inverse 8-point transform of the values at v[0], v[step], ..., v[7 step].
inline void inverse8(float* v, int step)
{
    const BlockDctConstants& k = s_constants;
    const float X0 = v[0], X1 = v[step], X2 = v[2 * step], X3 = v[3 * step];
    const float X4 = v[4 * step], X5 = v[5 * step], X6 = v[6 * step], X7 = v[7 * step];
    const float l = (X0 + X4) * k.k0, h = (X0 - X4) * k.k0;
    const float b = (X2 + X6) * k.h0;
    const float c = k.h1 * X2 + b;
    const float b2 = b + k.h2 * X6;
    const float o = X1 - X7, s = X1 + X7, r = k.r2 * X5, a = k.r2 * X3;
    const float d = k.f0 * ((o + r) + (s + a));
    const float e = k.f1 * (o + r) + d;
    const float d2 = d + k.f2 * (s + a);
    const float f = k.g0 * ((o - r) + (s - a));
    const float g = k.g2 * (s - a) + f;
    const float f2 = f + k.g1 * (o - r);
    v[0] = l + c + e;
    v[7 * step] = l + c - e;
    v[step] = h + b2 + g;
    v[6 * step] = h + b2 - g;
    v[2 * step] = h - b2 + f2;
    v[5 * step] = h - b2 - f2;
    v[3 * step] = l - c + d2;
    v[4 * step] = l - c - d2;
}

} // namespace

const BlockDctConstants& blockDctConstants() { return s_constants; }

void forwardBlockDct(float block[64])
{
    for (int row = 0; row < 8; ++row)
        forward8(block + 8 * row, 1);
    for (int column = 0; column < 8; ++column)
        forward8(block + column, 8);
}

void inverseBlockDct(float block[64], int lastRow)
{
    if (lastRow <= 0) {
        // Only row 0: every column then holds one coefficient, whose inverse is k0 times it.
        inverse8(block, 1);
        const float k0 = s_constants.k0;
        for (int column = 0; column < 8; ++column)
            block[column] *= k0;
        for (int row = 1; row < 8; ++row)
            for (int column = 0; column < 8; ++column)
                block[8 * row + column] = block[column];
        return;
    }
    const int rows = lastRow >= 4 ? 8 : 4;
    for (int row = 0; row < rows; ++row)
        inverse8(block + 8 * row, 1);
    for (int column = 0; column < 8; ++column)
        inverse8(block + column, 8);
}

} // namespace vn::e3d
