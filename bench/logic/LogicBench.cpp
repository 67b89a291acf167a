// Token throughput of the logic components: a chain of integer adders, a two-input Boolean
// operator, a math function and a signal repeater driving a counter.
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vn;

Ref<Processor> make(const char* type) { return getVandrel()->createProcessor(Str(type), plat::WindowHandle()); }

void connect(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
{
    connectPorts(from->findOutput(Str(output)), to->findInput(Str(input)));
}

void disconnect(std::vector<Ref<Processor>>& all)
{
    for (const Ref<Processor>& processor : all)
        processor->disconnectAll();
}

// One token through a chain of 100 IntAdd processors (each adds its b).
void IntAddChain(benchmark::State& state)
{
    std::vector<Ref<Processor>> chain;
    for (int i = 0; i < 100; ++i) {
        chain.push_back(make("IntAdd"));
        chain.back()->findInput(Str("b"))->receive(makeObj<IntTk>(1));
        if (i > 0)
            connect(chain[i - 1], "res", chain[i], "a");
    }
    Ref<InputPort> head = chain.front()->findInput(Str("a"));
    int32_t value = 0;
    for (auto _ : state)
        head->receive(makeObj<IntTk>(++value));
    state.SetItemsProcessed(state.iterations() * 100);
    disconnect(chain);
}
BENCHMARK(IntAddChain);

void BooleanAnd(benchmark::State& state)
{
    Ref<Processor> gate = make("AND");
    Ref<InputPort> a = gate->findInput(Str("a"));
    gate->findInput(Str("b"))->receive(makeObj<BoolTk>(true));
    bool value = false;
    for (auto _ : state)
        a->receive(makeObj<BoolTk>(value = !value));
}
BENCHMARK(BooleanAnd);

void MathSin(benchmark::State& state)
{
    Ref<Processor> sine = make("Sin");
    Ref<InputPort> x = sine->findInput(Str("x"));
    float value = 0.0f;
    for (auto _ : state)
        x->receive(makeObj<RealTk>(value += 0.001f));
}
BENCHMARK(MathSin);

// 10,000 repetitions of one signal counted downstream.
void RepeatIntoCounter(benchmark::State& state)
{
    std::vector<Ref<Processor>> all{make("SigRepeat"), make("IntCounter")};
    connect(all[0], "rep", all[1], "inc");
    all[0]->findInput(Str("count"))->receive(makeObj<IntTk>(10000));
    all[1]->feedDefaultTokens();
    Ref<InputPort> signal = all[0]->findInput(Str("sig"));
    for (auto _ : state)
        signal->receive(makeObj<StatelessToken>());
    state.SetItemsProcessed(state.iterations() * 10000);
    disconnect(all);
}
BENCHMARK(RepeatIntoCounter);

} // namespace
