// The direct-drawing paths a frame takes: fill a locked work surface, copy a window's part of
// it to the primary surface through a clipper, and read the screen back into a work surface.
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/DirectDraw.h"
#include "platform/gui/Window.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace plat;

struct Scene {
    Scene()
    {
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
        CreateParams params;
        params.style = ws::popup | ws::visible;
        params.rect = {0, 0, 800, 600};
        window = createWindow(params);
        DirectDraw::create(draw);
        draw->setCooperativeLevel(window, ddscl::normal);
        SurfaceDescription d;
        d.flags = ddsd::caps;
        d.caps = ddscaps::primarySurface;
        draw->createSurface(d, primary);
        d.flags = ddsd::caps | ddsd::width | ddsd::height;
        d.caps = ddscaps::offscreenPlain | ddscaps::threeDDevice;
        d.width = displayScreenSize().cx;
        d.height = displayScreenSize().cy;
        draw->createSurface(d, work);
        draw->createClipper(clipper);
        clipper->setWindow(window);
        primary->setClipper(clipper);
    }
    ~Scene() { destroyWindow(window); }

    WindowHandle window;
    std::shared_ptr<DirectDraw> draw;
    std::shared_ptr<DirectDrawSurface> primary;
    std::shared_ptr<DirectDrawSurface> work;
    std::shared_ptr<DirectDrawClipper> clipper;
};

void BM_LockAndFill640x480(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        SurfaceDescription d;
        scene.work->lock(nullptr, d, ddlock::wait);
        for (int32_t y = 0; y < 480; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(d.surface) + y * d.pitch);
            for (int32_t x = 0; x < 640; ++x)
                row[x] = uint32_t(x ^ y);
        }
        scene.work->unlock();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_LockAndFill640x480);

void BM_BlitToClippedWindow640x480(benchmark::State& state)
{
    Scene scene;
    Rect r{10, 10, 650, 490};
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.primary->blt(&r, scene.work.get(), &r, ddblt::wait));
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_BlitToClippedWindow640x480);

void BM_ReadScreen640x480(benchmark::State& state)
{
    Scene scene;
    Rect r{10, 10, 650, 490};
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.work->blt(&r, scene.primary.get(), &r, ddblt::wait));
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ReadScreen640x480);

void BM_MemcpyReference640x480(benchmark::State& state)
{
    std::vector<uint32_t> a(640 * 480, 1), b(640 * 480);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_MemcpyReference640x480);

} // namespace

BENCHMARK_MAIN();
