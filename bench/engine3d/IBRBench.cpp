// Image-based rendering at 640 x 480: the frame render (the scene sampled into the point cache,
// as the render command does once per frame) and the swarm drawing of the cached points (what
// the snapshot command repeats while the observer moves), on one worker and on all, for the 25
// spheres and the 8000-cube lattice of the renderer's scenes.
#include "engine3d/render/ibr/IBRCache.h"
#include "engine3d/render/RenderParams.h"
#include "platform/sys/SystemInfo.h"
#include "tests/engine3d/RenderScenes.h"
#include "ui/Picture24.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vn::e3d;

constexpr vn::Dims kSize{640, 480};

int workersOf(const benchmark::State& state)
{
    return state.range(1) ? int(state.range(1)) : int(plat::processorCount());
}

void renderFrame(scenes::RenderScene& scene, SceneSetup& setup, int workers, IBRCache& cache)
{
    renderIBRFrame(setup, renderParamsFor(scene.view, kSize), kSize, scenes::colourScaleOf(setup), workers, cache);
}

int pointsOf(const IBRCache& cache)
{
    int points = 0;
    for (const SampleGroup* g = cache.groups().first(); g; g = cache.groups().after(g))
        points += g->count;
    return points;
}

void BM_IBRFrame640x480(benchmark::State& state)
{
    auto scene = scenes::makeScene(scenes::Scene(state.range(0)));
    auto setup = scenes::makeSetup(*scene, scenes::Realistic);
    const int workers = workersOf(state);
    IBRCache cache;
    for (auto _ : state)
        renderFrame(*scene, *setup, workers, cache);
    state.counters["workers"] = workers;
    state.counters["groups"] = cache.groups().count();
    state.counters["points"] = pointsOf(cache);
    state.SetLabel(scenes::kSceneNames[state.range(0)]);
}

void BM_DrawSwarms640x480(benchmark::State& state)
{
    auto scene = scenes::makeScene(scenes::Scene(state.range(0)));
    auto setup = scenes::makeSetup(*scene, scenes::Realistic);
    const int workers = workersOf(state);
    IBRCache cache;
    renderFrame(*scene, *setup, int(plat::processorCount()), cache);
    vn::WinPicture24 picture(kSize);
    const float fog[3] = {0, 0, 0};
    ViewState view = scene->view;
    const vn::Vect3 start = toVect3(view.observerPosition);
    int step = 0;
    for (auto _ : state) {
        // The observer drifts sideways and back, as between two frames of a moving view.
        const float shift = 0.02f * float(step++ % 20);
        view.setObserverPosition({start.x + shift, start.y, start.z});
        cache.lock();
        drawSwarms(cache, view, 0, fog, workers, picture);
        cache.unlock();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["workers"] = workers;
    state.counters["groups"] = cache.groups().count();
    state.SetLabel(scenes::kSceneNames[state.range(0)]);
}

BENCHMARK(BM_IBRFrame640x480)
    ->Args({scenes::Spheres25, 1})
    ->Args({scenes::Spheres25, 0})
    ->Args({scenes::Cubes, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawSwarms640x480)
    ->Args({scenes::Spheres25, 1})
    ->Args({scenes::Spheres25, 0})
    ->Args({scenes::Cubes, 1})
    ->Args({scenes::Cubes, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
