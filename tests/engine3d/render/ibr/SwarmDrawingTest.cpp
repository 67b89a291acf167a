// Swarm drawing of image-based rendering: which groups a drawing takes and with which kernel
// (point spacing up to 4 pixels, single pixels below 0.7, the rectangle grown by the kernel
// radius, the near plane, the picture's bounds, the table's limit), the background with and
// without fog, the same picture for any number of workers, the picture of an unchanged view
// against the tile-rendered one, and frames and drawings running together on two threads.
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ibr/IBRCache.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/ibr/SwarmGroups.h"
#include "engine3d/render/ibr/SwarmTables.h"

#include "ui/Picture24.h"

#include "tests/engine3d/Engine3dTestSupport.h"
#include "tests/engine3d/PictureBytes.h"
#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vn::e3d {
namespace {

using namespace scenes;
using testing::bytesOf;
using testing::keep;

constexpr float kDepth = 10;
constexpr float kDensity = 12;

// A group of two points at the corners (-h, -h, z0) and (h, h, z1) of its box.
SampleGroup* twoPointGroup(float h, float z0, float z1, float density = kDensity)
{
    ColourPoints layer(4);
    const uint8_t bytes[3] = {200, 100, 50};
    layer.append(-h, -h, z0, bytes);
    layer.append(h, h, z1, bytes);
    Vect4 min, max, step;
    layer.normalise(min, max, step);
    return new SampleGroup(layer, min, max, step, density);
}

// A camera-space view (the identity transform) of a 100 x 100 picture.
SwarmView cameraView(float projectionFactor, float near = 0.5f)
{
    SwarmView view;
    view.transform = kIdentityTransform;
    view.projectionFactor = projectionFactor;
    view.nearDistance = near;
    view.originX = view.originY = -50;
    view.size = {100, 100};
    return view;
}

// A density and a projection factor whose spacing at kDepth is exactly the target (the
// approximate reciprocal differs between processors, so they are searched, not assumed).
struct Spacing {
    float density = 0;
    float factor = 0;
};

Spacing spacingOf(float target)
{
    for (int k = 0; k < 64; ++k) {
        const float density = 12.0f + 0.0625f * float(k);
        const float middle = target * density * kDepth / 1.15f;
        for (float pf = middle * 0.999f; pf < middle * 1.001f; pf = std::nextafter(pf, 1e30f))
            if (swarmSpacing(pf, density, kDepth, 0.5f) == target)
                return {density, pf};
    }
    ADD_FAILURE() << "no factor gives the spacing " << target;
    return {};
}

// The least projection factor above the spacing's whose spacing exceeds its target.
float factorAbove(const Spacing& spacing, float target)
{
    float pf = spacing.factor;
    while (swarmSpacing(pf, spacing.density, kDepth, 0.5f) <= target)
        pf = std::nextafter(pf, 1e30f);
    return pf;
}

struct OneGroupTable {
    SampleRing ring;
    std::unique_ptr<SwarmGroupTable> table = std::make_unique<SwarmGroupTable>();

