// Output ports. emit hands the same token object to every client connection in the order the
// connections were made, depth-first: everything downstream of one connection runs to its end
// before the next one is served. A data output also keeps the token as its current one.
//
// Connections may be made and destroyed while an emission runs, on the emitting thread (by a
// handler downstream) or on another one (a clock's worker emits while the user-interface thread
// edits the network). An emission delivers to the connections listed when it began, in their
// order, less those taken out before their turn came: a connection made meanwhile gets the next
// emission, not this one; one destroyed meanwhile gets the token only if its turn came first.
// Each connection present for the whole emission gets the token exactly once. What an emission
// may deliver into stays valid while it runs: an input port or processor that another thread
// destroys meanwhile is finished only after it (core/Emissions.h), never freed under it. On the
// emitting thread, as ever, a handler that destroys what delivered to it touches it no more; an
// output destroyed while it fans out is finished when the outermost emission returns.
#pragma once

#include "core/Connection.h"
#include "core/DeliveryTargets.h"
#include "core/Token.h"

#include <atomic>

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
    // An output that is destroyed takes its connections with it, as an input does.
    void beforeDestroy() override { disconnectAll(); }
    // Its last cut while this thread fans out over it (further down the stack).
    DeliveryCut deliveryCut() const override;

    // The delivery targets gain a connection, or lose one (answering the epoch that stamps the
    // change), in constant time (core/DeliveryTargets.h). Called by the connections as they
    // come and go, on the thread that changes them.
    void addTarget(Connection* connection);
    uint64_t removeTarget(Connection* connection) { return m_targets.remove(connection); }

protected:
    OutputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, FlowType* flow, bool sharable)
        : Port(owner, name, type, flow, false), m_sharable(sharable)
    {
    }
    // Where a data output keeps the token it emits, before delivery.
    void keepsTokensIn(Link<Token>& current) { m_current = &current; }

private:
    friend class HeldEmissions; // holds a data output's emission: its current token, not delivered
    // This thread's outermost emission: announced (emissions::Scope) while it delivers.
    void emitOutermost(Token* token);
    void deliver(Token* token);
    // Delivery to two or more connections, apart so that the usual single one keeps a small
    // stack frame (a long chain delivers depth-first, one frame per processor).
    void emitToEach(const DeliveryTargets::Block* targets, Token* token);

    Link<Token>* m_current = nullptr;
    IOutputManager* m_observer = nullptr;
    IOutputTap* m_tap = nullptr;
    // The client connections as delivery targets, and the one input alone when there is one.
    DeliveryTargets m_targets;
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
