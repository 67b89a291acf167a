// Input managers: what an input port calls when a token arrived. One static manager per
// processor class and input, shared by every instance; it keeps no state of its own and
// reaches the processor through the port each time. A token that is not of the handler's
// class is dropped silently; handlers run on the caller's stack and their exceptions pass
// through to whoever started the emission.
#pragma once

#include "core/InputPort.h"

#include <cstddef>
#include <typeinfo>

namespace vn {

class IInputManager {
public:
    virtual ~IInputManager() = default;
    // A null port raises ConcreteUndefinedExcep.
    virtual void tokenArrived(InputPort* port) = 0;
};

// Told when an output gains or loses a client connection.
class IOutputManager {
public:
    virtual ~IOutputManager() = default;
    virtual void clientConnected(const Ref<OutputPort>& output) = 0;
    virtual void clientDisconnected(const Ref<OutputPort>& output) = 0;
};

[[noreturn]] void throwNoInputPort();

// dynamic_cast from a polymorphic base, remembered per dynamic class: where the target lies
// within an object depends only on the object's class, so each thread keeps the last class it
// cast from with the offset found (or that the cast failed) and asks the run time again only
// for another class. Token delivery casts twice per token; this keeps it cheap.
template <class To, class From>
To* cachedCast(From* from)
{
    if (!from)
        return nullptr;
    struct Last {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool castable = false;
    };
    static thread_local Last s_last;
    const std::type_info* type = &typeid(*from);
    if (type != s_last.type) {
        To* to = dynamic_cast<To*>(from);
        s_last.type = type;
        s_last.castable = to != nullptr;
        s_last.offset = to ? reinterpret_cast<char*>(to) - reinterpret_cast<char*>(from) : 0;
        return to;
    }
    return s_last.castable ? reinterpret_cast<To*>(reinterpret_cast<char*>(from) + s_last.offset) : nullptr;
}

// Pops the oldest token; when it is a T and the owner is a P, calls the handler with it.
template <class P, class T>
class TypedInputManager : public IInputManager {
public:
    using Handler = void (P::*)(Ref<T>);
    explicit TypedInputManager(Handler handler) : m_handler(handler) {}

    void tokenArrived(InputPort* port) override
    {
        if (!port)
            throwNoInputPort();
        Ref<Token> token = port->popToken();
        T* typed = cachedCast<T>(token.getSupplierObj());
        if (!typed)
            return;
        if (P* processor = cachedCast<P>(port->owner()))
            (processor->*m_handler)(Ref<T>(typed));
    }

private:
    Handler m_handler;
};

template <class P, class T>
class DataInputManager : public TypedInputManager<P, T> {
public:
    using TypedInputManager<P, T>::TypedInputManager;
};

template <class P, class T>
class EvInputManager : public TypedInputManager<P, T> {
public:
    using TypedInputManager<P, T>::TypedInputManager;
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
        if (!port->popToken())
            return;
        if (P* processor = cachedCast<P>(port->owner()))
            (processor->*m_handler)();
    }

private:
    Handler m_handler;
};

} // namespace vn
