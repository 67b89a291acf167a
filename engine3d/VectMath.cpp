#include "engine3d/VectMath.h"

#include "core/FatalLog.h"
#include "core/Str.h"
#include "core/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

Matrix3 identity()
{
    Matrix3 m;
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 1;
    return m;
}

// Cofactor C(r, c) of the 3x3 part.
float cofactor(const Matrix3& a, int r, int c)
{
    int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
    // Cyclic indices give the signed minor directly.
    return a.m[r0][c0] * a.m[r1][c1] - a.m[r0][c1] * a.m[r1][c0];
}

} // namespace

const Vect4 kZeroVect4{0, 0, 0, 0};
const Vect4 kOnesVect4{1, 1, 1, 0};
const Vect4 kUnitDiagonal{std::sqrt(1.0f / 3), std::sqrt(1.0f / 3), std::sqrt(1.0f / 3), 0};
const Matrix3 kIdentityMatrix = identity();
const Transform3 kIdentityTransform{identity(), {0, 0, 0, 0}};

// ---- Matrix3 -----------------------------------------------------------------------------

bool Matrix3::nearlyEquals(const Matrix3& other, float tolerance) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(m[r][c] - other.m[r][c]) < tolerance))
                return false;
    return true;
}

void Matrix3::setColumn(uint8_t column, const Vect3& v)
{
    m[0][column] = v.x;
    m[1][column] = v.y;
    m[2][column] = v.z;
}

float Matrix3::determinant() const
{
    return m[0][0] * cofactor(*this, 0, 0) + m[0][1] * cofactor(*this, 0, 1) + m[0][2] * cofactor(*this, 0, 2);
}

bool Matrix3::isDirect() const { return determinant() > 0; }

void Matrix3::cofactors(bool positive, Matrix3* out) const
{
    Matrix3 result = *out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = positive ? cofactor(*this, r, c) : -cofactor(*this, r, c);
    *out = result;
}

Vect4 Matrix3::apply(const Vect4& p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z, 0};
}

Matrix3 Matrix3::times(const Matrix3& other) const
{
    Matrix3 result;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            result.m[r][c] = m[r][0] * other.m[0][c] + m[r][1] * other.m[1][c] + m[r][2] * other.m[2][c];
    return result;
}

// ---- Transform3 --------------------------------------------------------------------------

Vect4 Transform3::apply(const Vect4& p) const
{
    Vect4 q = r.apply(p);
    return {q.x + t.x, q.y + t.y, q.z + t.z, 0};
}

void Transform3::inverse(const Transform3& a, Transform3* out)
{
    Matrix3 adjugate;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            adjugate.m[i][j] = cofactor(a.r, j, i);
    float det = a.r.determinant();
    if (det != 0)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                adjugate.m[i][j] /= det;
    out->r = adjugate;
    Vect4 moved = adjugate.apply(a.t);
    out->t = {-moved.x, -moved.y, -moved.z, 0};
}

void Transform3::compose(const Transform3& first, const Transform3& then)
{
    Matrix3 rotation = then.r.times(first.r);
    Vect4 moved = then.r.apply(first.t);
    r = rotation;
    t = {moved.x + then.t.x, moved.y + then.t.y, moved.z + then.t.z, 0};
}

void Transform3::composeTranslation(const Transform3& first, const Transform3& then)
{
    Vect4 moved = then.r.apply(first.t);
    r = then.r;
    t = {moved.x + then.t.x, moved.y + then.t.y, moved.z + then.t.z, 0};
}

