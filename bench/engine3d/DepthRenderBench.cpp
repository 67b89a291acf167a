// Depth-only rendering: the hidden-surface pass alone (the nearest face record and depth of
// every pixel), of 400 spheres of 684 faces (273,600 faces) in a 20 x 20 grid, at 640 x 480 and
// 1920 x 1080, with one worker and with one worker per processor. The picture is cut into tiles
// as render jobs cut it (160-pixel tiles for a scene of this size, at least five tiles per
// worker); each worker takes tiles from a shared counter and draws each into its own pixel tree
// with the visibility solver, then copies the samples' depths and face records out. The first
// frame (which builds the face and part trees) is rendered before timing.
//
// Counters: ms per frame, pixels per second, and the chunk memory the workers' arenas took.
#include "engine3d/BuiltinShapes.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/Universe.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ViewState.h"
#include "engine3d/render/visibility/VisiSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace vn::e3d;

constexpr int kGrid = 20;
constexpr float kSpacing = 3;

struct SphereGrid {
    SphereGrid()
    {
        Profile profile;
        halfCircleProfile(1, 18, &profile);
        Shape* sphere = nullptr;
        revolveProfile(&universe, &profile, 36, 6.2831855f, true, 1.5707964f, &sphere);
        objet* ball = universe.newObject("BALL", false);
        ball->setShape(sphere);
        root = universe.newObject("GRID", false);
        const float middle = (kGrid - 1) * kSpacing * 0.5f;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                root->createPlacedSO({float(i) * kSpacing - middle, float(j) * kSpacing - middle, 0}, {}, {1, 1, 1},
                                     1, ball);
        // Seen from above at 35 degrees, the whole grid in view.
        view.setObserverAttitude({0.6f, 0.61f, 0});
        const Matrix3 toWorld = view.observerRotation();
        const float distance = 36;
        view.setObserverPosition({-toWorld.m[0][2] * distance, -toWorld.m[1][2] * distance,
                                  -toWorld.m[2][2] * distance});
        camera = view.objectToViewTransform();
    }
    Universe universe;
    objet* root;
    ViewState view;
    Transform3 camera;
};

SphereGrid& scene()
{
    static SphereGrid s_scene;
    return s_scene;
}

struct Tile {
    int16_t x, y, width, height;
};

// The tile grid of render jobs: 160-pixel tiles, refined until every worker has five.
std::vector<Tile> tilesOf(int width, int height, int workers)
{
    const int edge = 160;
    const int least = workers > 1 ? workers * 5 : 1;
    int columns = int(std::ceil(double(width) / edge - 0.001)), rows = int(std::ceil(double(height) / edge - 0.001));
    while (columns * rows < least) {
        if (width / columns > height / rows)
            ++columns;
        else
            ++rows;
    }
    std::vector<Tile> tiles;
    auto boundary = [](int i, double step) { return int(std::floor(i * step + 0.5)); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int x0 = boundary(c, double(width) / columns), x1 = boundary(c + 1, double(width) / columns);
            const int y0 = boundary(r, double(height) / rows), y1 = boundary(r + 1, double(height) / rows);
            tiles.push_back({int16_t(x0), int16_t(y0), int16_t(x1 - x0), int16_t(y1 - y0)});
        }
    return tiles;
}

// One frame's output: per pixel the depth and the face record (its address as the face id).
struct DepthFrame {
    DepthFrame(int w, int h) : width(w), height(h), depths(std::size_t(w) * h), faces(std::size_t(w) * h) {}
    int width, height;
    std::vector<float> depths;
    std::vector<const SampledFace*> faces;
};

class DepthRenderer {
public:
    DepthRenderer(int workers, int width, int height) : m_workers(workers), m_tiles(tilesOf(width, height, workers))
    {
        for (int i = 0; i < workers; ++i)
            m_stuff.emplace_back(FSamplerStuff::create(oneShotPool(i + 1)));
    }

    void render(DepthFrame& frame)
    {
        std::atomic<std::size_t> next{0};
        auto work = [&](int worker) {
            FloatModeGuard mode(kRenderFloatMode);
            for (std::size_t t = next++; t < m_tiles.size(); t = next++)
                renderTile(worker, m_tiles[t], frame);
        };
        if (m_workers == 1) {
            work(0);
            return;
        }
        std::vector<std::thread> threads;
        for (int i = 0; i < m_workers; ++i)
            threads.emplace_back(work, i);
        for (std::thread& thread : threads)
            thread.join();
    }

private:
    void renderTile(int worker, const Tile& tile, DepthFrame& frame)
    {
        OneShotPool& pool = oneShotPool(worker + 1);
        OneShotHeap nodes(pool, "pic render tree 1"), arrays(pool, "pic render tree 2");
        OneShotHeap records(pool, "render attribs");
        const SphereGrid& s = scene();
        const float focal = s.view.projectionFactor(vn::Dims{int16_t(frame.width), int16_t(frame.height)});
        const float origin[2] = {float(tile.x) - float(frame.width) * 0.5f, float(tile.y) - float(frame.height) * 0.5f};
        PixelTreeBuilder builder(nodes, arrays, nullptr, tile.x, tile.y, tile.width, tile.height, -focal / kNoFarLimit);
        MZBNode* tree = builder.build(origin);
        const float window[4] = {origin[0] - 0.5f, origin[1] - 0.5f, origin[0] - 0.5f + tile.width,
                                 origin[1] - 0.5f + tile.height};
        const ViewRecord view{focal, -focal, 0};
        std::unique_ptr<VisiSolver> solver(createVisiSolver(pool, tree, records, s.root, nullptr, view, s.camera,
                                                            s.view.clipDistance, VisiSolverOptions{}, window,
                                                            *m_stuff[std::size_t(worker)], nullptr));
        solver->nearestDepth();
        const float half[2] = {float(frame.width) * 0.5f, float(frame.height) * 0.5f};
        forEachSampleSet(tree, [&](const SampleSet& set) {
            for (int32_t i = 0; i < set.count; ++i) {
                const std::size_t at = std::size_t(int(set.y[i] + half[1])) * frame.width + int(set.x[i] + half[0]);
                frame.depths[at] = set.depth[i];
                frame.faces[at] = set.faces[i];
            }
        });
    }

    int m_workers;
    std::vector<Tile> m_tiles;
    std::vector<std::unique_ptr<FSamplerStuff>> m_stuff;
};

int allWorkers() { return std::max(1, int(std::thread::hardware_concurrency())); }

void BM_DepthOnly400Spheres(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    const int workers = state.range(2) == 0 ? allWorkers() : int(state.range(2));
    DepthFrame frame(width, height);
    DepthRenderer renderer(workers, width, height);
    renderer.render(frame);   // the first frame builds the trees
    for (auto _ : state) {
        renderer.render(frame);
        benchmark::DoNotOptimize(frame.depths.data());
    }
    long covered = 0;
    for (const SampledFace* face : frame.faces)
        covered += face ? 1 : 0;
    double arenaBytes = 0;
    for (int i = 0; i <= workers; ++i)
        arenaBytes += double(oneShotPool(i).chunksMade()) * kOneShotChunkBytes;
    state.counters["workers"] = workers;
    state.counters["coveredPixels"] = double(covered);
    state.counters["pixelsPerSecond"] =
        benchmark::Counter(double(width) * height * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["arenaMiB"] = arenaBytes / (1 << 20);
    state.SetLabel(std::to_string(width) + " x " + std::to_string(height));
}

BENCHMARK(BM_DepthOnly400Spheres)
    ->ArgNames({"width", "height", "workers"})
    ->Args({640, 480, 1})
    ->Args({640, 480, 0})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
