// Output ports. emit hands the same token object to every client connection in the order the
// connections were made, depth-first: everything downstream of one connection runs to its end
// before the next one is served. A data output also keeps the token as its current one.
#pragma once

#include "core/Connection.h"
#include "core/Token.h"

#include <type_traits>

namespace vn {

class IOutputManager;
class OutputPort;

// Sees every token an output emits, before it is delivered (test drivers and spies).
class IOutputTap {
public:
    virtual ~IOutputTap() = default;
    virtual void tokenEmitted(OutputPort* output, const Ref<Token>& token) = 0;
};

class OutputPort : public Port {
public:
    VN_LINKS(Connection, clientConnections);

    // The caller holds the token for the call.
    void emit(Token* token);
    void emit(const Ref<Token>& token) { emit(token.get()); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, Token*>>>
    void emit(const Ref<U>& token)
    {
        emit(static_cast<Token*>(token.get()));
    }
    // The input at the end of the first client connection; empty when none.
    Ref<InputPort> getFirstClient() const;
    // A data output's last token (empty before the first emission); an event output's: empty.
    virtual Ref<Token> getCurrentToken() const { return Ref<Token>(); }

    // Told when clients connect and disconnect (not owned).
    void setObserver(IOutputManager* observer) { m_observer = observer; }
    IOutputManager* getObserver() const { return m_observer; }

    // One tap per output (not owned); null for none.
    void setTap(IOutputTap* tap) { m_tap = tap; }

    bool isSharable() const { return m_sharable; }
    // Always on: nothing in the engine turns delivery off, but emit checks it before each
    // connection.
    bool isActive() const { return m_active; }
    void setActive(bool on) { m_active = on; }

    // Combined with a processor label: exported by that processor; with an input: connected.
    bool canCombine(Ref<ICombinable> other) override;
    bool combine(Ref<ICombinable> other) override;

    bool isConnected() const override { return clientConnections.hasElements(); }
    void disconnectAll() override;

    ~OutputPort() override;

protected:
    OutputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, FlowType* flow, bool sharable)
        : Port(owner, name, type, flow, false), m_sharable(sharable)
    {
    }
    // Where a data output keeps the token it emits, before delivery.
    void keepsTokensIn(Link<Token>& current) { m_current = &current; }

private:
    struct Targets;
    class TargetsUse;

    // Brings the delivery targets up to the list's change counter.
    void refreshTargets(uint32_t version);
    // Delivery to two or more connections, apart so that the usual single one keeps a small
    // stack frame (a long chain delivers depth-first, one frame per processor).
    void emitToEach(Token* token);

    Link<Token>* m_current = nullptr;
    IOutputManager* m_observer = nullptr;
    IOutputTap* m_tap = nullptr;
    // The client connections as delivery targets, in list order, valid while the list's change
    // counter equals m_targetsVersion (every element added, removed or emptied moves it): one
    // connection's input is kept here, two or more connections and their inputs in a dense
    // block (m_targets), so that emit reads neither the list's elements nor the connections.
    // An input stays valid while its connection is listed: a connection's input is set once
    // and an input port that is destroyed first destroys its connections.
    uint32_t m_targetsVersion = 0;
    uint32_t m_targetCount = 0;
    InputPort* m_soleInput = nullptr;
    Targets* m_targets = nullptr;
    bool m_sharable;
    bool m_active = true;
};

class DataOutputPort : public OutputPort {
    VN_ABSTRACT_OBJ(DataOutputPort)
    VN_LINK(Token, lastToken);

    DataOutputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, bool sharable)
        : OutputPort(owner, name, type, FlowTypes::dataFlow(), sharable)
    {
        keepsTokensIn(lastToken);
    }
    Ref<Token> getCurrentToken() const override { return Ref<Token>(lastToken.get()); }
    // "" or "*" when not sharable, after the name.
    void getDecoration(Str& out, bool& before) const override;
};

class EvOutputPort : public OutputPort {
    VN_ABSTRACT_OBJ(EvOutputPort)
    EvOutputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, bool sharable)
        : OutputPort(owner, name, type, FlowTypes::eventFlow(), sharable)
    {
    }
    // " >" then "*" when not sharable, after the name.
    void getDecoration(Str& out, bool& before) const override;
};

} // namespace vn
