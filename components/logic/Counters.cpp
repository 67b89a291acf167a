#include "components/logic/Counters.h"

namespace vn {

namespace {

// Two's-complement arithmetic without overflow: the result modulo 2^32.
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

} // namespace

// ---- CounterProcessor -------------------------------------------------------------------------

CounterProcessor::CounterProcessor()
{
    declareInput<&CounterProcessor::increment>(inc, "StatelessToken");
    declareInput<&CounterProcessor::decrement>(dec, "StatelessToken");
    declareInput<&CounterProcessor::resetCount>(reset, "StatelessToken");
}

// ---- IntCounter -------------------------------------------------------------------------------

IntCounter::IntCounter()
{
    declareInput<&IntCounter::setStep>(step, "IntegerToken");
    step->setDefaultToken(makeObj<IntVarTk>(1));
    declareOutput(val, "IntegerToken");
}

void IntCounter::increment()
{
    n = wrapAdd(n, curStep);
    afterKeyStroke();
}

void IntCounter::decrement()
{
    n = wrapSub(n, curStep);
    afterKeyStroke();
}

void IntCounter::resetCount()
{
    n = 0;
    afterKeyStroke();
}

void IntCounter::afterKeyStroke() { val->emit(makeObj<IntTk>(n.get())); }

void IntCounter::setStep(Ref<IntegerToken> token) { curStep = token->value(); }

// ---- RealCounter ------------------------------------------------------------------------------

RealCounter::RealCounter()
{
    declareInput<&RealCounter::setStep>(step, "RealToken");
    step->setDefaultToken(makeObj<RealVarTk>(1.0f));
    declareOutput(val, "RealToken");
}

void RealCounter::increment()
{
    n = n.get() + curStep.get();
    afterKeyStroke();
}

void RealCounter::decrement()
{
    n = n.get() - curStep.get();
    afterKeyStroke();
}

void RealCounter::resetCount()
{
    n = 0.0f;
    afterKeyStroke();
}

void RealCounter::afterKeyStroke() { val->emit(makeObj<RealTk>(n.get())); }

void RealCounter::setStep(Ref<RealToken> token) { curStep = token->value(); }

} // namespace vn
