#include "core/OutputPort.h"

#include "core/Emissions.h"
#include "core/InputPort.h"

#include <algorithm>
#include <new>

namespace vn {

// The delivery targets: each connection's input and serial, in list order. The serials rise
// along the list (connections are numbered as they are made and only ever appended), so an
// emission that finds the targets replaced under it looks its next connection up by halving.
struct alignas(uint64_t) OutputPort::Targets {
    uint32_t count;

    InputPort** inputs() { return reinterpret_cast<InputPort**>(this + 1); }
    InputPort* const* inputs() const { return reinterpret_cast<InputPort* const*>(this + 1); }
    uint64_t* serials() { return reinterpret_cast<uint64_t*>(inputs() + count); }
    const uint64_t* serials() const { return reinterpret_cast<const uint64_t*>(inputs() + count); }
    bool lists(uint64_t serial) const { return std::binary_search(serials(), serials() + count, serial); }
    // Whether the targets published now (perhaps none) still list the connection: the fan-out's
    // rare path, kept out of its loop.
    [[gnu::noinline, gnu::cold]] static bool stillList(const Targets* now, uint64_t serial)
    {
        return now && now->lists(serial);
    }

    static Targets* make(uint32_t count)
    {
        static_assert(sizeof(Targets) % alignof(uint64_t) == 0);
        void* block = ::operator new(sizeof(Targets) + count * (sizeof(InputPort*) + sizeof(uint64_t)));
        Targets* targets = new (block) Targets;
        targets->count = count;
        return targets;
    }
    static void free(void* block) { ::operator delete(block); }
};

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

OutputPort::~OutputPort()
{
    // Disconnected already (beforeDestroy); a port deleted without destroyObject may hold a block.
    if (const Targets* targets = m_targets.load(std::memory_order_relaxed))
        emissions::retire(const_cast<Targets*>(targets), &Targets::free, emissions::advance());
}

[[gnu::always_inline]] inline void OutputPort::deliver(Token* token)
{
    if (m_current)
        *m_current = token;
    if (m_tap)
        m_tap->tokenEmitted(this, Ref<Token>(token));
    if (InputPort* sole = m_soleInput.load(std::memory_order_acquire)) {
        // One connection: nothing is touched after it delivered, so nothing to guard.
        if (m_active)
            sole->receive(token);
        return;
    }
    if (const Targets* targets = m_targets.load(std::memory_order_acquire))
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
    emissions::Scope scope;
    deliver(token);
}

[[gnu::noinline]] void OutputPort::emitToEach(const Targets* targets, Token* token)
{
    // The targets as they were when the emission began, each served in turn unless its
    // connection is gone by then: a handler downstream, or another thread, may connect,
    // disconnect or destroy this very port. The port and the block stay valid while this
    // emission runs, and so does every input still listed (core/Emissions.h); once the targets
    // were replaced, a connection is served only while the new ones still list it.
    // The token is held here too: a handler may let go of the caller's holder (a link).
    Ref<Token> held(token);
    FanOut fanOut(this);
    const uint32_t count = targets->count;
    InputPort* const* inputs = targets->inputs();
    const uint64_t* serials = targets->serials();
    for (uint32_t i = 0; i < count; ++i) {
        if (!m_active)
            break;
        const Targets* now = m_targets.load(std::memory_order_acquire);
        if (now != targets && !Targets::stillList(now, serials[i])) [[unlikely]]
            continue;
        inputs[i]->receive(token);
    }
}

uint64_t OutputPort::publishTargets(const Connection* leaving)
{
    uint32_t count = 0;
    for (Connection* connection : clientConnections)
        if (connection && connection != leaving && connection->input())
            ++count;
    Targets* fresh = nullptr;
    InputPort* sole = nullptr;
    if (count) {
        fresh = Targets::make(count);
        uint32_t i = 0;
        for (Connection* connection : clientConnections)
            if (connection && connection != leaving && connection->input()) {
                fresh->inputs()[i] = connection->input();
                fresh->serials()[i] = connection->serial();
                ++i;
            }
        if (count == 1)
            sole = fresh->inputs()[0];
    }
    const Targets* old;
    if (sole) {
        old = m_targets.exchange(fresh, std::memory_order_acq_rel);
        m_soleInput.store(sole, std::memory_order_release);
    } else {
        m_soleInput.store(nullptr, std::memory_order_release);
        old = m_targets.exchange(fresh, std::memory_order_acq_rel);
    }
    const uint64_t epoch = emissions::advance();
    if (old)
        emissions::retire(const_cast<Targets*>(old), &Targets::free, epoch);
    return epoch;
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
