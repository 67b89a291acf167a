#include "core/Col24.h"

#include <cmath>

namespace vn {

namespace {

uint8_t unitToRoundedByte(float v)
{
    const float sum = v * 255.0f + 0.5f;
    const float rounded = std::floor(sum);
    if (!(rounded > 0.0f))   // NaN included
        return 0;
    if (rounded > 255.0f)
        return 255;
    return static_cast<uint8_t>(rounded);
}

} // namespace

void Col24::setFromUnitRGB(const float rgb[3])
{
    red = unitToRoundedByte(rgb[0]);
    green = unitToRoundedByte(rgb[1]);
    blue = unitToRoundedByte(rgb[2]);
}

} // namespace vn
