// Port: one named input or output of a processor. It carries tokens of one registered token
// type (the TypeRef entry, compared by identity) in one flow kind (data or event), and knows
// its processor only weakly. The processor keeps its ports through its port attributes
// (X::C__<port>); connections keep the ports at both of their ends.
#pragma once

#include "core/FlowTypes.h"
#include "core/IProcessor.h"
#include "core/Named.h"
#include "core/TypeRegistry.h"

#include <atomic>
#include <cstdint>

namespace vn {

class Port : public NamedObj {
public:
    VN_LINK(TypeRef, tokenType);
    VN_LINK(FlowType, flowType);
    VN_WEAK_LINK(IProcessor, owningPro);

    // The plain name, without decoration.
    Str getName() const { return m_name; }
    void getName(Str& out) const override { out = m_name; }
    bool getTypeName(Str& out) const override;
    bool isLinked() const override { return isConnected(); }

    Ref<IProcessor> getOwningPro() const { return Ref<IProcessor>(owningPro.get()); }
    IProcessor* owner() const { return owningPro.get(); }
    Ref<TypeRef> getTokenType() const { return Ref<TypeRef>(tokenType.get()); }
    Ref<FlowType> getFlowType() const { return Ref<FlowType>(flowType.get()); }
    bool isDataFlow() const { return flowType.get() == FlowTypes::dataFlow(); }
    bool isInput() const { return m_isInput; }

    virtual bool isConnected() const = 0;
    // Destroys every connection of the port; the peers lose them too.
    virtual void disconnectAll() = 0;

    // The emission epoch at which the port last lost a connection (0: never); set by the
    // connection as it goes (core/Emissions.h).
    uint64_t cutAt() const { return m_cutAt.load(std::memory_order_relaxed); }
    void markCut(uint64_t epoch) { m_cutAt.store(epoch, std::memory_order_relaxed); }

protected:
    Port(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, FlowType* flow, bool isInput);

private:
    Str m_name;
    std::atomic<uint64_t> m_cutAt{0};
    bool m_isInput;
};

} // namespace vn
