// Passive signal generators: processors that emit pure signals in reaction to something else.
// EdgeDetect turns changes of a Boolean into signals on rise and fall; Starter emits one signal
// at the first idle pass of its visible work screen (after the links of that pass); SigRepeat
// turns one signal into count signals.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

// ---- SignalGenerator, PassiveSigGen: the bases of the signal generators ---------------------------
class SignalGenerator : public StdProcessor {
protected:
    SignalGenerator() = default;
};

class PassiveSigGen : public SignalGenerator {
protected:
    PassiveSigGen() = default;
};

// ---- EdgeDetect: a signal on rise when a goes true, on fall when it goes false ---------------------
class EdgeDetect : public PassiveSigGen {
    VN_OBJ(EdgeDetect)
    VN_DATA_INPUT(a);
    VN_EV_OUTPUT(rise);
    VN_EV_OUTPUT(fall);

    EdgeDetect();
    void setA(Ref<BooleanToken> token);

private:
    bool m_previous = false;
};

// ---- Starter: one signal on init in the life of the processor --------------------------------------
class Starter : public PassiveSigGen {
    VN_OBJ(Starter)
    VN_EV_OUTPUT(init);

    Starter();
    // Fires the first time, in design mode as well as at run time.
    void onIdle(bool edited) override;
    bool pollsAtIdle() override { return true; }

private:
    bool m_fired = false;
};

// ---- SigRepeat: each signal at sig gives count signals on rep ----------------------------------------
class SigRepeat : public PassiveSigGen {
    VN_OBJ(SigRepeat)
    VN_EV_INPUT(sig);
    VN_DATA_INPUT(count);
    VN_EV_OUTPUT(rep);

    // The largest repeat count taken.
    static constexpr int32_t maximumCount = 1000000;

    SigRepeat();
    void repeat();
    // 0 to maximumCount becomes the repeat count; other values are ignored.
    void setCount(Ref<IntegerToken> token);
    int32_t repeatCount() const { return m_count; }

private:
    int32_t m_count = 0;
};

} // namespace vn
