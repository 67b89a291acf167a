// Small plain values the engine's attributes and tokens carry: sizes, boxes, intervals and
// 3D vectors. Sizes and boxes are signed 16-bit, as the engine's stored records keep them.
#pragma once

#include <cstdint>

namespace vn {

// A pair of sizes: width and height.
struct Dims {
    int16_t width = 0;
    int16_t height = 0;
    friend bool operator==(const Dims&, const Dims&) = default;
};

// The place of a box: x, y, cx, cy.
struct PosDims {
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    friend bool operator==(const PosDims&, const PosDims&) = default;
};

// An interval of two values, kept in the order given.
template <class Min, class Max>
struct Range {
    Min min{};
    Max max{};
    friend bool operator==(const Range&, const Range&) = default;
};

using DRange = Range<double, double>;

// A 3D vector of single-precision floats.
struct Vect3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vect3&, const Vect3&) = default;
};

} // namespace vn
