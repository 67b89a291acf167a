// Geometry preparation: the topology of a shape of a million quadrilaterals (faces cut, Newell
// normals, edges), its face tree, and a surface of revolution of a 498-point profile turned into
// 360 slices with its smoothing neighbourhoods.
#include "engine3d/BuiltinShapes.h"
#include "engine3d/Shape.h"
#include "engine3d/Universe.h"
#include "engine3d/FaceTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace vn::e3d;

constexpr int kSide = 1000;   // a 1000 x 1000 torus: a million vertices and a million quads

// A torus of kSide x kSide quadrilaterals; every vertex is shared by four faces.
Shape* torus(Universe& universe)
{
    Shape* shape = universe.newShape("TORUS", true);
    std::vector<ShapeVertex*> vertices;
    vertices.reserve(std::size_t(kSide) * kSide);
    for (int i = 0; i < kSide; ++i) {
        float u = 6.2831855f * float(i) / kSide;
        for (int j = 0; j < kSide; ++j) {
            float v = 6.2831855f * float(j) / kSide;
            float ring = 3 + std::cos(v);
            vertices.push_back(shape->addVertex(ring * std::cos(u), ring * std::sin(u), std::sin(v)));
        }
    }
    auto at = [&](int i, int j) { return vertices[std::size_t((i % kSide) * kSide + (j % kSide))]; };
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            ShapeFace* face = shape->addFace();
            face->addVertex(at(i, j));
            face->addVertex(at(i + 1, j));
            face->addVertex(at(i + 1, j + 1));
            face->addVertex(at(i, j + 1));
        }
    return shape;
}

void BM_PrepareMillionQuadShape(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto universe = std::make_unique<Universe>();
        Shape* shape = torus(*universe);
        state.ResumeTiming();
        prepareShape(*shape, true);
        benchmark::DoNotOptimize(shape->edgeCount());
        state.PauseTiming();
        state.counters["edges"] = shape->edgeCount();
        universe.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_FaceTreeOfMillionQuadShape(benchmark::State& state)
{
    auto universe = std::make_unique<Universe>();
    Shape* shape = torus(*universe);
    prepareShape(*shape, true);
    for (auto _ : state) {
        shape->notify();   // drops the tree
        shape->ensureTopology();
        benchmark::DoNotOptimize(shape->topology);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_Revolve498PointProfile360Slices(benchmark::State& state)
{
    Profile profile;
    halfCircleProfile(1, kMaxProfilePoints - 4, &profile);   // 496 circle points and 2 on the axis
    for (auto _ : state) {
        state.PauseTiming();
        auto universe = std::make_unique<Universe>();
        state.ResumeTiming();
        Shape* shape = nullptr;
        revolveProfile(universe.get(), &profile, 360, 6.2831855f, true, 1.5707964f, &shape);
        benchmark::DoNotOptimize(shape);
        state.PauseTiming();
        state.counters["faces"] = shape->faceCount();
        universe.reset();
        state.ResumeTiming();
    }
}

void BM_FaceTreeOfRevolvedShape(benchmark::State& state)
{
    Profile profile;
    halfCircleProfile(1, kMaxProfilePoints - 4, &profile);
    auto universe = std::make_unique<Universe>();
    Shape* shape = nullptr;
    revolveProfile(universe.get(), &profile, 360, 6.2831855f, true, 1.5707964f, &shape);
    for (auto _ : state) {
        shape->notify();
        shape->ensureTopology();
        benchmark::DoNotOptimize(shape->topology);
    }
    state.SetItemsProcessed(state.iterations() * shape->faceCount());
}

BENCHMARK(BM_PrepareMillionQuadShape)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FaceTreeOfMillionQuadShape)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Revolve498PointProfile360Slices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FaceTreeOfRevolvedShape)->Unit(benchmark::kMillisecond);

} // namespace
