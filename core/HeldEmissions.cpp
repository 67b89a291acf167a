#include "core/HeldEmissions.h"

#include "core/Connection.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Processor.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

void HeldEmissions::orderSourcesFirst()
{
    std::unordered_set<const OutputPort*> heldOutputs;
    heldOutputs.reserve(m_held.size());
    for (const auto& entry : m_held)
        heldOutputs.insert(entry.first.get());
    heldOutputs.erase(nullptr);
    // Whether a held output of another processor feeds the processor, once per processor.
    std::unordered_map<const IProcessor*, bool> fed;
    auto isFed = [&](const OutputPort* output) {
        const IProcessor* owner = output ? output->owner() : nullptr;
        if (!owner)
            return false;
        auto [place, added] = fed.try_emplace(owner, false);
        const auto* processor = added ? dynamic_cast<const Processor*>(owner) : nullptr;
        if (!processor)
            return place->second;
        for (InputPort* input : processor->inputs) {
            if (!input)
                continue;
            for (Connection* connection : input->supplierConnections) {
                const OutputPort* supplier = connection ? connection->output() : nullptr;
                if (supplier && supplier->owner() != owner && heldOutputs.contains(supplier))
                    return place->second = true;
            }
        }
        return false;
    };
    std::stable_partition(m_held.begin() + static_cast<std::ptrdiff_t>(m_next), m_held.end(),
                          [&](const auto& entry) { return !isFed(entry.first.get()); });
}

bool HeldEmissions::deliver(std::optional<Clock::time_point> until)
{
    if (!m_ordered) {
        orderSourcesFirst();
        m_ordered = true;
    }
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
    m_ordered = false;
    return true;
}

} // namespace vn
