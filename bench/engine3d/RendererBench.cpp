// Frames of the renderer over its built-in scenes (tests/engine3d/RenderScenes.h): one sphere,
// 25 spheres, 400 spheres (273,600 faces), a revolved 498-point profile x 360 slices, a
// 20 x 20 x 20 lattice of cubes, and the 25 spheres with four lamps, shadows, fog and glass; in
// the modes wireframe (drawn on the calling thread, as the view does), solid, realistic and
// realistic with spots; at 640 x 480 and 1920 x 1080; with one worker and with one worker per
// processor. The first frame (which builds the face and part trees) is rendered before timing.
//
// Counters: ms per frame (real time), pixels per second, and the chunk memory of the arenas:
// pools never give chunks back, so the chunks a pool made are the most it ever held at once
// (run one benchmark per process, with --benchmark_filter, for the peak of one configuration).
#include "engine3d/render/Rasters.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/Wireframe.h"
#include "tests/engine3d/RenderScenes.h"
#include "ui/Picture24.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace vn::e3d;
using vn::ConcretePictureFactory;
using vn::Dims;
using vn::Picture24;

int allWorkers() { return std::max(1, int(std::thread::hardware_concurrency())); }

double arenaMiB()
{
    double chunks = 0;
    for (int i = 0; i < oneShotPoolCount(); ++i)
        chunks += oneShotPool(i).chunksMade();
    return chunks * kOneShotChunkBytes / (1 << 20);
}

void BM_RenderFrame(benchmark::State& state)
{
    const auto kind = scenes::Scene(state.range(0));
    const int mode = int(state.range(1));
    const Dims size{int16_t(state.range(2)), int16_t(state.range(3))};
    const int workers = state.range(4) == 0 ? allWorkers() : int(state.range(4));
    auto scene = scenes::makeScene(kind);
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture(size));
    std::function<void()> frame;
    std::unique_ptr<HImage> raster;
    std::unique_ptr<SceneSetup> setup;
    if (mode == 0) {
        raster = std::make_unique<HImage>(size);
        const ViewState& view = scene->view;
        frame = [&] {
            renderWireframe(*scene->shown, nullptr, view, view.projection(size), view.detailLevel,
                            view.objectToViewTransform(), nullptr, 0.5f, *raster);
            raster->resolve({0, 0, size.width, size.height}, 255.99f, {0, 0}, true, *picture);
        };
    } else {
        setup = scenes::makeSetup(*scene, scenes::Mode(mode));
        const RenderParams params = renderParamsFor(scene->view, size);
        const float colourScale = scenes::colourScaleOf(*setup);
        frame = [&, params, colourScale] { renderTiles(*setup, params, workers, colourScale, picture.get()); };
    }
    frame();   // the first frame builds the trees
    for (auto _ : state)
        frame();
    state.counters["workers"] = mode == 0 ? 1 : workers;
    state.counters["pixelsPerSecond"] =
        benchmark::Counter(double(size.width) * size.height * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["arenaMiB"] = arenaMiB();
    static const char* const kModes[] = {"wireframe", "solid", "realistic", "spots"};
    state.SetLabel(std::string(scenes::kSceneNames[kind]) + ", " + kModes[mode]);
}

void configurations(benchmark::internal::Benchmark* bench)
{
    for (int kind = 0; kind < scenes::kSceneCount; ++kind)
        for (int mode = 0; mode < 4; ++mode)
            for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}})
                for (int workers : {1, 0})
                    if (mode != 0 || workers == 1)
                        bench->Args({kind, mode, w, h, workers});
    bench->ArgNames({"scene", "mode", "width", "height", "workers"});
    bench->Unit(benchmark::kMillisecond);
    bench->UseRealTime();
}

BENCHMARK(BM_RenderFrame)->Apply(configurations);

} // namespace
