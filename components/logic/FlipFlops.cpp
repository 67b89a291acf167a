#include "components/logic/FlipFlops.h"

namespace vn {

// ---- FlipFlop ---------------------------------------------------------------------------------

FlipFlop::FlipFlop()
{
    declareOutput(q, "BooleanToken");
    sendQ();
}

void FlipFlop::sendQ() { q->emit(makeObj<BoolTk>(qState.get())); }

// ---- TFlipFlop --------------------------------------------------------------------------------

TFlipFlop::TFlipFlop() { declareInput<&TFlipFlop::toggle>(clk, "StatelessToken"); }

void TFlipFlop::toggle()
{
    qState = !qState.get();
    sendQ();
}

// ---- SRFlipFlop -------------------------------------------------------------------------------

SRFlipFlop::SRFlipFlop()
{
    declareInput<&SRFlipFlop::setState>(set, "StatelessToken");
    declareInput<&SRFlipFlop::resetState>(reset, "StatelessToken");
}

void SRFlipFlop::setState()
{
    if (qState.get())
        return;
    qState = true;
    sendQ();
}

void SRFlipFlop::resetState()
{
    if (!qState.get())
        return;
    qState = false;
    sendQ();
}

} // namespace vn
