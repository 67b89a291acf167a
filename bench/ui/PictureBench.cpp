// Pictures and drawings of the UI foundation: package reading, pixel operations, drawing a
// picture onto a surface, regions tests and a work screen's worth of wires.
#include "ui/Drawing2D.h"
#include "ui/PicPool.h"
#include "ui/Regions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace {

using namespace vn;

std::string packageOf(int count, int16_t side)
{
    std::string bytes(64, '\0');
    bytes[48] = char(count);
    for (int i = 0; i < count; ++i) {
        const std::string name = "PIC" + std::to_string(i);
        const int32_t length = int32_t(name.size());
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        bytes += name;
        bytes.append(reinterpret_cast<const char*>(&side), 2);
        bytes.append(reinterpret_cast<const char*>(&side), 2);
        bytes.append(size_t(side) * side * 3, char(i + 1));
    }
    return bytes;
}

void BM_ReadPackage(benchmark::State& state)
{
    const int16_t side = int16_t(state.range(0));
    const std::string bytes = packageOf(8, side);
    for (auto _ : state) {
        std::istringstream in(bytes, std::ios::binary);
        Ref<PicPool> pool = ConcretePicPool::create(in, ConcretePictureFactory::shared());
        benchmark::DoNotOptimize(pool->getPicture("PIC7"));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadPackage)->Arg(16)->Arg(256);

void BM_FillAndBlend(benchmark::State& state)
{
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture({256, 256}));
    for (auto _ : state) {
        picture->fillRect({0, 0, 256, 256}, Col24(10, 20, 30));
        picture->blendRect({0, 0, 256, 256}, Col24(200, 100, 50), 0.3f);
        benchmark::DoNotOptimize(picture->getPixelAddress({5, 5}));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * 256 * 256);
}
BENCHMARK(BM_FillAndBlend);

void BM_LinesOverEmpty(benchmark::State& state)
{
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture({256, 256}));
    for (auto _ : state) {
        picture->clear();
        for (int16_t i = 0; i < 256; i += 4)
            picture->drawLineOverEmpty({0, i}, {255, int16_t(255 - i)}, Col24(1, 2, 3));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 64 * 256);
}
BENCHMARK(BM_LinesOverEmpty);

void BM_DrawPicture(benchmark::State& state)
{
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture({256, 256}));
    picture->fillRect({0, 0, 256, 256}, Col24(10, 20, 30));
    plat::Surface surface(300, 300);
    plat::DeviceContext dc(surface);
    for (auto _ : state)
        TrueDisplay::drawPicture(picture.get(), {0, 0}, {10, 10, 256, 256}, dc);
    state.SetItemsProcessed(int64_t(state.iterations()) * 256 * 256);
}
BENCHMARK(BM_DrawPicture);

void BM_RegionContains(benchmark::State& state)
{
    Ref<PolyRegion> region = makeObj<PolyRegion>(Str("circle"));
    for (int i = 0; i < 100; ++i)
        region->addPoint(makeObj<PointConst>(50 + 40 * std::cos(i * 0.0628f), 50 + 40 * std::sin(i * 0.0628f)));
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(region->contains(x, 50));
        x = x > 100 ? 0 : x + 0.37f;
    }
}
BENCHMARK(BM_RegionContains);

// 200 wires of four corners each with their arrow heads, built, drawn and dropped, as a work
// screen repaint does.
void BM_WireDrawing(benchmark::State& state)
{
    plat::Surface surface(800, 600);
    plat::DeviceContext dc(surface);
    for (auto _ : state) {
        Ref<Drawing2D> drawing = makeObj<Drawing2D>();
        for (int i = 0; i < 200; ++i) {
            Ref<PolyLine2D> wire = makeObj<PolyLine2D>();
            const int y = (i * 7) % 580;
            wire->addPoint(10, y);
            wire->addPoint(300, y);
            wire->addPoint(300, 590 - y);
            wire->addPoint(780, 590 - y);
            drawing->addPolyLine(wire);
            drawing->addArrow(makeObj<ArrowR>(780, 590 - y));
        }
        drawing->draw(Col24(128, 128, 128), Col24(128, 128, 128), 1, 2, 3, dc);
    }
}
BENCHMARK(BM_WireDrawing);

} // namespace
