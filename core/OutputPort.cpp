#include "core/OutputPort.h"

#include "core/Emissions.h"
#include "core/HeldEmissions.h"
#include "core/InputPort.h"

#include <algorithm>
#include <new>

namespace vn {

namespace {

// The outputs this thread fans out over now, innermost last; beyond the array's room only counted
// (then every output counts as one). Read only on the fan-out path: the default thread-local
// model, so that the library asks nothing of the static reserve for the array.
constexpr uint32_t fanOutRoom = 32;
thread_local OutputPort* t_fanOuts[fanOutRoom];
thread_local uint32_t t_fanOutDepth = 0;

class FanOut {
public:
    explicit FanOut(OutputPort* port)
    {
        if (t_fanOutDepth < fanOutRoom)
            t_fanOuts[t_fanOutDepth] = port;
        ++t_fanOutDepth;
    }
    ~FanOut() { --t_fanOutDepth; }
    FanOut(const FanOut&) = delete;
    FanOut& operator=(const FanOut&) = delete;

    static bool includes(const OutputPort* port)
    {
        if (t_fanOutDepth > fanOutRoom)
            return true;
        return std::find(t_fanOuts, t_fanOuts + t_fanOutDepth, port) != t_fanOuts + t_fanOutDepth;
    }
};

} // namespace

DeliveryCut OutputPort::deliveryCut() const { return {0, FanOut::includes(this) ? cutAt() : 0}; }

[[gnu::always_inline]] inline void OutputPort::deliver(Token* token)
{
    if (m_current)
        *m_current = token;
    if (m_tap)
        m_tap->tokenEmitted(this, Ref<Token>(token));
    if (InputPort* sole = m_targets.sole()) {
        // One connection: nothing is touched after it delivered, so nothing to guard.
        if (m_active)
            sole->receive(token);
        return;
    }
    if (const DeliveryTargets::Block* targets = m_targets.block())
        emitToEach(targets, token);
}

void OutputPort::emit(Token* token)
{
    if (!emissions::active()) [[unlikely]] {
        emitOutermost(token);
        return;
    }
    deliver(token);
}

[[gnu::noinline]] void OutputPort::emitOutermost(Token* token)
{
    if (HeldEmissions::hold(*this, token))
        return;
    emissions::Scope scope;
    deliver(token);
}

[[gnu::noinline]] void OutputPort::emitToEach(const DeliveryTargets::Block* targets, Token* token)
{
    // The targets as they were when the emission began, each served in turn unless its
    // connection is gone by then: a handler downstream, or another thread, may connect,
    // disconnect or destroy this very port. The port and the block stay valid while this
    // emission runs, and so does every input still listed (core/Emissions.h).
    // The token is held here too: a handler may let go of the caller's holder (a link).
    Ref<Token> held(token);
    FanOut fanOut(this);
    const uint32_t count = DeliveryTargets::published(targets);
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_active)
            break;
        if (InputPort* input = m_targets.inputAt(targets, i))
            input->receive(token);
    }
}

void OutputPort::addTarget(Connection* connection)
{
    m_targets.add(connection, connection->input(), connection->serial());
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
