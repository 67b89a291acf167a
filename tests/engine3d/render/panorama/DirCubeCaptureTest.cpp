// A panoramic store filled from a built-in scene: its view at the observer's attitude looks like
// the scene rendered directly; filled from inside the lattice of cubes (every face showing
// cubes) it survives a save at quality 0.6 and a load with only codec loss
// on every face, and the loaded store draws like the captured one; one worker and eight draw
// the same view.
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/panorama/TileCodec.h"

#include "tests/engine3d/RenderScenes.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace vn::e3d {
namespace {

using namespace scenes;

constexpr int kEdge = 256;
constexpr Dims kViewSize{160, 120};

// The bytes of every leaf of one face, in visiting order.
std::vector<uint8_t> faceTexels(DirCube& cube, int face)
{
    struct Collect final : DCFVisitor {
        std::vector<uint8_t> bytes;
        void visit(DirCube&, LeafDCFNode& leaf) override
        {
            bytes.insert(bytes.end(), leaf.texels, leaf.texels + kTileBytes);
        }
    } collect;
    cube.face(face).root->accept(cube, collect);
    return collect.bytes;
}

double psnr(const uint8_t* a, const uint8_t* b, std::size_t count)
{
    double squares = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = double(a[i]) - double(b[i]);
        squares += d * d;
    }
    return squares == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(count) / squares);
}

double meanDifference(const WinPicture24& a, const WinPicture24& b)
{
    double sum = 0;
    for (int64_t i = 0; i < a.imageBytes(); ++i)
        sum += std::abs(int(a.bits()[i]) - int(b.bits()[i]));
    return sum / double(a.imageBytes());
}

struct Captured {
    std::unique_ptr<RenderScene> scene;
    std::unique_ptr<SceneSetup> setup;
    std::unique_ptr<DirCube> cube;

    explicit Captured(Scene kind = Spheres25) : scene(makeScene(kind))
    {
        // In the lattice of cubes the observer stands between eight cubes: every face sees some.
        if (kind == Cubes)
            scene->view.setObserverPosition({0, 0, 0});
        // A focal distance whose projection factor at the view size is the store's half edge, so
        // that view pixels and texels have the same size.
        scene->view.setFocalDistance(float(kEdge / 2) / (0.002f * kViewSize.width));
        setup = makeSetup(*scene, Solid);
        const int16_t window[2] = {kViewSize.width, kViewSize.height};
        cube = std::make_unique<DirCube>(kEdge, scene->view.projectionFactor(kViewSize), window);
        EXPECT_TRUE(cube->renderFromScene(scene->view, *setup, colourScaleOf(*setup), 4));
    }

    const float* attitude() const { return &scene->view.observerAttitude.x; }
};

TEST(DirCubeCapture, TheViewAtTheObserversAttitudeShowsTheRenderedScene)
{
    Captured captured;
    WinPicture24 direct(kViewSize), drawn(kViewSize), turned(kViewSize);
    renderTiles(*captured.setup, renderParamsFor(captured.scene->view, kViewSize), 4,
                colourScaleOf(*captured.setup), &direct);
    const float factor = captured.scene->view.projectionFactor(kViewSize);
    captured.cube->drawView(captured.attitude(), factor, 4, drawn);
    const float away[3] = {captured.attitude()[0] + 3.14159265f, captured.attitude()[1], captured.attitude()[2]};
    captured.cube->drawView(away, factor, 4, turned);
    // Resampled through the cube, edges of spheres move by a pixel; looking away shows none.
    const double same = meanDifference(direct, drawn), other = meanDifference(direct, turned);
    EXPECT_LT(same, 6.0);
    EXPECT_GT(other, 4 * same);
    std::printf("captured view vs direct render: mean difference %.2f per byte (looking away: %.2f)\n", same, other);
}

TEST(DirCubeCapture, SavedAtQualitySixTenthsLoadsWithOnlyCodecLoss)
{
    Captured captured(Cubes);
    DirCube& cube = *captured.cube;
    std::ostringstream out;
    cube.save(0.6f, out);
    std::istringstream in(out.str());
    DirCube loaded(in);
    ASSERT_EQ(loaded.edge(), kEdge);
    for (int f = 0; f < kCubeFaces; ++f) {
        const std::vector<uint8_t> before = faceTexels(cube, f), after = faceTexels(loaded, f);
        ASSERT_EQ(before.size(), after.size());
        const double db = psnr(before.data(), after.data(), before.size());
        std::printf("face %d: PSNR %.2f dB\n", f, db);
        EXPECT_GT(db, 30.0) << "face " << f;
        EXPECT_NE(before, std::vector<uint8_t>(before.size(), before[0])) << "face " << f << " shows no cube";
    }

    const float factor = captured.scene->view.projectionFactor(kViewSize);
    WinPicture24 fromCaptured(kViewSize), fromLoaded(kViewSize);
    cube.drawView(captured.attitude(), factor, 4, fromCaptured);
    loaded.drawView(captured.attitude(), factor, 4, fromLoaded);
    const double db = psnr(fromCaptured.bits(), fromLoaded.bits(), std::size_t(fromCaptured.imageBytes()));
    std::printf("view of the loaded store vs the captured one: PSNR %.2f dB\n", db);
    EXPECT_GT(db, 30.0);
}

TEST(DirCubeCapture, OneWorkerAndEightDrawTheCapturedStoreAlike)
{
    Captured captured;
    const float attitude[3] = {0.4f, -0.5f, 0.3f};
    WinPicture24 one(Dims{230, 170}), eight(Dims{230, 170});
    captured.cube->drawView(attitude, 150, 1, one);
    captured.cube->drawView(attitude, 150, 8, eight);
    EXPECT_EQ(std::memcmp(one.bits(), eight.bits(), std::size_t(one.imageBytes())), 0);
}

TEST(DirCubeCapture, AnEmptyStoreIsLeftAsItIs)
{
    auto scene = makeScene(OneSphere);
    auto setup = makeSetup(*scene, Solid);
    const int16_t window[2] = {64, 48};
    DirCube cube(0, 40, window);
    EXPECT_TRUE(cube.renderFromScene(scene->view, *setup, colourScaleOf(*setup), 2));
    EXPECT_EQ(cube.tileCount(), 0);
}

} // namespace
} // namespace vn::e3d
