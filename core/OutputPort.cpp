#include "core/OutputPort.h"

#include "core/InputPort.h"

#include <vector>

namespace vn {

void OutputPort::emit(const Ref<Token>& token)
{
    keep(token);
    if (m_tap)
        m_tap->tokenEmitted(this, token);
    ElementSupplier* firstElement = clientConnections.firstElement();
    if (!firstElement)
        return;
    if (!firstElement->nextElement()) {
        // One connection: nothing is touched after it delivered, so nothing to guard.
        Connection* connection = static_cast<Links<Connection>::ElementType*>(firstElement)->get();
        if (m_active && connection)
            connection->transmit(token);
        return;
    }
    // The connections as they are now: a handler downstream may connect or disconnect, and a
    // connection destroyed meanwhile is skipped (its weak reference empties).
    constexpr int inlineCount = 4;
    WeakRef<Connection> first[inlineCount];
    std::vector<WeakRef<Connection>> rest;
    int count = 0;
    for (Connection* connection : clientConnections) {
        if (count < inlineCount)
            first[count] = connection;
        else
            rest.emplace_back(connection);
        ++count;
    }
    // A handler may destroy this very port: it is asked for its flag only while it lives.
    WeakRef<OutputPort> self(this);
    for (int i = 0; i < count; ++i) {
        OutputPort* live = self.get();
        if (!live || !live->m_active)
            break;
        Connection* connection = i < inlineCount ? first[i].get() : rest[i - inlineCount].get();
        if (connection)
            connection->transmit(token);
    }
}

Ref<InputPort> OutputPort::getFirstClient() const
{
    Ref<Connection> connection = clientConnections.first();
    return Ref<InputPort>(connection ? connection->input() : nullptr);
}

bool OutputPort::canCombine(Ref<ICombinable> other)
{
    if (Ref<IProcessorRef> label = refCast<IProcessorRef>(other)) {
        Ref<IProcessor> processor = label->getProcessor();
        return processor && processor->canExportOutput(Ref<OutputPort>(this));
    }
    if (Ref<InputPort> input = refCast<InputPort>(other))
        return canConnectPorts(Ref<OutputPort>(this), input);
    return false;
}

bool OutputPort::combine(Ref<ICombinable> other)
{
    if (Ref<IProcessorRef> label = refCast<IProcessorRef>(other)) {
        Ref<IProcessor> processor = label->getProcessor();
        return processor && processor->exportOutput(Ref<OutputPort>(this));
    }
    if (Ref<InputPort> input = refCast<InputPort>(other))
        return bool(connectPorts(Ref<OutputPort>(this), input));
    return false;
}

void OutputPort::disconnectAll()
{
    while (Ref<Connection> connection = clientConnections.first())
        connection.destroySupplier();
}

void DataOutputPort::getDecoration(Str& out, bool& before) const
{
    out = isSharable() ? "" : "*";
    before = false;
}

void EvOutputPort::getDecoration(Str& out, bool& before) const
{
    out = isSharable() ? " >" : " >*";
    before = false;
}

} // namespace vn
