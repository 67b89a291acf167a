#include "components/logic/RandomGenerator.h"

#include "platform/sys/RuntimeRandom.h"

#include <cmath>

namespace vn {

namespace {

const float s_randomScale = static_cast<float>(0.5 / 16383.5);

// The source range of every draw.
const DRange s_sourceRange{-0.5, 0.5};

// The linear map of one range onto another: x * ratio + offset. A range narrower than 1e-20
// maps everything onto the middle of the target.
struct LinearMapping {
    double offset = 0.0;
    double ratio = 1.0;

    LinearMapping(const DRange& from, const DRange& to)
    {
        const double fromWidth = from.max - from.min;
        const double toWidth = to.max - to.min;
        if (std::fabs(fromWidth) < 1e-20 || std::fabs(toWidth) < 1e-20) {
            ratio = 0.0;
            offset = to.min + 0.5 * toWidth;
            return;
        }
        ratio = toWidth / fromWidth;
        offset = (to.min * from.max - to.max * from.min) / fromWidth;
    }
};

} // namespace

double randomSigned() { return (plat::runtimeRand() - 16383.5) * static_cast<double>(s_randomScale); }

// ---- Random -----------------------------------------------------------------------------------

Random::Random()
{
    declareInput<&Random::setRange>(range, "RangeToken");
    declareInput<&Random::nextValue>(next, "StatelessToken");
    declareOutput(val, "RealToken");
}

void Random::setRange(Ref<RangeToken> token) { m_range = token->value(); }

void Random::nextValue()
{
    const LinearMapping mapping(s_sourceRange, m_range);
    const double value = randomSigned() * mapping.ratio + mapping.offset;
    val->emit(makeObj<RealTk>(static_cast<float>(value)));
}

} // namespace vn