    explicit OneGroupTable(SampleGroup* group) { ring.append(group); }
    int prepare(const SwarmView& view)
    {
        prepareSwarmGroups(view, ring, *table);
        return table->count;
    }
};

TEST(SwarmDrawing, ASpacingOfFourIsDrawnAndAnyMoreIsNot)
{
    const Spacing four = spacingOf(4.0f);
    OneGroupTable one(twoPointGroup(1.05f, kDepth, kDepth, four.density));
    EXPECT_EQ(one.prepare(cameraView(four.factor)), 1);
    EXPECT_EQ(one.prepare(cameraView(factorAbove(four, 4.0f))), 0);
}

TEST(SwarmDrawing, KernelsFollowTheSpacingAndGrowTheRectangle)
{
    // The box's corners project to +-1.05 x pf / 10 about the picture's centre (50, 50).
    struct Case {
        float spacing;
        bool kernel;
        float radius;   // of the kernel's filter
        float growth;   // of the rectangle
    };
    const Case cases[] = {{0.69f, false, 0, 0}, {0.7f, true, 0.7f, 0.71f}, {1.0f, true, 1.0f, 1.0f},
                          {3.0f, true, 1.9f, 2.0f}};
    for (const Case& c : cases) {
        const Spacing spacing = spacingOf(c.spacing);
        const float pf = spacing.factor;
        OneGroupTable one(twoPointGroup(1.05f, kDepth, kDepth, spacing.density));
        ASSERT_EQ(one.prepare(cameraView(pf)), 1) << c.spacing;
        const SplatKernel* kernel = one.table->kernel[0];
        ASSERT_EQ(kernel != nullptr, c.kernel) << c.spacing;
        if (kernel) {
            EXPECT_FLOAT_EQ(kernel->radius, c.radius) << c.spacing;
            EXPECT_EQ(kernel, &reconstructionKernel(c.growth)) << c.spacing;
        }
        const float u = 1.05f * pf / kDepth;
        const int16_t* rect = one.table->rect[0];
        EXPECT_EQ(rect[0], int(std::floor(50 - u - c.growth))) << c.spacing;
        EXPECT_EQ(rect[1], int(std::floor(50 - u - c.growth))) << c.spacing;
        EXPECT_EQ(rect[2], int(std::floor(-50 - u - c.growth))) << c.spacing;
        EXPECT_EQ(rect[3], int(std::floor(-50 - u - c.growth))) << c.spacing;
        EXPECT_FLOAT_EQ(one.table->key[0], kDepth);
    }
}

TEST(SwarmDrawing, GroupsNearerThanTheClipDistanceOrOffThePictureAreLeftOut)
{
    const float pf = 100;
    SampleRing ring;
    // Dense enough for the spacing test at the near distance.
    ring.append(twoPointGroup(0.01f, 0.1f, 0.4f, 1000));    // wholly in front of the near plane
    ring.append(twoPointGroup(0.01f, 0.3f, 10.0f, 1000));   // crossing it
    ring.append(twoPointGroup(0.5f, kDepth, kDepth));  // in view
    SampleGroup* aside = twoPointGroup(0.5f, kDepth, kDepth);
    aside->boxMin.x += 100;   // far to the right
    aside->boxMax.x += 100;
    ring.append(aside);
    auto table = std::make_unique<SwarmGroupTable>();
    prepareSwarmGroups(cameraView(pf), ring, *table);
    ASSERT_EQ(table->count, 2);
    const SampleGroup* crossing = ring.after(ring.first());
    EXPECT_EQ(table->group[0], crossing);
    EXPECT_EQ(table->group[1], ring.after(crossing));
    // The crossing group's rectangle holds its box at the near distance.
    const float u = 0.01f * pf / 0.5f;
    EXPECT_LE(table->rect[0][0], int(std::floor(50 - u)));
    EXPECT_LE(table->rect[0][2], int(std::floor(-50 - u)));
    EXPECT_FLOAT_EQ(table->key[0], 0.3f);
}

TEST(SwarmDrawing, PastTwentyThousandGroupsTheRestIsLeftOutWithOneLogLine)
{
    SampleRing ring;
    for (int i = 0; i < kSwarmTableSize + 3; ++i)
        ring.append(twoPointGroup(0.5f, kDepth, kDepth));
    auto table = std::make_unique<SwarmGroupTable>();
    testing::FatalLogCapture log;
    prepareSwarmGroups(cameraView(100), ring, *table);
    EXPECT_EQ(table->count, kSwarmTableSize);
    EXPECT_EQ(table->dropped, 3);
    EXPECT_EQ(table->group[kSwarmTableSize - 1], [&] {
        const SampleGroup* g = ring.first();
        for (int i = 1; i < kSwarmTableSize; ++i)
            g = ring.after(g);
        return g;
    }());
    EXPECT_EQ(log.lines().size(), 1u);
}

std::unique_ptr<Picture24> newPicture(Dims size)
{
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture(size));
    picture->fillRect({0, 0, size.width, size.height}, Col24(7, 7, 7));
    return picture;
}

TEST(SwarmDrawing, WhereNoPointFallsTheFogColourOrBlackShows)
{
    IBRCache cache;
    ViewState view;
    const float fog[3] = {1, 0.5f, 0};
    const Dims size{130, 70};   // whole and cut tiles
    struct Case {
        float factor;
        uint8_t blue, green, red;
    };
    for (const Case& c : {Case{0.5f, 0, 128, 255}, Case{0, 0, 0, 0}, Case{1e-13f, 0, 0, 0}}) {
        auto picture = newPicture(size);
        const uint32_t mode = currentFloatMode();
        drawSwarms(cache, view, c.factor, fog, 3, *picture);
        EXPECT_EQ(currentFloatMode(), mode);
        const std::vector<uint8_t> bytes = bytesOf(*picture);
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            ASSERT_TRUE(bytes[i] == c.blue && bytes[i + 1] == c.green && bytes[i + 2] == c.red)
                << c.factor << " at " << i / 3;
    }
}

