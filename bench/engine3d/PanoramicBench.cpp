// The panoramic tile store: tiles per second through the tile codec each way (quality 0.6, the
// 3D view's), loading a whole file of edge 992, views of 640 x 480 drawn from a store of edge
// 992 (the edge the 3D view captures at focal distance 250) on one worker and on all, and the
// capture of a store of edge 992 from the 25 spheres of the renderer's scenes on all workers.
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/panorama/TileCodec.h"
#include "platform/sys/SystemInfo.h"
#include "tests/engine3d/RenderScenes.h"
#include "ui/Picture24.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace vn::e3d;

constexpr float kQuality = 0.6f;

// Smooth colour with some detail, as a rendered scene gives.
void paintTile(uint8_t* texels, int seed)
{
    for (int row = 0; row < kTileSide; ++row)
        for (int column = 0; column < kTileSide; ++column) {
            uint8_t* t = texels + (row * kTileSide + column) * 3;
            const double x = column + seed * 16, y = row + seed * 7;
            t[0] = uint8_t(128 + 90 * std::sin(x * 0.11) + 30 * std::sin(y * 0.7));
            t[1] = uint8_t(128 + 100 * std::cos(y * 0.09 + x * 0.02));
            t[2] = uint8_t(100 + 80 * std::sin((x + y) * 0.05) + ((column * 7 + row * 3) % 9));
        }
}

std::vector<uint8_t> sampleTiles(int count)
{
    std::vector<uint8_t> tiles(std::size_t(count) * kTileBytes);
    for (int i = 0; i < count; ++i)
        paintTile(tiles.data() + std::size_t(i) * kTileBytes, i);
    return tiles;
}

const QuantTable* tables()
{
    static const QuantTable s_tables[3] = {{kQuality, 256}, {kQuality * 0.75f, 256}, {kQuality * 0.5f, 256}};
    return s_tables;
}

void BM_TileEncode(benchmark::State& state)
{
    const int count = 256;
    const std::vector<uint8_t> tiles = sampleTiles(count);
    for (auto _ : state) {
        auto out = std::make_unique<TileStreamsOut>();
        for (int i = 0; i < count; ++i)
            encodeTile(tiles.data() + std::size_t(i) * kTileBytes, tables(), *out);
        benchmark::DoNotOptimize(out->tileFlags.bitCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

std::vector<uint8_t> bytesOf(const BitBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.bytes(), buffer.bytes() + (buffer.bitCount() + 7) / 8);
}

void BM_TileDecode(benchmark::State& state)
{
    const int count = 256;
    const std::vector<uint8_t> tiles = sampleTiles(count);
    auto out = std::make_unique<TileStreamsOut>();
    for (int i = 0; i < count; ++i)
        encodeTile(tiles.data() + std::size_t(i) * kTileBytes, tables(), *out);
    std::vector<uint8_t> decoded(tiles.size());
    for (auto _ : state) {
        state.PauseTiming();
        auto in = std::make_unique<TileStreamsIn>();
        for (int s = 0; s < kTileStreams; ++s)
            in->stream(s) = BitReader(bytesOf(out->stream(s)), out->stream(s).bitCount());
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            decodeTile(tables(), *in, decoded.data() + std::size_t(i) * kTileBytes);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A store of edge 992 painted tile by tile, and its file at quality 0.6.
struct Store992 {
    std::unique_ptr<DirCube> cube;
    std::string file;
    Store992()
    {
        const int16_t window[2] = {640, 480};
        cube = std::make_unique<DirCube>(992, 250.0f, window);
        struct Paint final : DCFVisitor {
            int seed = 0;
            void visit(DirCube&, LeafDCFNode& leaf) override { paintTile(leaf.texels, seed++); }
        } paint;
        cube->forEachTile(paint);
        std::ostringstream out;
        cube->save(kQuality, out);
        file = out.str();
    }
};

Store992& store992()
{
    static Store992 s_store;
    return s_store;
}

void BM_LoadFile992(benchmark::State& state)
{
    const std::string& file = store992().file;
    for (auto _ : state) {
        std::istringstream in(file);
        DirCube cube(in);
        benchmark::DoNotOptimize(cube.tileCount());
    }
    state.SetItemsProcessed(state.iterations() * store992().cube->tileCount());
    state.counters["file_bytes"] = double(file.size());
}

void BM_DrawView640x480(benchmark::State& state)
{
    DirCube& cube = *store992().cube;
    const int workers = state.range(0) ? int(state.range(0)) : int(plat::processorCount());
    vn::WinPicture24 picture(vn::Dims{640, 480});
    float attitude[3] = {0.3f, 0.1f, 0.0f};
    for (auto _ : state) {
        cube.drawView(attitude, 250.0f, workers, picture);
        attitude[0] += 0.01f;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["workers"] = workers;
}

// A new store of edge 992 filled from the scene, as the 3D view captures its panorama.
void BM_Capture992(benchmark::State& state)
{
    auto scene = scenes::makeScene(scenes::Spheres25);
    auto setup = scenes::makeSetup(*scene, scenes::Mode(state.range(0)));
    const int workers = int(plat::processorCount());
    const int16_t window[2] = {640, 480};
    const float factor = scene->view.projectionFactor(vn::Dims{640, 480});
    for (auto _ : state) {
        DirCube cube(992, factor, window);
        cube.renderFromScene(scene->view, *setup, scenes::colourScaleOf(*setup), workers);
        benchmark::DoNotOptimize(cube.tileCount());
    }
    state.counters["workers"] = workers;
    state.SetLabel(state.range(0) == scenes::Solid ? "25 spheres, solid" : "25 spheres, realistic");
}

BENCHMARK(BM_TileEncode);
BENCHMARK(BM_TileDecode);
BENCHMARK(BM_LoadFile992)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawView640x480)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Capture992)->Arg(scenes::Solid)->Arg(scenes::Realistic)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
