// Wireframe frames of the built-in benchmark scenes (the 3D view draws them on its own
// thread, so one worker), by the argument scene: 0 one sphere; 1 400 spheres (273,600 faces) in
// a 20 x 20 grid; 2 a revolved 498-point profile x 360 slices; 3 a 20 x 20 x 20 lattice of
// cubes; at 640 x 480 and 1920 x 1080, the raster cleared, drawn and resolved into a picture as
// the view does.
#include "engine3d/BuiltinShapes.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/Universe.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/TableShapes.h"
#include "engine3d/render/ViewState.h"
#include "engine3d/render/Wireframe.h"
#include "ui/Picture24.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace vn::e3d;
using vn::ConcretePictureFactory;
using vn::Dims;
using vn::Picture24;
using vn::Vect3;

Shape* sphereShape(Universe& universe)
{
    Profile profile;
    halfCircleProfile(1, 18, &profile);
    Shape* sphere = nullptr;
    revolveProfile(&universe, &profile, 36, 6.2831853f, true, 1.5707964f, &sphere);
    prepareShape(*sphere, true);
    return sphere;
}

struct BenchScene {
    Universe universe;
    objet* shown = nullptr;
    ViewState view;
};

// The scene and an observer that sees all of it.
std::unique_ptr<BenchScene> makeScene(int kind)
{
    auto scene = std::make_unique<BenchScene>();
    Universe& u = scene->universe;
    objet* top = u.newObject("SCENE", false);
    float distance = 6;
    if (kind == 0) {
        top->createSO(createNamedObject(&u, "SPHERE", sphereShape(u)));
    } else if (kind == 1) {
        objet* sphere = createNamedObject(&u, "SPHERE", sphereShape(u));
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                top->createPlacedSO({0, 3.0f * i - 28.5f, 3.0f * j - 28.5f}, {0, 0, 0}, {1, 1, 1}, 1, sphere);
        distance = 90;
    } else if (kind == 2) {
        Profile profile;
        for (int i = 0; i < 498; ++i) {
            const float t = float(i) / 497;
            profile.append(1 + 0.3f * std::sin(t * 40), 4 * t - 2);
        }
        Shape* turned = nullptr;
        revolveProfile(&u, &profile, 360, 6.2831853f, true, 0.5f, &turned);
        prepareShape(*turned, true);
        top->createSO(createNamedObject(&u, "TURNED", turned));
        distance = 8;
    } else {
        objet* cube = createNamedObject(&u, "CUBE", makeUnitBox(u));
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                for (int k = 0; k < 20; ++k)
                    top->createPlacedSO({3.0f * i - 28.5f, 3.0f * j - 28.5f, 3.0f * k - 28.5f}, {0, 0, 0}, {1, 1, 1},
                                        0.5f, cube);
        distance = 110;
    }
    scene->shown = top;
    const Vect3 at{distance, distance * 0.4f, distance * 0.3f};
    const float length = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
    scene->view.setShownObject(top);
    scene->view.setObserverPosition(at);
    scene->view.setObserverAttitude(attitudeFromDirection({-at.x / length, -at.y / length, -at.z / length}));
    scene->view.setClipDistance(0.01f);
    return scene;
}

void BM_WireframeFrame(benchmark::State& state)
{
    auto scene = makeScene(int(state.range(0)));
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
    for (int kind = 0; kind < 4; ++kind)
        for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}})
            bench->Args({kind, w, h});
    bench->ArgNames({"scene", "width", "height"});
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WireframeFrame)->Apply(sizes);

} // namespace
