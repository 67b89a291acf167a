#include "components/styles/Positioners.h"

#include "components/styles/OptionChoices.h"

#include <cmath>

namespace vn {

int32_t FloatPos::getOffset(int32_t space, int32_t size)
{
    const float value = std::floor(float((double(space) - double(size)) * double(ratio.get()) + 0.5));
    if (std::isnan(value))
        return 0;   // only a ratio read from a file can be no number
    constexpr float limit = 2147483648.0f;
    if (std::fabs(value) >= limit)
        return value < 0 ? -2147483632 : 2147483632;
    return int32_t(value);
}

Ref<NamedSeq> makePositionerSeq()
{
    return makeChoiceList(makeObj<MinAligner>(), makeObj<Centerer>(), makeObj<MaxAligner>());
}

} // namespace vn
