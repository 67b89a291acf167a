// Text forms of list tokens and dictionary lookups at sizes a network meets.
#include "core/Vandrel.h"
#include "tokens/Dictionaries.h"
#include "tokens/SequenceTokens.h"
#include "tokens/TokenText.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace vn;

namespace {

Ref<TextSequence> numberedTexts(int count)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (int i = 0; i < count; ++i)
        sequence->append(Str(("element " + std::to_string(i)).c_str()));
    return sequence;
}

Ref<MapDico> numberedDico(int count)
{
    Ref<MapDico> dico = makeObj<MapDico>();
    for (int i = 0; i < count; ++i)
        dico->add(Str(("key" + std::to_string(i)).c_str()), Str(("image " + std::to_string(i)).c_str()));
    return dico;
}

void BM_TextSequenceToText(benchmark::State& state)
{
    Ref<Token> token(makeObj<TextSeqTk>(numberedTexts(int(state.range(0)))).get());
    for (auto _ : state)
        benchmark::DoNotOptimize(tokenToText(token));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextSequenceToText)->Arg(10)->Arg(1000);

void BM_TextSequenceFromText(benchmark::State& state)
{
    Str text = textSeqToText(numberedTexts(int(state.range(0))));
    Ref<TypeRef> type = getVandrel()->getTokenTypes()->find("TextSeqToken");
    for (auto _ : state)
        benchmark::DoNotOptimize(tokenFromText(type.get(), text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TextSequenceFromText)->Arg(10)->Arg(1000);

void BM_DicoFromLines(benchmark::State& state)
{
    Ref<TextSequence> lines = dicoLines(*numberedDico(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(dicoFromTextSeq(lines));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DicoFromLines)->Arg(10)->Arg(1000);

void BM_DicoTranslateLastKey(benchmark::State& state)
{
    int count = int(state.range(0));
    Ref<MapDico> dico = numberedDico(count);
    Str key(("key" + std::to_string(count - 1)).c_str());
    Str result;
    for (auto _ : state)
        benchmark::DoNotOptimize(dico->translate(key, result));
}
BENCHMARK(BM_DicoTranslateLastKey)->Arg(10)->Arg(1000);

} // namespace
