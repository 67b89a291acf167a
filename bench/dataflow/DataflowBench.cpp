// Token delivery. A 990-deep chain of processors that each add 1 and emit a new integer token
// (their handler takes the token as Ref<T>, and once more as T*); the same chain of the real
// integer adder (its b input set to 1); a 990-deep chain that passes
// the very token on; one token fanned out to 1,000 inputs. The counter ns_per_delivery
// (printed in seconds with an SI prefix, "n" for nanoseconds) is the time of one iteration
// divided by its deliveries, token allocation included. BM_PlainNewDeleteChain is the yardstick:
// the same chain in plain C++, one virtual call and one new/delete per hop.
#include "components/logic/IntegerArithmetic.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace vn;

constexpr int chainDepth = 990;
constexpr int fanOutCount = 1000;

// Passes the very token on.
class BenchRelay : public StdProcessor {
    VN_OBJ(BenchRelay)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);
    BenchRelay()
    {
        declareInput<&BenchRelay::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token) { out->emit(token); }
};

// Emits a new token one larger.
class BenchIncrement : public StdProcessor {
    VN_OBJ(BenchIncrement)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);
    BenchIncrement()
    {
        declareInput<&BenchIncrement::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token) { out->emit(makeObj<IntTk>(token->value() + 1)); }
};

// The same with a handler that takes the token by pointer (no reference of its own).
class BenchPointerIncrement : public StdProcessor {
    VN_OBJ(BenchPointerIncrement)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);
    BenchPointerIncrement()
    {
        declareInput<&BenchPointerIncrement::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(IntegerToken* token) { out->emit(makeObj<IntTk>(token->value() + 1)); }
};

