#include "core/HeldEmissions.h"

#include "core/OutputPort.h"

namespace vn {

namespace {

thread_local HeldEmissions* t_holding = nullptr;

} // namespace

HeldEmissions::Holding::Holding(HeldEmissions& held) : m_outer(t_holding) { t_holding = &held; }

HeldEmissions::Holding::~Holding() { t_holding = m_outer; }

bool HeldEmissions::hold(OutputPort& output, Token* token)
{
    if (!t_holding || !output.m_current)
        return false;
    *output.m_current = token;
    t_holding->m_held.emplace_back(WeakRef<OutputPort>(&output), Ref<Token>(token));
    return true;
}

bool HeldEmissions::deliver(std::optional<Clock::time_point> until)
{
    while (m_next < m_held.size()) {
        if (until && Clock::now() >= *until)
            return false;
        // Taken before it is delivered: a handler downstream may run the next turn itself.
        const size_t at = m_next++;
        Ref<OutputPort> output(m_held[at].first.get());
        Ref<Token> token(std::move(m_held[at].second));
        if (output && output->getCurrentToken().get() == token.get())
            output->emit(token);
    }
    m_held.clear();
    m_next = 0;
    return true;
}

} // namespace vn
