// Engine heap against the system allocator: one allocate and one free per item, over a mix of
// scene-record sizes (16 to 240 bytes), with a window of live records so blocks fill and empty.
// Run single-threaded and with 8 threads (the thread-safe heap shared by all of them).
#include "engine3d/EngineHeap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kWindow = 512;

unsigned sizeAt(int i) { return unsigned(16 + (i * 37) % 225); }

template <class Allocate, class Free>
void churn(benchmark::State& state, Allocate allocate, Free release)
{
    std::vector<void*> live(kWindow, nullptr);
    int i = 0;
    for (auto _ : state) {
        int slot = i % kWindow;
        release(live[slot]);
        live[slot] = allocate(sizeAt(i));
        benchmark::DoNotOptimize(live[slot]);
        ++i;
    }
    for (void* p : live)
        release(p);
    state.SetItemsProcessed(state.iterations());
}

vn::e3d::HeapAllocator& sharedHeap()
{
    static vn::e3d::HeapAllocator heap(true);
    return heap;
}

void BM_EngineHeapThreadSafe(benchmark::State& state)
{
    churn(state, [](unsigned size) { return sharedHeap().allocate(size); }, [](void* p) { vn::e3d::heapFree(p); });
}

void BM_EngineHeapPrivate(benchmark::State& state)
{
    vn::e3d::HeapAllocator heap(false);
    churn(state, [&](unsigned size) { return heap.allocate(size); }, [](void* p) { vn::e3d::heapFree(p); });
}

void BM_SystemAllocator(benchmark::State& state)
{
    churn(state, [](unsigned size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}

BENCHMARK(BM_EngineHeapThreadSafe)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_EngineHeapPrivate)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_SystemAllocator)->Threads(1)->Threads(8)->UseRealTime();

} // namespace
