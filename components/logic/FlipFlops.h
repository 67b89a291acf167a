// Flip-flops: one Boolean state presented on the data output q. The state is emitted at the
// end of construction, so q holds a current token before any connection exists; afterwards a
// handler stores and emits a new state only when it differs from the old one.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// ---- FlipFlop: the state, the output and the emission ------------------------------------------
class FlipFlop : public StdProcessor {
public:
    VN_ATOM(bool, qState, false);
    VN_DATA_OUTPUT(q);

    // A new BoolTk holding qState on q.
    void sendQ();

protected:
    FlipFlop();
};

// ---- TFlipFlop: toggles on every signal at clk ---------------------------------------------------
class TFlipFlop : public FlipFlop {
    VN_OBJ(TFlipFlop)
    VN_EV_INPUT(clk);

    TFlipFlop();
    void toggle();
};

// ---- SRFlipFlop: set on one signal input, cleared on the other -----------------------------------
class SRFlipFlop : public FlipFlop {
    VN_OBJ(SRFlipFlop)
    VN_EV_INPUT(set);
    VN_EV_INPUT(reset);

    SRFlipFlop();
    void setState();
    void resetState();
};

} // namespace vn