TEST(SwarmDrawing, PointsNearerThanTheClipDistanceAreDroppedOneByOne)
{
    // The observer at the origin looks along x; a red point at 0.3 (nearer than the clip
    // distance) and a blue one at 10 lie on the viewing axis, in one group crossing the near plane.
    ViewState view;
    view.setObserverPosition({0, 0, 0});
    view.setObserverAttitude(attitudeFromDirection({1, 0, 0}));
    view.setClipDistance(0.5f);
    ColourPoints layer(4);
    const uint8_t red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    layer.append(0.3f, 0, 0, red);
    layer.append(10, 0, 0, blue);
    Vect4 min, max, step;
    layer.normalise(min, max, step);
    IBRCache cache;
    cache.groups().append(new SampleGroup(layer, min, max, step, 1000));
    const Dims size{100, 100};
    auto picture = newPicture(size);
    const float noFog[3] = {0, 0, 0};
    drawSwarms(cache, view, 0, noFog, 2, *picture);
    Col24 centre;
    picture->getPixel({50, 50}, centre);
    EXPECT_EQ(centre.blue, 255);
    EXPECT_EQ(centre.red, 0);
    // Every other pixel shows the background.
    const std::vector<uint8_t> bytes = bytesOf(*picture);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), uint8_t(0)), std::ptrdiff_t(bytes.size() - 1));
}

void renderFrame(RenderScene& scene, Mode mode, Dims size, int workers, IBRCache& cache)
{
    auto setup = makeSetup(scene, mode);
    renderIBRFrame(*setup, renderParamsFor(scene.view, size), size, colourScaleOf(*setup), workers, cache);
}

std::unique_ptr<Picture24> drawn(IBRCache& cache, const ViewState& view, Dims size, int workers)
{
    auto picture = newPicture(size);
    const float noFog[3] = {0, 0, 0};
    EXPECT_EQ(cache.lock(), &cache);
    drawSwarms(cache, view, 0, noFog, workers, *picture);
    cache.unlock();
    return picture;
}

TEST(SwarmDrawing, OneWorkerAndSeveralDrawTheSamePicture)
{
    auto scene = makeScene(Spheres25);
    const Dims size{250, 170};
    IBRCache cache;
    renderFrame(*scene, Realistic, size, 4, cache);
    // A little to the side of the frame's observer.
    Vect3 position = toVect3(scene->view.observerPosition);
    position.x += 0.8f;
    scene->view.setObserverPosition(position);
    const std::vector<uint8_t> one = bytesOf(*drawn(cache, scene->view, size, 1));
    EXPECT_EQ(bytesOf(*drawn(cache, scene->view, size, 5)), one);
    EXPECT_EQ(std::count(one.begin(), one.end(), uint8_t(7)) < std::ptrdiff_t(one.size() / 100), true);
}

TEST(SwarmDrawing, AnUnchangedViewDrawsEveryGroupWithAKernelOfRadiusOneOrMore)
{
    auto scene = makeScene(Spheres25);
    const Dims size{160, 120};
    IBRCache cache;
    renderFrame(*scene, Solid, size, 2, cache);
    SwarmView view;
    view.transform = scene->view.objectToViewTransform();
    view.projectionFactor = scene->view.projectionFactor(size);
    view.nearDistance = scene->view.clipDistance;
    view.originX = -80;
    view.originY = -60;
    view.size = size;
    auto table = std::make_unique<SwarmGroupTable>();
    prepareSwarmGroups(view, cache.groups(), *table);
    EXPECT_EQ(table->count, cache.groups().count());
    for (int i = 0; i < table->count; ++i) {
        ASSERT_NE(table->kernel[i], nullptr);
        ASSERT_GE(table->kernel[i]->radius, 0.99f);
    }
}

// The tile render of the view with the background colour of the work lighting.
std::vector<uint8_t> tileRender(RenderScene& scene, Dims size, float background)
{
    float* colour = scene.universe.workLighting.backgroundColor;
    colour[0] = colour[1] = colour[2] = background;
    auto setup = makeSetup(scene, Realistic);
    auto tiles = newPicture(size);
    renderTiles(*setup, renderParamsFor(scene.view, size), 4, colourScaleOf(*setup), tiles.get());
    keep(*tiles, "tiles-" + std::to_string(int(background)));
    return bytesOf(*tiles);
}

