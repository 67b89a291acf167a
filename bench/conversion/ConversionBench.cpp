// Conversions per token: one token through a chain of 1,000 converters that alternate between
// two kinds (integer and real, integer and text, integer and colour). Each conversion makes
// one result token; items are conversions, so the time per item is the time per conversion.
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace vn;

constexpr int kChainLength = 1000;

// Converters of the two types in turn, each res feeding the next a.
std::vector<Ref<Processor>> makeChain(const char* first, const char* second)
{
    std::vector<Ref<Processor>> chain;
    for (int i = 0; i < kChainLength; ++i) {
        chain.push_back(getVandrel()->createProcessor(Str(i % 2 ? second : first), plat::WindowHandle()));
        if (i > 0)
            connectPorts(chain[i - 1]->findOutput(Str("res")), chain[i]->findInput(Str("a")));
    }
    return chain;
}

void runChain(benchmark::State& state, const char* first, const char* second)
{
    std::vector<Ref<Processor>> chain = makeChain(first, second);
    Ref<InputPort> head = chain.front()->findInput(Str("a"));
    Ref<OutputPort> tail = chain.back()->findOutput(Str("res"));
    int32_t value = 0;
    for (auto _ : state) {
        head->receive(makeObj<IntTk>(++value & 0xFFFFFF));
        benchmark::DoNotOptimize(tail->getCurrentToken().get());
    }
    state.SetItemsProcessed(state.iterations() * kChainLength);
    for (const Ref<Processor>& converter : chain)
        converter->disconnectAll();
}

void IntRealChain(benchmark::State& state) { runChain(state, "IntToReal", "Round"); }
BENCHMARK(IntRealChain);

void IntTextChain(benchmark::State& state) { runChain(state, "IntToText", "TextToInt"); }
BENCHMARK(IntTextChain);

void IntColorChain(benchmark::State& state) { runChain(state, "IntToColor", "ColorToInt"); }
BENCHMARK(IntColorChain);

} // namespace
