// A linear mapping of one real interval onto another and back. set() computes the four
// coefficients; applying the mapping is one multiply and one add in either direction, with no
// clamping (values outside a range are extrapolated along the same line).
#pragma once

#include "core/ValueTypes.h"

namespace vn {

struct RangeMapping {
    double offset;
    double ratio;
    double backOffset;
    double backRatio;

    // from = [min1, max1] onto to = [min2, max2]; either bound may be the larger. A range
    // narrower than 1e-20 makes both directions constant: every value goes to the middle of
    // the other range.
    void set(const DRange& from, const DRange& to);
    double forward(double x) const { return x * ratio + offset; }
    double backward(double y) const { return y * backRatio + backOffset; }
};

} // namespace vn
