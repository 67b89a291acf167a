#include "components/logic/RandomGenerator.h"

#include "platform/sys/RuntimeRandom.h"
#include "ui/RangeMapping.h"

namespace vn {

namespace {

const float s_randomScale = static_cast<float>(0.5 / 16383.5);

// The source range of every draw.
const DRange s_sourceRange{-0.5, 0.5};

// A value in [-0.5, 0.5]: (k - 16383.5) * m, k the calling thread's next run-time random
// integer (0 to 32767) and m = 0.5 / 16383.5 held as a 32-bit float. Never seeds.
double randomSigned() { return (plat::runtimeRand() - 16383.5) * static_cast<double>(s_randomScale); }

} // namespace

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
    RangeMapping mapping;
    mapping.set(s_sourceRange, m_range);
    const double value = mapping.forward(randomSigned());
    val->emit(makeObj<RealTk>(static_cast<float>(value)));
}

} // namespace vn