// Sums what arrives, on an event input and on a data input.
class BenchSink : public StdProcessor {
    VN_OBJ(BenchSink)
    VN_EV_INPUT(in);
    VN_DATA_INPUT(data);
    BenchSink()
    {
        declareInput<&BenchSink::onIn>(in, "IntegerToken");
        declareInput<&BenchSink::onIn>(data, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token) { m_total += token->value(); }
    int64_t total() const { return m_total; }

private:
    int64_t m_total = 0;
};

void reportDeliveries(benchmark::State& state, int deliveriesPerIteration)
{
    state.counters["ns_per_delivery"] = benchmark::Counter(double(state.iterations()) * deliveriesPerIteration,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class P>
std::vector<Ref<P>> makeChain(BenchSink* end)
{
    std::vector<Ref<P>> chain;
    for (int i = 0; i < chainDepth; ++i)
        chain.push_back(makeObj<P>());
    for (int i = 0; i + 1 < chainDepth; ++i)
        connectPorts(chain[i]->out, chain[i + 1]->in);
    connectPorts(chain.back()->out, end->in);
    return chain;
}

template <class P>
void disconnectChain(std::vector<Ref<P>>& chain)
{
    for (auto& processor : chain)
        processor->disconnectAll();
}

// The input of the first processor, then each processor's emission: depth + 1 deliveries.
template <class P>
void chainOfNewTokens(benchmark::State& state)
{
    Ref<BenchSink> end = makeObj<BenchSink>();
    std::vector<Ref<P>> chain = makeChain<P>(end.get());
    for (auto _ : state)
        chain.front()->in->receive(makeObj<IntTk>(0));
    if (end->total() != int64_t(state.iterations()) * chainDepth)
        state.SkipWithError("wrong total");
    reportDeliveries(state, chainDepth + 1);
    disconnectChain(chain);
}

void BM_ChainOfNewTokens(benchmark::State& state) { chainOfNewTokens<BenchIncrement>(state); }
BENCHMARK(BM_ChainOfNewTokens);

void BM_ChainOfNewTokensByPointer(benchmark::State& state) { chainOfNewTokens<BenchPointerIncrement>(state); }
BENCHMARK(BM_ChainOfNewTokensByPointer);

void BM_ChainOfIntAdd(benchmark::State& state)
{
    Ref<BenchSink> end = makeObj<BenchSink>();
    std::vector<Ref<IntAdd>> chain;
    for (int i = 0; i < chainDepth; ++i)
        chain.push_back(makeObj<IntAdd>());
    // b = 1 everywhere before the chain is wired, so that setting it sends nowhere.
    Ref<Token> one = makeObj<IntTk>(1);
    for (auto& adder : chain)
        adder->b->receive(one);
    for (int i = 0; i + 1 < chainDepth; ++i)
        connectPorts(chain[i]->res, chain[i + 1]->a);
    connectPorts(chain.back()->res, end->data);
    int64_t before = end->total();
    for (auto _ : state)
        chain.front()->a->receive(makeObj<IntTk>(0));
    if (end->total() - before != int64_t(state.iterations()) * chainDepth)
        state.SkipWithError("wrong total");
    reportDeliveries(state, chainDepth + 1);
    disconnectChain(chain);
}
BENCHMARK(BM_ChainOfIntAdd);

void BM_ChainOfRelays(benchmark::State& state)
{
    Ref<BenchSink> end = makeObj<BenchSink>();
    std::vector<Ref<BenchRelay>> chain = makeChain<BenchRelay>(end.get());
    Ref<IntTk> token = makeObj<IntTk>(1);
    for (auto _ : state)
        chain.front()->in->receive(token);
    if (end->total() != int64_t(state.iterations()))
        state.SkipWithError("wrong total");
    reportDeliveries(state, chainDepth + 1);
    disconnectChain(chain);
}
BENCHMARK(BM_ChainOfRelays);

void BM_FanOutToInputs(benchmark::State& state)
{
    Ref<BenchRelay> source = makeObj<BenchRelay>();
    std::vector<Ref<BenchSink>> sinks;
    for (int i = 0; i < fanOutCount; ++i) {
        sinks.push_back(makeObj<BenchSink>());
        connectPorts(source->out, sinks.back()->in);
    }
    for (auto _ : state)
        source->out->emit(makeObj<IntTk>(1));
    if (sinks.back()->total() != int64_t(state.iterations()))
        state.SkipWithError("wrong total");
    reportDeliveries(state, fanOutCount);
    source->disconnectAll();
}
BENCHMARK(BM_FanOutToInputs);

// The yardstick: a chain of plain C++ nodes, each making a new value for the next one.
struct PlainValue {
    explicit PlainValue(int v) : value(v) {}
    int value;
};

struct PlainNode {
    virtual ~PlainNode() = default;
    virtual void receive(std::unique_ptr<PlainValue> value) = 0;
};

struct PlainIncrement final : PlainNode {
    PlainNode* next = nullptr;
    void receive(std::unique_ptr<PlainValue> value) override
    {
        next->receive(std::make_unique<PlainValue>(value->value + 1));
    }
};

struct PlainSink final : PlainNode {
    int64_t total = 0;
    void receive(std::unique_ptr<PlainValue> value) override { total += value->value; }
};

void BM_PlainNewDeleteChain(benchmark::State& state)
{
    PlainSink sink;
    std::vector<std::unique_ptr<PlainIncrement>> chain;
    for (int i = 0; i < chainDepth; ++i)
        chain.push_back(std::make_unique<PlainIncrement>());
    for (int i = 0; i < chainDepth; ++i)
        chain[i]->next = i + 1 < chainDepth ? static_cast<PlainNode*>(chain[i + 1].get()) : &sink;
    for (auto _ : state) {
        chain.front()->receive(std::make_unique<PlainValue>(0));
        benchmark::ClobberMemory();
    }
    if (sink.total != int64_t(state.iterations()) * chainDepth)
        state.SkipWithError("wrong total");
    reportDeliveries(state, chainDepth + 1);
}
BENCHMARK(BM_PlainNewDeleteChain);

} // namespace
