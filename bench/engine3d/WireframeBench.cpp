// Wireframe frames of the renderer's built-in scenes (tests/engine3d/RenderScenes.h; the 3D view
// draws them on its own thread, so one worker), by the argument scene: 0 one sphere; 1 25 spheres;
// 2 400 spheres (273,600 faces) in a 20 x 20 grid; 3 a revolved 498-point profile x 360 slices;
// 4 a 20 x 20 x 20 lattice of cubes; 5 the 25 spheres with lamps; at 640 x 480 and 1920 x 1080,
// the raster cleared, drawn and resolved into a picture as the view does.
#include "engine3d/render/Rasters.h"
#include "engine3d/render/Wireframe.h"
#include "tests/engine3d/RenderScenes.h"
#include "ui/Picture24.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace vn::e3d;
using vn::ConcretePictureFactory;
using vn::Dims;
using vn::Picture24;

void BM_WireframeFrame(benchmark::State& state)
{
    auto scene = scenes::makeScene(scenes::Scene(state.range(0)));
    const Dims size{int16_t(state.range(1)), int16_t(state.range(2))};
    HImage raster(size);
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture(size));
    const ViewState& view = scene->view;
    auto frame = [&] {
        renderWireframe(*scene->shown, nullptr, view, view.projection(size), view.detailLevel,
                        view.objectToViewTransform(), nullptr, 0.5f, raster);
        raster.resolve({0, 0, size.width, size.height}, 255.99f, {0, 0}, true, *picture);
    };
    frame();   // the first frame builds the part trees and vertex arrays
    for (auto _ : state)
        frame();
    state.counters["pixels/s"] = benchmark::Counter(double(size.width) * size.height, benchmark::Counter::kIsIterationInvariantRate);
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (int kind = 0; kind < scenes::kSceneCount; ++kind)
        for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}})
            bench->Args({kind, w, h});
    bench->ArgNames({"scene", "width", "height"});
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WireframeFrame)->Apply(sizes);

} // namespace
