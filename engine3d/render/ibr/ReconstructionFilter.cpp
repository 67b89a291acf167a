#include "engine3d/render/ibr/ReconstructionFilter.h"

#include <cmath>

namespace vn::e3d {

namespace {

constexpr float kSinglePi = 3.14159274f;

} // namespace

RaisedCosineFilter::RaisedCosineFilter(float filterRadius)
    : m_radius(filterRadius), m_piOverRadius(kSinglePi / filterRadius)
{
}

float RaisedCosineFilter::value(float x) const
{
    if (std::fabs(x) >= m_radius)
        return 0;
    const long double angle = std::fabs(static_cast<long double>(x) * m_piOverRadius);
    return static_cast<float>((std::cos(angle) + 1.0L) * 0.5L);
}

} // namespace vn::e3d
