#include "ui/RangeMapping.h"

#include <cmath>

namespace vn {

void RangeMapping::set(const DRange& from, const DRange& to)
{
    double fromWidth = from.max - from.min;
    double toWidth = to.max - to.min;
    if (std::fabs(fromWidth) < 1e-20 || std::fabs(toWidth) < 1e-20) {
        ratio = 0;
        offset = to.min + toWidth * 0.5;
        backRatio = 0;
        backOffset = from.min + fromWidth * 0.5;
        return;
    }
    double k = to.min * from.max - to.max * from.min;
    offset = k / fromWidth;
    ratio = toWidth / fromWidth;
    backOffset = -k / toWidth;
    backRatio = fromWidth / toWidth;
}

} // namespace vn
