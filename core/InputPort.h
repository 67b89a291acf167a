// Input ports. An input queues the tokens that arrive (oldest first) and calls its input
// manager, which pops the oldest and runs the processor's handler, all on the caller's stack.
// A data input has at most one supplier connection and a default token used while it has
// none; an event input takes any number of suppliers and its default is never fed at link time.
#pragma once

#include "core/Connection.h"
#include "core/Token.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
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
    void setInputManager(IInputManager* manager)
    {
        m_manager = manager;
        m_handlerOwner.store(nullptr, std::memory_order_relaxed);
        m_tokenCast.store(0, std::memory_order_relaxed);
    }
    IInputManager* getInputManager() const { return m_manager; }

    void setAutoConnecting(bool on) { m_autoConnecting = on; }
    bool isAutoConnecting() const { return m_autoConnecting; }

    // Queues a non-empty token, then calls the manager when one is set. Checks no token class
    // and catches nothing. The caller holds the token for the call (a queued one is held by
    // the queue). While nothing waits, the manager is offered the token itself
    // (IInputManager::tokenArriving).
    void receive(Token* token);
    // The managers' default for a token arriving while nothing waits: tokenArrived finds it as
    // the oldest pending one (takeArrivingToken); when the manager leaves it, it joins the queue.
    void handOver(Token* token);
    void receive(const Ref<Token>& token) { receive(token.get()); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, Token*>>>
    void receive(const Ref<U>& token)
    {
        receive(static_cast<Token*>(token.get()));
    }
    // Removes and answers the oldest pending token; empty when none.
    Ref<Token> popToken();
    // The manager's fast form of popToken: the token being received while nothing older waits,
    // taken in place (the receiving call holds it until it returns); null when there is none
    // (then popToken answers the oldest one).
    Token* takeArrivingToken()
    {
        if (!m_arriving)
            return nullptr;
        Token* token = m_arriving;
        *m_arrivingTaken = true;
        m_arriving = nullptr;
        m_arrivingTaken = nullptr;
        return token;
    }

    // The manager's dispatch, resolved once per port: the processor as the handler's class P
    // (null once the processor is gone), and the token as the handler's class T.
    template <class P>
    P* handlerProcessor();
    template <class T>
    T* castToken(Token* token);   // a non-null token
    int pendingCount() const { return static_cast<int>(m_queued) + (m_arriving ? 1 : 0); }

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
    // An input that is destroyed takes its connections with it: an output delivers to the
    // inputs of its listed connections without reading the connections again.
    void beforeDestroy() override { disconnectAll(); }
    DeliveryCut deliveryCut() const override { return {cutAt(), 0}; }

    virtual bool isDataInput() const = 0;

protected:
    InputPort(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, FlowType* flow)
        : Port(owner, name, type, flow, true)
    {
    }

private:
    template <class P>
    P* resolveHandlerProcessor(IProcessor* processor);
    template <class T>
    T* resolveTokenCast(Token* token, uint64_t type);

    void queue(Token* token);
    void queueArriving();
    Token* takeArriving();

    // What a delivery reads comes first, together (one cache line in the usual layout).
    IInputManager* m_manager = nullptr;
    // The token being received while nothing else is pending (held by the receiving call's
    // caller) when the manager takes it through tokenArrived (InputPort::handOver).
    Token* m_arriving = nullptr;
    // The owner the handler's processor was found for, and that processor as the manager's P.
    std::atomic<IProcessor*> m_handlerOwner{nullptr};
    std::atomic<void*> m_handlerProcessor{nullptr};
    // The last token class that arrived and where the handler's T lies in it: the token's vtable
    // address above 16 bits of (offset in 8-byte units << 1 | castable); 0: none yet.
    // One word, so that a port served by two threads never reads half an entry.
    std::atomic<uint64_t> m_tokenCast{0};
    uint32_t m_queued = 0;   // pending tokens in m_pending, from m_head on
    bool m_autoConnecting = false;
    bool* m_arrivingTaken = nullptr;   // the receiving call's flag: the token was taken
    // The pending tokens; the vector is reused so that steady delivery allocates nothing.
    std::vector<Ref<Token>> m_pending;
    size_t m_head = 0;
};

template <class P>
[[gnu::always_inline]] inline P* InputPort::handlerProcessor()
{
    IProcessor* processor = owner();
    if (processor && m_handlerOwner.load(std::memory_order_relaxed) == processor)
        return static_cast<P*>(m_handlerProcessor.load(std::memory_order_relaxed));
    return resolveHandlerProcessor<P>(processor);
}

template <class P>
[[gnu::noinline]] P* InputPort::resolveHandlerProcessor(IProcessor* processor)
{
    if (!processor)
        return nullptr;
    P* cast = dynamic_cast<P*>(processor);
    if (cast && !processor->isUnderConstruction()) {
        m_handlerProcessor.store(cast, std::memory_order_relaxed);
        m_handlerOwner.store(processor, std::memory_order_relaxed);
    }
    return cast;
}

template <class T>
[[gnu::always_inline]] inline T* InputPort::castToken(Token* token)
{
    // The key is the token's own vtable pointer, which names its dynamic class. (GCC 12 folds
    // &typeid(*token) to the static type's record in this function, so typeid cannot serve.)
    const auto type = reinterpret_cast<uint64_t>(*reinterpret_cast<const void* const*>(token));
    const uint64_t entry = m_tokenCast.load(std::memory_order_relaxed);
    if (entry >> 16 != type)
        return resolveTokenCast<T>(token, type);
    const auto low = static_cast<int16_t>(entry & 0xFFFF);
    if (!(low & 1))
        return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(token) + std::ptrdiff_t(low >> 1) * 8);
}

template <class T>
[[gnu::noinline]] T* InputPort::resolveTokenCast(Token* token, uint64_t type)
{
    T* cast = dynamic_cast<T*>(token);
    const std::ptrdiff_t offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(token) : 0;
    const std::ptrdiff_t units = offset / 8;
    if (offset % 8 == 0 && units >= -16384 && units < 16384 && (type << 16) >> 16 == type)
        m_tokenCast.store(type << 16 | (uint16_t(int16_t(units * 2)) | (cast ? 1u : 0u)), std::memory_order_relaxed);
    return cast;
}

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
