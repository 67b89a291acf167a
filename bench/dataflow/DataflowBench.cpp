// Token delivery: one token through a chain of 1,000 processors, one token fanned out to
// 1,000 inputs, and a chain whose every processor emits a new token. The counter
// ns_per_delivery (printed in seconds with an SI prefix, "n" for nanoseconds) is the time of one iteration divided by its deliveries, token allocation
// included.
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vn;

constexpr int processorCount = 1000;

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

// Sums what arrives.
class BenchSink : public StdProcessor {
    VN_OBJ(BenchSink)
    VN_EV_INPUT(in);
    BenchSink() { declareInput<&BenchSink::onIn>(in, "IntegerToken"); }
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
    for (int i = 0; i < processorCount; ++i)
        chain.push_back(makeObj<P>());
    for (int i = 0; i + 1 < processorCount; ++i)
        connectPorts(chain[i]->out, chain[i + 1]->in);
    connectPorts(chain.back()->out, end->in);
    return chain;
}

void BM_ChainOfRelays(benchmark::State& state)
{
    Ref<BenchSink> end = makeObj<BenchSink>();
    std::vector<Ref<BenchRelay>> chain = makeChain<BenchRelay>(end.get());
    for (auto _ : state)
        chain.front()->in->receive(makeObj<IntTk>(1));
    benchmark::DoNotOptimize(end->total());
    reportDeliveries(state, processorCount + 1);
    for (auto& processor : chain)
        processor->disconnectAll();
}
BENCHMARK(BM_ChainOfRelays);

void BM_FanOutToInputs(benchmark::State& state)
{
    Ref<BenchRelay> source = makeObj<BenchRelay>();
    std::vector<Ref<BenchSink>> sinks;
    for (int i = 0; i < processorCount; ++i) {
        sinks.push_back(makeObj<BenchSink>());
        connectPorts(source->out, sinks.back()->in);
    }
    for (auto _ : state)
        source->out->emit(makeObj<IntTk>(1));
    benchmark::DoNotOptimize(sinks.back()->total());
    reportDeliveries(state, processorCount);
    source->disconnectAll();
}
BENCHMARK(BM_FanOutToInputs);

void BM_ChainOfNewTokens(benchmark::State& state)
{
    Ref<BenchSink> end = makeObj<BenchSink>();
    std::vector<Ref<BenchIncrement>> chain = makeChain<BenchIncrement>(end.get());
    for (auto _ : state)
        chain.front()->in->receive(makeObj<IntTk>(0));
    benchmark::DoNotOptimize(end->total());
    reportDeliveries(state, processorCount + 1);
    for (auto& processor : chain)
        processor->disconnectAll();
}
BENCHMARK(BM_ChainOfNewTokens);

} // namespace
