#include "components/logic/SignalGenerators.h"

namespace vn {

// ---- EdgeDetect -------------------------------------------------------------------------------

EdgeDetect::EdgeDetect()
{
    declareInput<&EdgeDetect::setA>(a, "BooleanToken");
    declareOutput(rise, "StatelessToken");
    declareOutput(fall, "StatelessToken");
}

void EdgeDetect::setA(Ref<BooleanToken> token)
{
    const bool value = token->value();
    // The emission runs downstream first: a nested token at a still sees the old state.
    if (value && !m_previous)
        rise->emit(makeObj<StatelessToken>());
    else if (!value && m_previous)
        fall->emit(makeObj<StatelessToken>());
    m_previous = value;
}

// ---- Starter ----------------------------------------------------------------------------------

Starter::Starter() { declareOutput(init, "StatelessToken"); }

void Starter::onIdle(bool edited)
{
    if (m_fired)
        return;
    m_fired = true;
    init->emit(makeObj<StatelessToken>());
}

// ---- SigRepeat --------------------------------------------------------------------------------

SigRepeat::SigRepeat()
{
    declareInput<&SigRepeat::repeat>(sig, "StatelessToken");
    declareInput<&SigRepeat::setCount>(count, "IntegerToken");
    count->setDefaultToken(makeObj<IntVarTk>(1));
    declareOutput(rep, "StatelessToken");
}

void SigRepeat::repeat()
{
    // The count is read again before each signal: downstream may change it meanwhile.
    for (int32_t done = 0; done < m_count; ++done)
        rep->emit(makeObj<StatelessToken>());
}

void SigRepeat::setCount(Ref<IntegerToken> token)
{
    const int32_t value = token->value();
    if (value >= 0 && value <= maximumCount)
        m_count = value;
}

} // namespace vn