void Transform3::applyToArrays(const float* xs, const float* ys, const float* zs, int count,
                               float* outX, float* outY, float* outZ) const
{
    // Four points at a time, each lane as r00 x + r01 y + r02 z + t.x in that order (the same
    // bits as one point at a time); a group's inputs are read before its outputs are written, so
    // the outputs may be the inputs.
    const __m128 r00 = _mm_set1_ps(r.m[0][0]), r01 = _mm_set1_ps(r.m[0][1]), r02 = _mm_set1_ps(r.m[0][2]);
    const __m128 r10 = _mm_set1_ps(r.m[1][0]), r11 = _mm_set1_ps(r.m[1][1]), r12 = _mm_set1_ps(r.m[1][2]);
    const __m128 r20 = _mm_set1_ps(r.m[2][0]), r21 = _mm_set1_ps(r.m[2][1]), r22 = _mm_set1_ps(r.m[2][2]);
    const __m128 tx = _mm_set1_ps(t.x), ty = _mm_set1_ps(t.y), tz = _mm_set1_ps(t.z);
    auto row = [](__m128 a, __m128 b, __m128 c, __m128 x, __m128 y, __m128 z, __m128 t) {
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, x), _mm_mul_ps(b, y)), _mm_mul_ps(c, z)), t);
    };
    for (int base = 0; base < count; base += 4) {
        const __m128 x = _mm_loadu_ps(xs + base), y = _mm_loadu_ps(ys + base), z = _mm_loadu_ps(zs + base);
        _mm_storeu_ps(outX + base, row(r00, r01, r02, x, y, z, tx));
        _mm_storeu_ps(outY + base, row(r10, r11, r12, x, y, z, ty));
        _mm_storeu_ps(outZ + base, row(r20, r21, r22, x, y, z, tz));
    }
}

// ---- BoundingBox -------------------------------------------------------------------------

void BoundingBox::transformFrom(const BoundingBox& box, const Transform3& tr)
{
    valid = box.valid;
    if (valid) {
        min = tr.apply(box.min);
        max = tr.apply(box.max);
    }
}

float BoundingBox::sizeX() const { return valid ? max.x - min.x : 0; }
float BoundingBox::sizeY() const { return valid ? max.y - min.y : 0; }

float BoundingBox::originRadius() const
{
    float x = std::max(std::fabs(min.x), std::fabs(max.x));
    float y = std::max(std::fabs(min.y), std::fabs(max.y));
    float z = std::max(std::fabs(min.z), std::fabs(max.z));
    return std::sqrt(x * x + y * y + z * z);
}

// The square root of the largest eigenvalue of the symmetric M = m^T m, in closed form: with
// q = trace / 3 and p the spread of M - q I, the eigenvalues are q + 2 p cos of the three
// thirds of one angle.
float largestStretch(const Matrix3& m)
{
    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = double(m.m[0][r]) * m.m[0][c] + double(m.m[1][r]) * m.m[1][c] + double(m.m[2][r]) * m.m[2][c];
    const double offDiagonal = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    double largest;
    if (offDiagonal == 0) {
        largest = std::max({a[0][0], a[1][1], a[2][2]});
    } else {
        const double q = (a[0][0] + a[1][1] + a[2][2]) / 3;
        const double spread = (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) +
                              (a[2][2] - q) * (a[2][2] - q) + 2 * offDiagonal;
        const double p = std::sqrt(spread / 6);
        double b[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                b[r][c] = (a[r][c] - (r == c ? q : 0)) / p;
        const double determinant = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                                   b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                                   b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
        const double angle = std::acos(std::clamp(determinant / 2, -1.0, 1.0)) / 3;
        largest = q + 2 * p * std::cos(angle);
    }
    return float(std::sqrt(std::max(largest, 0.0)));
}

BoundingSphere BoundingSphere::movedBy(const Transform3& tr) const
{
    if (isEmpty())
        return *this;
    const Vect4 moved = tr.apply(toVect4(centre));
    return {{moved.x, moved.y, moved.z}, radius * largestStretch(tr.r)};
}

void BoundingBox::merge(const BoundingBox& other)
{
    if (!other.valid)
        return;
    if (!valid) {
        *this = other;
        return;
    }
    min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z), min.w};
    max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z), max.w};
}

void BoundingBox::addPoints(const Vect4 points[8])
{
    for (int i = 0; i < 8; ++i) {
        const Vect4& p = points[i];
        if (!valid) {
            min = max = p;
            valid = 1;
            continue;
        }
        float* lo[3] = {&min.x, &min.y, &min.z};
        float* hi[3] = {&max.x, &max.y, &max.z};
        const float v[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (v[axis] < *lo[axis])
                *lo[axis] = v[axis];
            else if (v[axis] > *hi[axis])
                *hi[axis] = v[axis];
        }
    }
}

