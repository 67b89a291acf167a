#include "core/OutputPort.h"

#include "core/InputPort.h"

#include <algorithm>
#include <vector>

namespace vn {

// Two or more delivery targets. An emission running over the block keeps it (a handler may
// change the list, and the port then builds a new block, or the port may die): the last user of
// a block that was replaced or lost its port frees it.
struct OutputPort::Targets {
    std::vector<Connection*> connections;
    std::vector<InputPort*> inputs;   // each connection's input, null when it has none
    int users = 0;
    bool orphaned = false;
};

class OutputPort::TargetsUse {
public:
    explicit TargetsUse(Targets* targets) : m_targets(targets) { ++targets->users; }
    ~TargetsUse()
    {
        if (--m_targets->users == 0 && m_targets->orphaned)
            delete m_targets;
    }
    TargetsUse(const TargetsUse&) = delete;
    TargetsUse& operator=(const TargetsUse&) = delete;

private:
    Targets* m_targets;
};

OutputPort::~OutputPort()
{
    if (m_targets) {
        if (m_targets->users == 0)
            delete m_targets;
        else
            m_targets->orphaned = true;
    }
}

void OutputPort::emit(Token* token)
{
    if (m_current)
        *m_current = token;
    if (m_tap)
        m_tap->tokenEmitted(this, Ref<Token>(token));
    const uint32_t version = clientConnections.changeCount();
    if (version != m_targetsVersion)
        refreshTargets(version);
    if (m_targetCount == 1) {
        // One connection: nothing is touched after it delivered, so nothing to guard.
        if (m_active && m_soleInput)
            m_soleInput->receive(token);
        return;
    }
    if (m_targetCount > 1)
        emitToEach(token);
}

[[gnu::noinline]] void OutputPort::refreshTargets(uint32_t version)
{
    uint32_t count = 0;
    Connection* first = nullptr;
    for (Connection* connection : clientConnections)
        if (connection && count++ == 0)
            first = connection;
    if (count > 1) {
        if (m_targets && m_targets->users > 0) {
            m_targets->orphaned = true;   // an emission still runs over it
            m_targets = nullptr;
        }
        if (!m_targets)
            m_targets = new Targets();
        m_targets->connections.clear();
        m_targets->inputs.clear();
        for (Connection* connection : clientConnections)
            if (connection) {
                m_targets->connections.push_back(connection);
                m_targets->inputs.push_back(connection->input());
            }
    }
    m_soleInput = first ? first->input() : nullptr;
    m_targetCount = count;
    m_targetsVersion = version;
}

[[gnu::noinline]] void OutputPort::emitToEach(Token* token)
{
    // The connections as they are now, each served in turn unless it is gone by then: a
    // handler downstream may connect, disconnect or destroy this very port. While the list
    // keeps its elements (the usual case) the targets are used as they are; once it changed, a
    // connection is served only while it is still listed and older than this emission.
    // The token is held here too: a handler may let go of the caller's holder (a link).
    Ref<Token> held(token);
    Targets* targets = m_targets;
    TargetsUse use(targets);
    Connection* const* connections = targets->connections.data();
    InputPort* const* inputs = targets->inputs.data();
    const size_t count = targets->connections.size();
    const uint64_t newest = Connection::newestSerial();
    const uint32_t version = m_targetsVersion;
    uint32_t listed = version;
    std::vector<Connection*> current;   // sorted, the list as it is once it changed
    WeakRef<OutputPort> self(this);
    for (size_t i = 0; i < count; ++i) {
        OutputPort* live = self.get();
        if (!live || !live->m_active)
            break;
        const uint32_t now = live->clientConnections.changeCount();
        if (now != version) {
            Connection* connection = connections[i];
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
        if (InputPort* input = inputs[i])
            input->receive(token);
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
