// An emission on one thread while another thread changes the wiring: what the emission delivers
// (the connections of its start, less those gone before their turn) and when what it may still
// reach is destroyed (once it has ended: waited for outside an emission, deferred inside one).
// A gate processor holds the emission half-way until the test lets it go.
#include "DataflowTestSupport.h"

#include "core/Emissions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace dataflow_test;

namespace {

enum Hold : int { open, armed, holding, released };

// Records the integers it gets; when armed, holds the next one until released, then passes it on.
class IntGate : public StdProcessor {
    VN_OBJ(IntGate)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);

    IntGate()
    {
        declareInput<&IntGate::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token)
    {
        got.push_back(token->value());
        if (hold.load() == armed) {
            hold = holding;
            while (hold.load() != released)
                std::this_thread::yield();
            hold = open;
        }
        out->emit(token);
        if (returned)
            *returned = true;
    }
    void waitUntilHolding() const
    {
        while (hold.load() != holding)
            std::this_thread::yield();
    }

    std::vector<int32_t> got;   // written by the emitting thread
    std::atomic<int> hold{open};
    std::atomic<bool>* returned = nullptr;   // set when the handler has ended
};

// Lets a held gate go as soon as its output's wiring changes: the change has begun.
class ReleaseOnChange : public IOutputManager {
public:
    explicit ReleaseOnChange(IntGate* gate) : m_gate(gate) {}
    void clientConnected(const Ref<OutputPort>&) override { release(); }
    void clientDisconnected(const Ref<OutputPort>&) override { release(); }
    void release()
    {
        int expected = holding;
        m_gate->hold.compare_exchange_strong(expected, released);
    }

private:
    IntGate* m_gate;
};

class SignalSource : public StdProcessor {
    VN_OBJ(SignalSource)
    VN_EV_OUTPUT(signal);
    SignalSource() { declareOutput(signal, "StatelessToken"); }
};

// Destroys the processor it was given when a signal arrives.
class Destroyer : public StdProcessor {
    VN_OBJ(Destroyer)
    VN_EV_INPUT(signal);
    Destroyer() { declareInput<&Destroyer::onSignal>(signal, "StatelessToken"); }
    void onSignal() { destroyObject(victim); }
    Obj* victim = nullptr;
};

class EmissionOverlapTest : public ::testing::Test {
protected:
    void SetUp() override { trace().clear(); }
    void TearDown() override { emissions::finishDeferred(emissions::Wait::yes); }

    // The source emits on a thread of its own, held at the gate.
    void emitOnWorker(IntSource* source, int32_t value)
    {
        m_worker = std::thread([source, value] { source->event->emit(makeObj<IntTk>(value)); });
    }
    void joinWorker() { m_worker.join(); }

private:
    std::thread m_worker;
};

TEST_F(EmissionOverlapTest, AnEmissionServesTheConnectionsOfItsStartLessThoseGoneBeforeTheirTurn)
{
    auto source = makeObj<IntSource>();
    auto gate = makeObj<IntGate>();
    auto removed = makeObj<IntSink>();
    auto added = makeObj<IntSink>();
    connectPorts(source->event, gate->in);
    connectPorts(source->event, removed->event);
    gate->hold = armed;
    emitOnWorker(source.get(), 1);
    gate->waitUntilHolding();
    // Made and cut while the emission is held at its first connection.
    connectPorts(source->event, added->event);
    removed->event->disconnectAll();
    gate->hold = released;
    joinWorker();
    EXPECT_TRUE(trace().empty()) << "neither the connection cut before its turn nor the one made after the start";
    source->event->emit(integer(2));
    EXPECT_EQ(gate->got, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:2"}));
}

TEST_F(EmissionOverlapTest, ADestructionWaitsForTheEmissionRunningInTheProcessorsHandler)
{
    // The gate is destroyed while a worker's emission holds in its handler: the handler goes on
    // once the destruction has cut the first wire, and the destruction returns only after the
    // emission has ended, the gate and its ports valid all along.
    auto source = makeObj<IntSource>();
    auto gate = makeObj<IntGate>();
    auto beside = makeObj<IntSink>();
    connectPorts(source->event, gate->in);
    connectPorts(source->event, beside->event);
    std::atomic<bool> handlerEnded{false};
    gate->returned = &handlerEnded;
    ReleaseOnChange release(gate.get());
    source->event->setObserver(&release);
    gate->hold = armed;
    emitOnWorker(source.get(), 7);
    gate->waitUntilHolding();
    WeakRef<IntGate> watched(gate.get());
    gate.destroySupplier();
    EXPECT_TRUE(handlerEnded.load()) << "the handler had ended before the gate was finished";
    EXPECT_FALSE(watched);
    joinWorker();
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:7"})) << "the connection beside it still served";
    source->event->setObserver(nullptr);
}

TEST_F(EmissionOverlapTest, DestroyedInsideAnEmissionItIsFinishedOnceNoEmissionReachesIt)
{
    // This thread destroys the gate from a handler while a worker's emission holds in it: the
    // gate stays, cut off, until that emission too has ended.
    auto source = makeObj<IntSource>();
    auto gate = makeObj<IntGate>();
    connectPorts(source->event, gate->in);
    gate->hold = armed;
    emitOnWorker(source.get(), 3);
    gate->waitUntilHolding();

    auto trigger = makeObj<SignalSource>();
    auto destroyer = makeObj<Destroyer>();
    connectPorts(trigger->signal, destroyer->signal);
    destroyer->victim = gate.get();
    trigger->signal->emit(makeObj<StatelessToken>());
    EXPECT_TRUE(gate) << "kept while the worker's emission may still reach it";
    EXPECT_FALSE(gate->in->isConnected());
    EXPECT_TRUE(emissions::hasDeferred());

    gate->hold = released;
    joinWorker();
    emissions::finishDeferred(emissions::Wait::yes);
    EXPECT_FALSE(gate) << "destroyed: every reference emptied";
    EXPECT_FALSE(emissions::hasDeferred());
}

} // namespace
