#include "components/quantities/Units.h"

namespace vn {

LinScalarTransf::LinScalarTransf(double ratioValue, double offsetValue) : ratio(ratioValue), offset(offsetValue)
{
    constexpr double smallestRatio = 1e-20;
    if (ratio.get() < smallestRatio)
        ratio = smallestRatio;
}

StandardUnit::StandardUnit(const Str& unitName, const Str& symbol) : Unit(unitName, symbol)
{
    setTransform(makeObj<ScalarIdentity>());
}

LinAltUnit::LinAltUnit(const Str& unitName, const Str& symbol, double ratio, double offset) : AltUnit(unitName, symbol)
{
    setTransform(makeObj<LinScalarTransf>(ratio, offset));
}

} // namespace vn
