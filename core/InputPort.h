// Input ports. An input queues the tokens that arrive (oldest first) and calls its input
// manager, which pops the oldest and runs the processor's handler, all on the caller's stack.
// A data input has at most one supplier connection and a default token used while it has
// none; an event input takes any number of suppliers and its default is never fed at link time.
#pragma once

#include "core/Connection.h"
#include "core/Token.h"

#include <vector>

namespace vn {

class IInputManager;

class InputPort : public Port {
public:
    VN_LINKS(Connection, supplierConnections);
    VN_LINK(Token, defaultToken);

    // Replaces the default token; delivers nothing.
    void setDefaultToken(const Ref<Token>& token) { defaultToken = token; }
    Ref<Token> getDefaultToken() const { return Ref<Token>(defaultToken.get()); }

    // Stores the manager (not owned); null: arriving tokens just wait.
    void setInputManager(IInputManager* manager) { m_manager = manager; }
    IInputManager* getInputManager() const { return m_manager; }

    void setAutoConnecting(bool on) { m_autoConnecting = on; }
    bool isAutoConnecting() const { return m_autoConnecting; }

    // Queues a non-empty token, then calls the manager when one is set. Checks no token class
    // and catches nothing.
    void receive(const Ref<Token>& token);
    // Removes and answers the oldest pending token; empty when none.
    Ref<Token> popToken();
    int pendingCount() const { return static_cast<int>(m_pending.size() - m_head) + (m_arriving ? 1 : 0); }

    // The oldest supplier connection resends its output's current token; nothing without one.
    void pullToken();
    // Delivers the default token: a data input only while unconnected, an event input always.
    void applyDefaultToken();
    // The link-stage form: only a data input, only while unconnected.
    void feedDefaultToken();

    // Combined with a processor label: exported by that processor; with an output: connected.
    bool canCombine(Ref<ICombinable> other) override;
    bool combine(Ref<ICombinable> other) override;

    bool isConnected() const override { return supplierConnections.hasElements(); }
    void disconnectAll() override;
    // Destroys the supplier connections only (first step of unplugging a processor).
    void dropSuppliers() { disconnectAll(); }

    virtual bool isDataInput() const = 0;

protected:
    InputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, FlowType* flow)
        : Port(owner, name, type, flow, true)
    {
    }

private:
    void queue(const Ref<Token>& token);
    void queueArriving();
    const Ref<Token>* takeArriving();

    IInputManager* m_manager = nullptr;
    bool m_autoConnecting = false;
    // Pending tokens from m_head on; the vector is reused so that steady delivery allocates
    // nothing.
    std::vector<Ref<Token>> m_pending;
    size_t m_head = 0;
    // The token being received while nothing else is pending: the manager usually takes it at
    // once, so it is handed over without going through the queue.
    const Ref<Token>* m_arriving = nullptr;
    bool* m_arrivingTaken = nullptr;   // the receiving call's flag: the token was taken
};

class DataInputPort : public InputPort {
    VN_ABSTRACT_OBJ(DataInputPort)
    DataInputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type)
        : InputPort(owner, name, type, FlowTypes::dataFlow())
    {
    }
    // "" or "(A) " when auto-connecting, before the name.
    void getDecoration(Str& out, bool& before) const override;
    bool isDataInput() const override { return true; }
};

class EvInputPort : public InputPort {
    VN_ABSTRACT_OBJ(EvInputPort)
    EvInputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type)
        : InputPort(owner, name, type, FlowTypes::eventFlow())
    {
    }
    // "> " then "(A) " when auto-connecting, before the name.
    void getDecoration(Str& out, bool& before) const override;
    bool isDataInput() const override { return false; }
};

} // namespace vn