TEST(SwarmDrawing, AnUnchangedViewDiffersFromTheTileRenderOnlyAtSilhouettes)
{
    for (Scene kind : {Spheres25}) {
        auto scene = makeScene(kind);
        const Dims size{320, 240};
        IBRCache cache;
        scene->universe.workLighting.backgroundColor[0] = 0;
        renderFrame(*scene, Realistic, size, 4, cache);
        auto swarm = drawn(cache, scene->view, size, 4);
        keep(*swarm, "swarm-" + std::to_string(int(kind)));
        const std::vector<uint8_t> a = bytesOf(*swarm);
        const std::vector<uint8_t> b = tileRender(*scene, size, 0), white = tileRender(*scene, size, 1);
        const int w = size.width, h = size.height;
        auto at = [&](const std::vector<uint8_t>& bytes, int x, int y, int c) {
            return int(bytes[std::size_t(3 * (y * w + x) + c)]);
        };
        auto covered = [&](int x, int y) { return at(b, x, y, 0) == at(white, x, y, 0); };
        // A silhouette pixel: within two pixels of a neighbour pair of the tile render of which
        // one shows the background and the other a surface, or whose colours differ by more than
        // 48 in some channel (an edge of one surface against another).
        std::vector<uint8_t> edge(std::size_t(w) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (const auto& d : {std::array<int, 2>{1, 0}, std::array<int, 2>{0, 1}}) {
                    const int nx = x + d[0], ny = y + d[1];
                    if (nx >= w || ny >= h)
                        continue;
                    bool step = covered(x, y) != covered(nx, ny);
                    for (int c = 0; c < 3; ++c)
                        step |= std::abs(at(b, x, y, c) - at(b, nx, ny, c)) > 48;
                    if (!step)
                        continue;
                    for (int ey = std::max(0, y - 2); ey <= std::min(h - 1, ny + 2); ++ey)
                        for (int ex = std::max(0, x - 2); ex <= std::min(w - 1, nx + 2); ++ex)
                            edge[std::size_t(ey * w + ex)] = 1;
                }
        int differing = 0, inside = 0, edges = 0, changed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(at(a, x, y, c) - at(b, x, y, c)));
                edges += edge[std::size_t(y * w + x)];
                changed += worst > 0;
                if (worst <= 24)
                    continue;
                ++differing;
                inside += edge[std::size_t(y * w + x)] ? 0 : 1;
            }
        const double pixels = double(w) * h;
        std::printf("[ swarm    ] %s: %.2f%% of the pixels differ by more than 24, %d of them off the silhouettes "
                    "(%.2f%% of the picture within 2 pixels of one); %.2f%% differ at all\n",
                    kSceneNames[kind], 100.0 * differing / pixels, inside, 100.0 * edges / pixels,
                    100.0 * changed / pixels);
        EXPECT_GT(differing, 0) << kSceneNames[kind];   // the swarm is no copy of the tiles
        EXPECT_LE(inside, int(pixels * 0.0025)) << kSceneNames[kind];
        EXPECT_LT(differing, edges) << kSceneNames[kind];
    }
}

TEST(SwarmDrawing, FramesAndDrawingsRunTogetherOnTwoThreads)
{
    auto scene = makeScene(Spheres25);
    const Dims size{120, 90};
    IBRCache cache;
    const ViewState view = scene->view;   // the drawing's own copy, as the snapshot command takes
    std::atomic<bool> framesDone{false};
    std::thread frames([&] {
        for (int i = 0; i < 4; ++i)
            renderFrame(*scene, Solid, size, 2, cache);
        framesDone = true;
    });
    auto picture = newPicture(size);
    const float noFog[3] = {0, 0, 0};
    int drawings = 0;
    while (!framesDone || drawings < 3) {
        ASSERT_EQ(cache.lock(), &cache);
        drawSwarms(cache, view, 0, noFog, 2, *picture);
        cache.unlock();
        ++drawings;
    }
    frames.join();
    const std::vector<uint8_t> bytes = bytesOf(*picture);
    EXPECT_GT(std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b > 7; }), std::ptrdiff_t(bytes.size() / 10));
}

} // namespace
} // namespace vn::e3d
