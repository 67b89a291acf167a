// The 3D engine's value types: Vect4 (16-byte aligned, one four-lane operand), Matrix3 (three
// rows of four floats, element (r, c) is float 4r + c; the fourth float of a row is carried
// along and never read), Transform3 (a rotation R then a translation t: p -> R p + t),
// axis-aligned BoundingBox, Window2 and IntRect, with the rotation builders and the batch
// transform the renderer runs over 16-byte aligned coordinate arrays. Vect3 is the engine's
// attribute value type (core/ValueTypes.h); its operations here are free functions.
#pragma once

#include "core/ValueTypes.h"

#include <cstdint>

namespace vn::e3d {

struct alignas(16) Vect4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
};

struct alignas(16) Matrix3 {
    float m[3][4] = {};

    float& at(int row, int column) { return m[row][column]; }
    float at(int row, int column) const { return m[row][column]; }

    // The nine elements each strictly within the tolerance of the other's.
    bool nearlyEquals(const Matrix3& other, float tolerance) const;
    // Elements (0, c), (1, c), (2, c) become v.
    void setColumn(uint8_t column, const Vect3& v);
    float determinant() const;
    // Determinant > 0: a rotation without reflection.
    bool isDirect() const;
    // out(r, c) = the cofactor C(r, c) (not transposed), or -C(r, c) when not positive.
    void cofactors(bool positive, Matrix3* out) const;
    Vect4 apply(const Vect4& p) const;
    // this x other.
    Matrix3 times(const Matrix3& other) const;
};

struct alignas(16) Transform3 {
    Matrix3 r;
    Vect4 t;

    Vect4 apply(const Vect4& p) const;
    // out.R = adjugate / determinant (undivided when the determinant is exactly 0),
    // out.t = -(out.R a.t).
    static void inverse(const Transform3& a, Transform3* out);
    // This becomes first, then `then`: R = then.R first.R, t = then.R first.t + then.t.
    void compose(const Transform3& first, const Transform3& then);
    // R = then.R (all twelve floats), t = then.R first.t + then.t.
    void composeTranslation(const Transform3& first, const Transform3& then);
    // Moves `count` points held in 16-byte aligned arrays padded to four, four at a time; the
    // outputs may be the inputs.
    void applyToArrays(const float* xs, const float* ys, const float* zs, int count,
                       float* outX, float* outY, float* outZ) const;
};

struct BoundingBox {
    Vect4 min;
    Vect4 max;
    uint8_t valid = 0;

    // Only the two corners are moved (under a rotation min <= max need not hold).
    void transformFrom(const BoundingBox& box, const Transform3& tr);
    float sizeX() const;
    float sizeY() const;
    // Radius about the origin of a sphere holding the box; the valid flag is not consulted.
    float originRadius() const;
    void merge(const BoundingBox& other);
    void addPoints(const Vect4 points[8]);
    // The eight corners moved by tr, in the order (X,y,z) (X,Y,z) (x,Y,z) (x,y,z) (X,y,Z)
    // (X,Y,Z) (x,Y,Z) (x,y,Z), upper case being the max coordinate.
    void corners(const Transform3& tr, Vect4 out[8]) const;
    // Cuts the box at the middle of its longest axis (y when longer than x, z when longer than
    // both; ties keep the earlier axis); `upper` keeps the max corner, `lower` the min corner.
    void splitLongestAxis(BoundingBox* upper, BoundingBox* lower) const;
};

// A ball holding what an object shows, in the object's own coordinates; a negative radius when
// it shows nothing. Moved by a part's placement, it keeps holding what it held, and its radius
// does not grow when the placement turns it (unlike the box of a turned box).
struct BoundingSphere {
    Vect3 centre;
    float radius = -1;

    bool isEmpty() const { return !(radius >= 0); }
    // The ball holding this one once moved by tr: its centre moved, its radius times the
    // largest stretch of tr's matrix.
    BoundingSphere movedBy(const Transform3& tr) const;
};

struct Window2 {
    float xmin = 0;
    float xmax = 0;
    float ymin = 0;
    float ymax = 0;

    static Window2 fromCorners(const float lo[2], const float hi[2]);
    static Window2 centeredOn(const int16_t size[2]);
    void shrink(float margin);
};

struct IntRect {
    int16_t left = 0;
    int16_t right = 0;
    int16_t top = 0;
    int16_t bottom = 0;
    uint8_t valid = 0;

    // (left, top, width, height) when valid, else zeros.
    void toOriginAndSize(int16_t out[4]) const;
};

// How much the matrix lengthens a vector at most (its largest singular value).
float largestStretch(const Matrix3& m);

// Process-wide constants.
extern const Vect4 kZeroVect4;
extern const Vect4 kOnesVect4;       // (1, 1, 1, 0)
extern const Vect4 kUnitDiagonal;    // sqrt(1/3) in x, y, z
extern const Matrix3 kIdentityMatrix;
extern const Transform3 kIdentityTransform;

// Vect3 operations.
void normalizeByMax(Vect3& v);
bool nearlyEquals(const Vect3& a, const Vect3& b, float tolerance);
inline Vect4 toVect4(const Vect3& v) { return {v.x, v.y, v.z, 0}; }

// The rotation by `angle` radians about axis 0 (x), 1 (y) or 2 (z); only the nine elements are
// written. Another axis logs "VectMath, InitRotMat: axe invalide" and leaves m unchanged.
Matrix3* InitRotMat(float angle, uint8_t axis, Matrix3* m);

// Rz(a) Ry(-b) Rx(c) for the attitude angles (a, b, c) in radians.
Matrix3 objectAttitudeMatrix(const Vect3& attitude);

// The attribute text form of a Vect3: "%g,%g,%g", read back split at the first two commas.
void formatVect3(char* buffer, const Vect3& v);
void parseVect3(Vect3* v, const char* text);

} // namespace vn::e3d
