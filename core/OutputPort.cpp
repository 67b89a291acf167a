#include "core/OutputPort.h"

#include "core/InputPort.h"

#include <algorithm>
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
            if (InputPort* input = connection->input())
                input->receive(token);
        return;
    }
    emitToEach(token);
}

[[gnu::noinline]] void OutputPort::emitToEach(const Ref<Token>& token)
{
    // The connections as they are now, each served in turn unless it is gone by then: a
    // handler downstream may connect, disconnect or destroy this very port. While the list
    // keeps its elements (the usual case) the snapshot is used as it is; once it changed, a
    // connection is served only while it is still listed and older than this emission.
    constexpr int inlineCount = 8;
    Connection* inlineTargets[inlineCount];
    std::vector<Connection*> moreTargets;
    int count = 0;
    for (Connection* connection : clientConnections) {
        if (count < inlineCount)
            inlineTargets[count] = connection;
        else
            moreTargets.push_back(connection);
        ++count;
    }
    const uint64_t newest = Connection::newestSerial();
    const uint32_t version = clientConnections.changeCount();
    uint32_t listed = version;
    std::vector<Connection*> current;   // sorted, the list as it is once it changed
    WeakRef<OutputPort> self(this);
    for (int i = 0; i < count; ++i) {
        OutputPort* live = self.get();
        if (!live || !live->m_active)
            break;
        Connection* connection = i < inlineCount ? inlineTargets[i] : moreTargets[i - inlineCount];
        if (!connection)
            continue;
        const uint32_t now = live->clientConnections.changeCount();
        if (now != version) {
            if (now != listed || current.empty()) {
                current.clear();
                for (Connection* listedConnection : live->clientConnections)
                    current.push_back(listedConnection);
                std::sort(current.begin(), current.end());
                listed = now;
            }
            if (!std::binary_search(current.begin(), current.end(), connection) || connection->serial() > newest)
                continue;
        }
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