void BoundingBox::corners(const Transform3& tr, Vect4 out[8]) const
{
    const Vect4 c[8] = {{max.x, min.y, min.z, 0}, {max.x, max.y, min.z, 0}, {min.x, max.y, min.z, 0},
                        {min.x, min.y, min.z, 0}, {max.x, min.y, max.z, 0}, {max.x, max.y, max.z, 0},
                        {min.x, max.y, max.z, 0}, {min.x, min.y, max.z, 0}};
    for (int i = 0; i < 8; ++i) {
        Vect4 moved = tr.apply(c[i]);
        out[i].x = moved.x;
        out[i].y = moved.y;
        out[i].z = moved.z;
    }
}

void BoundingBox::splitLongestAxis(BoundingBox* upper, BoundingBox* lower) const
{
    *upper = *this;
    *lower = *this;
    float ex = max.x - min.x, ey = max.y - min.y, ez = max.z - min.z;
    int axis = 0;
    if (ey > ex)
        axis = 1;
    if (ez > ex && ez > ey)
        axis = 2;
    float* const upperMin[3] = {&upper->min.x, &upper->min.y, &upper->min.z};
    float* const lowerMax[3] = {&lower->max.x, &lower->max.y, &lower->max.z};
    const float lo[3] = {min.x, min.y, min.z};
    const float hi[3] = {max.x, max.y, max.z};
    float middle = (lo[axis] + hi[axis]) * 0.5f;
    *upperMin[axis] = middle;
    *lowerMax[axis] = middle;
}

// ---- Window2, IntRect --------------------------------------------------------------------

Window2 Window2::fromCorners(const float lo[2], const float hi[2]) { return {lo[0], hi[0], lo[1], hi[1]}; }

Window2 Window2::centeredOn(const int16_t size[2])
{
    float w = size[0], h = size[1];
    return {-w / 2, w / 2, -h / 2, h / 2};
}

void Window2::shrink(float margin)
{
    xmin += margin;
    ymin += margin;
    xmax -= margin;
    ymax -= margin;
}

void IntRect::toOriginAndSize(int16_t out[4]) const
{
    if (!valid) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    out[0] = left;
    out[1] = top;
    out[2] = int16_t(right - left + 1);
    out[3] = int16_t(bottom - top + 1);
}

// ---- free functions ----------------------------------------------------------------------

void normalizeByMax(Vect3& v)
{
    float m = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    if (m == 0)
        return;
    float inverse = 1 / m;
    v.x *= inverse;
    v.y *= inverse;
    v.z *= inverse;
}

bool nearlyEquals(const Vect3& a, const Vect3& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

Matrix3* InitRotMat(float angle, uint8_t axis, Matrix3* m)
{
    if (axis > 2) {
        fatalLog("VectMath, InitRotMat: axe invalide");
        return m;
    }
    float c = std::cos(angle), s = std::sin(angle);
    int b = (axis + 1) % 3, d = (axis + 2) % 3;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            m->m[r][k] = 0;
    m->m[axis][axis] = 1;
    m->m[b][b] = c;
    m->m[b][d] = -s;
    m->m[d][b] = s;
    m->m[d][d] = c;
    return m;
}

Matrix3 objectAttitudeMatrix(const Vect3& attitude)
{
    float ca = std::cos(attitude.x), sa = std::sin(attitude.x);
    float cb = std::cos(attitude.y), sb = std::sin(attitude.y);
    float cc = std::cos(attitude.z), sc = std::sin(attitude.z);
    Matrix3 m;
    m.m[0][0] = ca * cb;
    m.m[0][1] = -ca * sb * sc - sa * cc;
    m.m[0][2] = sa * sc - ca * sb * cc;
    m.m[1][0] = sa * cb;
    m.m[1][1] = ca * cc - sa * sb * sc;
    m.m[1][2] = -ca * sc - sa * sb * cc;
    m.m[2][0] = sb;
    m.m[2][1] = cb * sc;
    m.m[2][2] = cb * cc;
    return m;
}

void formatVect3(char* buffer, const Vect3& v)
{
    Str text = vect3ToAttrText(v);
    std::memcpy(buffer, text.c_str(), std::size_t(text.length()) + 1);
}

void parseVect3(Vect3* v, const char* text) { *v = attrTextToVect3(Str(text)); }

} // namespace vn::e3d
