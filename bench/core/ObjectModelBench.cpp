// The object model's hot paths: reference assignment, object creation, and collection of
// large graphs.
#include "core/Atom.h"
#include "core/Links.h"
#include "core/ObjectFile.h"
#include "core/Type.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

using namespace vn;

class BenchNode : public virtual Obj {
    VN_OBJ(BenchNode)
    VN_ATOM(int32_t, value, 0);
    VN_LINK(BenchNode, next);
    VN_LINKS(BenchNode, children);
};

// Assigning a root reference between two objects that other roots keep.
void BM_RefAssign(benchmark::State& state)
{
    Ref<BenchNode> a = makeObj<BenchNode>();
    Ref<BenchNode> b = makeObj<BenchNode>();
    Ref<BenchNode> reference;
    for (auto _ : state) {
        reference = a;
        reference = b;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RefAssign);

// Copying a reference (join the ring) and dropping the copy (leave it, collection check).
void BM_RefCopy(benchmark::State& state)
{
    Ref<BenchNode> a = makeObj<BenchNode>();
    for (auto _ : state) {
        Ref<BenchNode> copy = a;
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RefCopy);

// Setting a link of a reachable owner between two objects kept by roots: the old supplier's
// check finds its root at once.
void BM_LinkAssign(benchmark::State& state)
{
    Ref<BenchNode> owner = makeObj<BenchNode>();
    Ref<BenchNode> a = makeObj<BenchNode>();
    Ref<BenchNode> b = makeObj<BenchNode>();
    for (auto _ : state) {
        owner->next = a;
        owner->next = b;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LinkAssign);

// Setting a link whose old supplier only links keep: the check walks to the owner's root.
void BM_LinkAssignWalk(benchmark::State& state)
{
    Ref<BenchNode> owner = makeObj<BenchNode>();
    Ref<BenchNode> keeper = makeObj<BenchNode>();
    Ref<BenchNode> a = makeObj<BenchNode>();
    keeper->next = a;
    a.release();
    Ref<BenchNode> b = makeObj<BenchNode>();
    for (auto _ : state) {
        owner->next = keeper->next;
        owner->next = b;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LinkAssignWalk);

void BM_CreateAndCollect(benchmark::State& state)
{
    for (auto _ : state) {
        Ref<BenchNode> made = makeObj<BenchNode>();
        benchmark::DoNotOptimize(made.get());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateAndCollect);

constexpr int graphSize = 100000;

Ref<BenchNode> buildChain(int length)
{
    Ref<BenchNode> head;
    for (int i = 0; i < length; ++i) {
        Ref<BenchNode> made = makeObj<BenchNode>();
        made->next = head;
        head = made;
    }
    return head;
}

Ref<BenchNode> buildTree(int count, int fanOut)
{
    std::vector<Ref<BenchNode>> nodes;
    nodes.reserve(static_cast<size_t>(count));
    nodes.push_back(makeObj<BenchNode>());
    for (int i = 1; i < count; ++i) {
        nodes.push_back(makeObj<BenchNode>());
        nodes[static_cast<size_t>((i - 1) / fanOut)]->children.append(nodes.back());
    }
    Ref<BenchNode> root = nodes.front();
    nodes.clear();
    return root;
}

// Releasing the root of a 100,000-object chain: every object found unreachable and destroyed.
void BM_CollectChain100k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<BenchNode> head = buildChain(graphSize);
        state.ResumeTiming();
        head.release();
    }
    state.SetItemsProcessed(state.iterations() * graphSize);
}
BENCHMARK(BM_CollectChain100k)->Unit(benchmark::kMillisecond);

// The same for a tree of 100,000 objects, four children each, held in lists.
void BM_CollectTree100k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<BenchNode> root = buildTree(graphSize, 4);
        state.ResumeTiming();
        root.release();
    }
    state.SetItemsProcessed(state.iterations() * graphSize);
}
BENCHMARK(BM_CollectTree100k)->Unit(benchmark::kMillisecond);

// A cycle of 5,000 objects (within one walk's limit) with one root: releasing the root walks
// the whole cycle once, then tears it down.
void BM_CollectCycle5k(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<BenchNode> head = buildChain(5000);
        BenchNode* tail = head.get();
        while (tail->next)
            tail = tail->next.get();
        tail->next = head;
        state.ResumeTiming();
        head.release();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_CollectCycle5k)->Unit(benchmark::kMillisecond);

// Writing and reading back a tree of 4,000 objects as a text object file.
void BM_SaveLoad4k(benchmark::State& state)
{
    Ref<BenchNode> root = buildTree(4000, 4);
    for (auto _ : state) {
        std::stringstream file;
        saveObj(root, file);
        Ref<Obj> back = loadObj(file);
        benchmark::DoNotOptimize(back.get());
    }
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_SaveLoad4k)->Unit(benchmark::kMillisecond);

} // namespace
