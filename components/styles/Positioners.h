// The positioners: where, from the start of a space, an item of some extent goes.
//   MinAligner "Min"       at the start: 0
//   Centerer   "Center"    (space - size) / 2, rounded toward zero
//   MaxAligner "Max"       at the end: space - size
//   FloatPos   "Floating"  at `ratio` of the free room (0 the start, 1 the end), rounded half up
// An item larger than the space gets a negative offset (but from MinAligner). Differences are
// taken without overflow.
#pragma once

#include "core/Atom.h"
#include "tokens/StyleOptions.h"

namespace vn {

class MinAligner : public IPositioner {
    VN_OBJ(MinAligner)
    MinAligner() = default;
    Str getName() const override { return Str("Min"); }
    int32_t getOffset(int32_t, int32_t) override { return 0; }
};

class Centerer : public IPositioner {
    VN_OBJ(Centerer)
    Centerer() = default;
    Str getName() const override { return Str("Center"); }
    int32_t getOffset(int32_t space, int32_t size) override { return int32_t((int64_t(space) - size) / 2); }
};

class MaxAligner : public IPositioner {
    VN_OBJ(MaxAligner)
    MaxAligner() = default;
    Str getName() const override { return Str("Max"); }
    int32_t getOffset(int32_t space, int32_t size) override { return int32_t(int64_t(space) - size); }
};

class FloatPos : public IPositioner {
    VN_OBJ(FloatPos)
    VN_ATOM(float, ratio, 0.5f);
    FloatPos() = default;
    explicit FloatPos(float where) : ratio(where) {}
    Str getName() const override { return Str("Floating"); }
    // floor((space - size) x ratio + 0.5), the sum taken as a 32-bit float; a magnitude of 2^31
    // or more gives 2147483632 with the sign, a ratio that is not a number gives 0.
    int32_t getOffset(int32_t space, int32_t size) override;
};

} // namespace vn
