#include "core/ColorMath.h"

#include "core/ColorTables.h"

namespace vn {

void mixCol24(Col24* out, const Col24& a, const Col24& b, float w)
{
    const float rest = static_cast<float>(1.0 - static_cast<double>(w));
    auto mix = [&](uint8_t x, uint8_t y) {
        const float sum = byteToUnit[x] * w + byteToUnit[y] * rest;
        return unitToByte(sum);
    };
    const Col24 result(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
    *out = result;
}

namespace {

constexpr ColorMatrix makeRgbToYiq()
{
    return ColorMatrix{{{0.3f, 0.59f, 0.11f, 0.0f}, {0.5f, -0.23f, -0.27f, 0.0f}, {0.2f, -0.5f, 0.3f, 0.0f}}};
}

// Cofactor (r, c): the signed minor, computed in single precision.
constexpr float cofactor(const ColorMatrix& m, int r, int c)
{
    const int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
    const int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
    // The cyclic choice of rows and columns already carries the sign of (r, c).
    return m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1];
}

constexpr ColorMatrix makeInverse(const ColorMatrix& m)
{
    float cofactors[3][3]{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cofactors[r][c] = cofactor(m, r, c);
    const float determinant = m[0][0] * cofactors[0][0] + m[0][1] * cofactors[0][1] + m[0][2] * cofactors[0][2];
    // A singular matrix keeps its adjugate unscaled.
    const float scale = determinant != 0.0f ? 1.0f / determinant : 1.0f;
    ColorMatrix inverse{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse[r][c] = cofactors[c][r] * scale;   // adjugate = transposed cofactors
    return inverse;
}

} // namespace

constinit const ColorMatrix rgbToYiq = makeRgbToYiq();
constinit const ColorMatrix yiqToRgb = makeInverse(makeRgbToYiq());

void applyColorMatrix(const ColorMatrix& matrix, const float in[3], float out[3])
{
    float result[3];
    for (int r = 0; r < 3; ++r)
        result[r] = matrix[r][0] * in[0] + matrix[r][1] * in[1] + matrix[r][2] * in[2];
    out[0] = result[0];
    out[1] = result[1];
    out[2] = result[2];
}

const float editBackColor[3] = {1.0f, 0.99f, 0.94f};
const float blackColor[3] = {0.0f, 0.0f, 0.0f};

} // namespace vn
