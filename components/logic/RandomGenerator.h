// Random: on every signal at next, a pseudo-random real spread uniformly over the range in
// force. The draw comes from the calling thread's run-time generator (15-bit values, never
// seeded here), mapped from [-0.5, 0.5] onto the range by a linear range mapping.
#pragma once

#include "core/StdProcessor.h"
#include "core/ValueTypes.h"
#include "tokens/BasicTokens.h"
#include "tokens/RangeSizeTokens.h"

namespace vn {

// ---- Random ---------------------------------------------------------------------------------------
class Random : public StdProcessor {
    VN_OBJ(Random)
    VN_DATA_INPUT(range);
    VN_EV_INPUT(next);
    VN_EV_OUTPUT(val);

    Random();
    // Takes the range of the token; emits nothing.
    void setRange(Ref<RangeToken> token);
    // Draws one value on the current range and emits it.
    void nextValue();

    const DRange& currentRange() const { return m_range; }

private:
    DRange m_range{0.0, 1.0};
};

} // namespace vn
