// Image-based frames: the sampling grid and its tiles, the split of a block's hits into depth
// layers and their quantisation, the ring of groups, the cache's lock, and whole frames of a
// sphere whose cached points lie on it with their depths, the same for any number of workers.
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ibr/IBRCache.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/ibr/SwarmGroups.h"

#include "platform/sys/Clock.h"

#include "tests/engine3d/Engine3dTestSupport.h"
#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>
#include <vector>

namespace vn::e3d {
namespace {

using namespace scenes;

constexpr float kPf = 300;

void addBlockHit(BlockSamples& block, float x, float depth, uint8_t shade)
{
    const float record[4] = {x, 2 * x, -x, depth};
    const uint8_t bytes[3] = {shade, uint8_t(shade + 1), uint8_t(shade + 2)};
    ASSERT_TRUE(block.append(record, bytes));
}

std::vector<SampleGroup*> groupsOf(const SampleRing& ring)
{
    std::vector<SampleGroup*> out;
    for (SampleGroup* g = ring.first(); g; g = ring.after(g))
        out.push_back(g);
    return out;
}

TEST(IBRFrame, AHundredPixelSquareIsSampledOnATwelveScoreGridInFourTiles)
{
    const Dims grid = samplingGridOf({100, 100});
    EXPECT_EQ(grid, (Dims{120, 120}));
    const std::vector<PosDims> tiles = tilesOf(grid, kFrameTileSide);
    ASSERT_EQ(tiles.size(), 4u);
    const PosDims expected[4] = {{0, 0, 112, 112}, {112, 0, 8, 112}, {0, 112, 112, 8}, {112, 112, 8, 8}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(tiles[std::size_t(i)].x == expected[i].x && tiles[std::size_t(i)].y == expected[i].y &&
                    tiles[std::size_t(i)].cx == expected[i].cx && tiles[std::size_t(i)].cy == expected[i].cy)
            << i;
    EXPECT_EQ(samplingGridOf({640, 480}), (Dims{768, 576}));
    EXPECT_EQ(samplingGridOf({101, 1}), (Dims{121, 1}));
}

TEST(IBRFrame, ABlockSplitsIntoDepthLayersNearestFirst)
{
    BlockSamples block(196);
    ColourPoints layer(196);
    SampleRing ring;
    addBlockHit(block, 1, 10, 10);
    addBlockHit(block, 2, 12, 20);
    addBlockHit(block, 3, 10.5f, 30);
    addBlockHit(block, 4, 11, 40);
    block.makeGroups(kPf, kIBRFarDepth, 1.2f, layer, ring);
    const std::vector<SampleGroup*> groups = groupsOf(ring);
    ASSERT_EQ(groups.size(), 2u);
    const SampleGroup& first = *groups[0];
    const SampleGroup& second = *groups[1];
    EXPECT_FLOAT_EQ(first.density, 1.2f * kPf / 10);
    EXPECT_FLOAT_EQ(second.density, 1.2f * kPf / 12);
    ASSERT_EQ(first.count, 4);   // three points and a padding point
    ASSERT_EQ(second.count, 4);
    // The first layer holds the hits at 10, 10.5 and 11 in block order, positions within a step.
    const float xs[3] = {1, 3, 4};
    const int blues[3] = {10, 30, 40};
    for (int i = 0; i < 3; ++i) {
        const Vect4 p = first.position(i);
        EXPECT_NEAR(p.x, xs[i], first.step.x) << i;
        EXPECT_NEAR(p.y, 2 * xs[i], first.step.y) << i;
        EXPECT_NEAR(p.z, -xs[i], first.step.z) << i;
        EXPECT_EQ(first.colour(i)[0], blues[i]);
        EXPECT_FALSE(first.isPadding(i));
    }
    EXPECT_TRUE(first.isPadding(3));
    EXPECT_EQ(first.quantised(3, 0), -32768);
    EXPECT_FLOAT_EQ(first.boxMin.x, 1);
    EXPECT_FLOAT_EQ(first.boxMax.x, 4);
    EXPECT_FLOAT_EQ(first.step.x, 3 * 3.125e-5f);
    EXPECT_FLOAT_EQ(second.position(0).x, 2);
    EXPECT_EQ(second.colour(0)[2], 22);
    // One point: its extent is the least one, its step tiny, and it sits at q = 0.
    EXPECT_EQ(second.quantised(0, 0), 0);
    EXPECT_FLOAT_EQ(second.step.y, 1e-9f * 3.125e-5f);
    EXPECT_TRUE(second.isPadding(1) && second.isPadding(2) && second.isPadding(3));
}

TEST(IBRFrame, ALayerOfFiveIsStoredWithThreePaddingPoints)
{
    BlockSamples block(196);
    ColourPoints layer(196);
    SampleRing ring;
    for (int i = 0; i < 5; ++i)
        addBlockHit(block, float(i), 20 + 0.1f * float(i), uint8_t(i));
    // Hits beyond the far depth and padding of the block never enter a group.
    addBlockHit(block, 9, 2e20f, 99);
    block.makeGroups(kPf, kIBRFarDepth, 1.2f, layer, ring);
    ASSERT_EQ(ring.count(), 1);
    const SampleGroup& group = *ring.first();
    EXPECT_EQ(group.count, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(group.isPadding(i), i >= 5) << i;
    EXPECT_EQ(group.quantised(0, 0), 0);
    EXPECT_EQ(group.quantised(4, 0), 32000);
    EXPECT_FLOAT_EQ(group.boxMax.x, 4);
}

TEST(IBRFrame, DepthsOfZeroOrBelowStillEndTheSplit)
{
    BlockSamples block(8);
    ColourPoints layer(8);
    SampleRing ring;
    addBlockHit(block, 1, 0, 1);
    addBlockHit(block, 2, -3, 2);
    addBlockHit(block, 3, -2.9f, 3);
    block.makeGroups(kPf, kIBRFarDepth, 1.2f, layer, ring);
    // Each pass takes at least the nearest hit: -3, then -2.9, then 0.
    EXPECT_EQ(ring.count(), 3);
}

TEST(IBRFrame, RingsKeepTheirOrderWhenMovedAndGroupsLeaveThemWhenDeleted)
{
    ColourPoints layer(4);
    const uint8_t bytes[3] = {1, 2, 3};
    auto makeGroup = [&](float x) {
        layer.clear();
        layer.append(x, 0, 0, bytes);
        Vect4 min, max, step;
        layer.normalise(min, max, step);
        return new SampleGroup(layer, min, max, step, 1);
    };
    SampleRing a, b;
    a.append(makeGroup(1));
    a.append(makeGroup(2));
    b.append(makeGroup(3));
    b.takeAll(a);
    EXPECT_TRUE(a.empty());
    const std::vector<SampleGroup*> order = groupsOf(b);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_FLOAT_EQ(order[0]->boxMin.x, 3);
    EXPECT_FLOAT_EQ(order[1]->boxMin.x, 1);
    EXPECT_FLOAT_EQ(order[2]->boxMin.x, 2);
    delete order[1];
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(b.after(order[0]), order[2]);
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.first(), nullptr);
}

// A cached frame of the scene as the 3D view renders it.
void renderFrame(RenderScene& scene, Mode mode, Dims size, int workers, IBRCache& cache)
{
    auto setup = makeSetup(scene, mode);
    renderIBRFrame(*setup, renderParamsFor(scene.view, size), size, colourScaleOf(*setup), workers, cache);
}

TEST(IBRFrame, TheCachedPointsOfASphereLieOnItWithTheirLayersDepths)
{
    auto scene = makeScene(OneSphere);
    const Dims size{160, 120};
    IBRCache cache;
    const uint32_t mode = currentFloatMode();
    renderFrame(*scene, Realistic, size, 3, cache);
    EXPECT_EQ(currentFloatMode(), mode);
    const Transform3 view = scene->view.objectToViewTransform();
    const float pf = scene->view.projectionFactor(size);
    int points = 0, groups = 0;
    for (const SampleGroup* g = cache.groups().first(); g; g = cache.groups().after(g)) {
        ++groups;
        float nearest = 1e30f;
        for (int i = 0; i < g->count; ++i) {
            if (g->isPadding(i))
                continue;
            ++points;
            const Vect4 p = g->position(i);
            const float radius = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            ASSERT_GT(radius, 0.97f);
            ASSERT_LT(radius, 1.001f);
            nearest = std::min(nearest, view.apply(p).z);
            ASSERT_GT(g->colour(i)[0] + g->colour(i)[1] + g->colour(i)[2], 0);   // lit, not background
        }
        ASSERT_NEAR(1.2f * pf / g->density, nearest, nearest * 1e-3f);
    }
    // The sphere covers roughly a disc of the picture; 1.44 samples per pixel.
    EXPECT_GT(groups, 20);
    const float disc = 3.14159f * std::pow(pf / 5.0f, 2.0f) * 1.44f;
    EXPECT_GT(points, disc * 0.8f);
    EXPECT_LT(points, disc * 1.2f);
}

using PointKey = std::tuple<int, int, int, int, int, int>;

std::vector<PointKey> pointsOf(const IBRCache& cache)
{
    std::vector<PointKey> out;
    for (const SampleGroup* g = cache.groups().first(); g; g = cache.groups().after(g))
        for (int i = 0; i < g->count; ++i)
            if (!g->isPadding(i)) {
                const Vect4 p = g->position(i);
                out.emplace_back(int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)),
                                 int(std::lround(p.z * 1e4f)), g->colour(i)[0], g->colour(i)[1], g->colour(i)[2]);
            }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(IBRFrame, OneWorkerAndSeveralCacheTheSamePoints)
{
    auto scene = makeScene(Spheres25);
    const Dims size{200, 150};
    IBRCache one, several;
    renderFrame(*scene, Solid, size, 1, one);
    renderFrame(*scene, Solid, size, 5, several);
    const std::vector<PointKey> a = pointsOf(one);
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, pointsOf(several));
    EXPECT_EQ(one.groups().count(), several.groups().count());
}

TEST(IBRFrame, AFrameWithoutSurfacesEmptiesTheCache)
{
    auto scene = makeScene(OneSphere);
    IBRCache cache;
    renderFrame(*scene, Solid, {64, 48}, 2, cache);
    ASSERT_FALSE(cache.groups().empty());
    // Turned away from the sphere.
    Vect3 attitude = toVect3(scene->view.observerAttitude);
    attitude.x += 3.14159f;
    attitude.y = -attitude.y;
    scene->view.setObserverAttitude(attitude);
    renderFrame(*scene, Solid, {64, 48}, 2, cache);
    EXPECT_TRUE(cache.groups().empty());
}

TEST(IBRFrame, AFrameThatCannotLockTheCacheWithinASecondIsDropped)
{
    auto scene = makeScene(OneSphere);
    IBRCache cache;
    renderFrame(*scene, Solid, {64, 48}, 2, cache);
    const std::vector<PointKey> before = pointsOf(cache);
    ASSERT_FALSE(before.empty());
    scene->view.setObserverPosition({0, -3, 0.5f});   // another view: other points
    scene->view.setObserverAttitude(attitudeFromDirection({0, 1, -0.16f}));
    testing::FatalLogCapture log;
    plat::TestClock::enable(1000);
    ASSERT_EQ(cache.lock(), &cache);
    std::atomic<bool> done{false};
    std::thread frame([&] {
        renderFrame(*scene, Solid, {64, 48}, 2, cache);
        done = true;
    });
    while (plat::TestClock::timedWaitCount() == 0)
        std::this_thread::yield();
    plat::TestClock::advance(999);
    EXPECT_FALSE(done.load());
    plat::TestClock::advance(1);
    frame.join();
    cache.unlock();
    plat::TestClock::disable();
    EXPECT_EQ(pointsOf(cache), before);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("renderIBRFrame"), std::string::npos);
    // With the lock free the next frame replaces the cache's points.
    renderFrame(*scene, Solid, {64, 48}, 2, cache);
    EXPECT_NE(pointsOf(cache), before);
}

} // namespace
} // namespace vn::e3d
