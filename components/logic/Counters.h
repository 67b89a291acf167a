// Counters: three signal inputs count up, down and back to 0 by the step in force, which a
// data input sets silently; every count change (and the view's afterKeyStroke call, made once
// right after the processor's window exists) emits the count. Integer counts wrap modulo 2^32;
// real counts are 32-bit floats.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

// ---- CounterProcessor: the three signal inputs and the step input's record ---------------------
class CounterProcessor : public StdProcessor {
public:
    VN_EV_INPUT(inc);
    VN_EV_INPUT(dec);
    VN_EV_INPUT(reset);
    // Made by the subclass with its own token type.
    VN_DATA_INPUT(step);

    // n + step, n - step, 0; each then emits the count through afterKeyStroke.
    virtual void increment() = 0;
    virtual void decrement() = 0;
    virtual void resetCount() = 0;

protected:
    CounterProcessor();
};

// ---- IntCounter: 32-bit signed counts ------------------------------------------------------------
class IntCounter : public CounterProcessor {
    VN_OBJ(IntCounter)
    VN_ATOM(int32_t, n, 0);
    VN_ATOM(int32_t, curStep, 0);
    VN_DATA_OUTPUT(val);

    IntCounter();
    void increment() override;
    void decrement() override;
    void resetCount() override;
    // Emits the count.
    void afterKeyStroke() override;
    void setStep(Ref<IntegerToken> token);
};

// ---- RealCounter: 32-bit float counts --------------------------------------------------------------
class RealCounter : public CounterProcessor {
    VN_OBJ(RealCounter)
    VN_ATOM(float, n, 0.0f);
    VN_ATOM(float, curStep, 0.0f);
    VN_DATA_OUTPUT(val);

    RealCounter();
    void increment() override;
    void decrement() override;
    void resetCount() override;
    // Emits the count.
    void afterKeyStroke() override;
    void setStep(Ref<RealToken> token);
};

} // namespace vn
