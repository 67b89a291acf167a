// Input managers: what an input port calls when a token arrived. One static manager per
// processor class and input, shared by every instance; it keeps no state of its own and
// reaches the processor through the port each time. A token that is not of the handler's
// class is dropped silently; handlers run on the caller's stack and their exceptions pass
// through to whoever started the emission.
#pragma once

#include "core/InputPort.h"

#include <type_traits>

namespace vn {

class IInputManager {
public:
    virtual ~IInputManager() = default;
    // A null port raises ConcreteUndefinedExcep.
    virtual void tokenArrived(InputPort* port) = 0;
    // A token arrives while nothing waits at the port (the receiving call holds it). The
    // default hands it to tokenArrived through the port (InputPort::handOver); a manager that
    // serves it at once takes it straight from here.
    virtual void tokenArriving(InputPort* port, Token* token) { port->handOver(token); }
};

// Told when an output gains or loses a client connection.
class IOutputManager {
public:
    virtual ~IOutputManager() = default;
    virtual void clientConnected(const Ref<OutputPort>& output) = 0;
    virtual void clientDisconnected(const Ref<OutputPort>& output) = 0;
};

[[noreturn]] void throwNoInputPort();

// Takes the oldest token; when it is a T and the owner is a P, calls the handler with it. The
// casts are resolved once per port (InputPort::handlerProcessor, InputPort::castToken).
//
// The handler takes the token as Ref<T> (Arg), which holds it for as long as the handler keeps
// the reference, or as T*, which costs no reference: the delivery holds the token while the
// handler runs (the emitter's reference, or the queue's while a queued one is served), so a
// T* handler reads what it needs before it calls anything that may let that holder go (an
// emission of its own), and holds the token in a Ref<T> to keep it.
//
// Bound names the handler at compile time (declareInput does), so that the call is direct;
// without it the manager calls the handler it was given.
template <class P, class T, class Arg = Ref<T>, auto Bound = nullptr>
class TypedInputManager : public IInputManager {
public:
    using Handler = void (P::*)(Arg);
    explicit TypedInputManager(Handler handler) : m_handler(handler) {}

    void tokenArrived(InputPort* port) override
    {
        if (!port)
            throwNoInputPort();
        if (Token* token = port->takeArrivingToken())
            dispatch(port, token);
        else
            dispatchQueued(port);
    }
    void tokenArriving(InputPort* port, Token* token) override { dispatch(port, token); }

private:
    [[gnu::always_inline]] void dispatch(InputPort* port, Token* token)
    {
        T* typed = port->castToken<T>(token);
        if (!typed)
            return;
        P* processor = port->handlerProcessor<P>();
        if (!processor)
            return;
        const Handler handler = handlerToCall();
        // The argument is made in the call itself: a Ref moved once more would cost a relinking.
        if constexpr (std::is_pointer_v<Arg>)
            (processor->*handler)(typed);
        else
            (processor->*handler)(Ref<T>(typed));
    }
    // A constant when bound, which the compiler turns into a direct call.
    [[gnu::always_inline]] Handler handlerToCall() const
    {
        if constexpr (std::is_same_v<decltype(Bound), std::nullptr_t>)
            return m_handler;
        else
            return Bound;
    }
    [[gnu::noinline]] void dispatchQueued(InputPort* port)
    {
        Ref<Token> held = port->popToken();
        if (held)
            dispatch(port, held.get());
    }

    Handler m_handler;
};

template <class P, class T, class Arg = Ref<T>, auto Bound = nullptr>
class DataInputManager : public TypedInputManager<P, T, Arg, Bound> {
public:
    using TypedInputManager<P, T, Arg, Bound>::TypedInputManager;
};

template <class P, class T, class Arg = Ref<T>, auto Bound = nullptr>
class EvInputManager : public TypedInputManager<P, T, Arg, Bound> {
public:
    using TypedInputManager<P, T, Arg, Bound>::TypedInputManager;
};

// Pops the oldest token of any class; when one was pending, lets it go and calls the handler.
template <class P>
class SignalInputManager : public IInputManager {
public:
    using Handler = void (P::*)();
    explicit SignalInputManager(Handler handler) : m_handler(handler) {}

    void tokenArrived(InputPort* port) override
    {
        if (!port)
            throwNoInputPort();
        if (!port->takeArrivingToken() && !port->popToken())
            return;
        if (P* processor = port->handlerProcessor<P>())
            (processor->*m_handler)();
    }
    // The token is let go at once.
    void tokenArriving(InputPort* port, Token*) override
    {
        if (P* processor = port->handlerProcessor<P>())
            (processor->*m_handler)();
    }

private:
    Handler m_handler;
};

} // namespace vn
