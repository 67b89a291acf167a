// Pictures of the built-in scenes rendered by tile jobs into pictures of the engine's picture
// factory: every pixel written, the background's exact bytes, the same bytes whatever the
// number of workers, a face turned to the work light brighter than its opposite, every mode,
// hostile colours and levels, and the caller's floating-point mode. VN_RENDER_PICTURES=folder
// writes the pictures there as bitmaps.
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/RenderTree.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/FacesSampler.h"

#include "engine3d/EngineContext.h"
#include "ui/Picture24.h"

#include "tests/engine3d/Engine3dTestSupport.h"
#include "tests/engine3d/PictureBytes.h"
#include "tests/engine3d/RenderScenes.h"
#include "tests/engine3d/UniverseFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

constexpr Dims kSize{160, 120};
const Col24 kUnwritten{7, 7, 7};

std::unique_ptr<Picture24> newPicture(Dims size = kSize)
{
    std::unique_ptr<Picture24> picture(theApplication()->pictureFactory()->createPicture(size));
    picture->fillRect({0, 0, size.width, size.height}, kUnwritten);
    return picture;
}

int allWorkers() { return std::max(2, int(std::thread::hardware_concurrency())); }

std::unique_ptr<Picture24> render(RenderScene& scene, Mode mode, int workers, Dims size = kSize)
{
    auto setup = makeSetup(scene, mode);
    auto picture = newPicture(size);
    renderTiles(*setup, renderParamsFor(scene.view, size), workers, colourScaleOf(*setup), picture.get());
    return picture;
}

// The bytes of the background: colour x saturation x colour scale, clamped and truncated.
Col24 backgroundBytes(const Lighting& lighting, float colourScale)
{
    auto byte = [&](float c) { return uint8_t(std::min(c * lighting.saturation * colourScale, 255.99f)); };
    return Col24(byte(lighting.backgroundColor[0]), byte(lighting.backgroundColor[1]), byte(lighting.backgroundColor[2]));
}

TEST(RenderPicture, SolidScenesAreTheSameWithOneOrManyWorkersAndShowTheExactBackground)
{
    for (int kind = 0; kind < kSceneCount; ++kind) {
        auto scene = makeScene(Scene(kind));
        Lighting& work = scene->universe.workLighting;
        work.backgroundColor[0] = 0.2f;
        work.backgroundColor[1] = 0.3f;
        work.backgroundColor[2] = 0.4f;
        auto one = render(*scene, Solid, 1);
        keep(*one, std::string("solid-") + std::to_string(kind));
        const std::vector<uint8_t> reference = bytesOf(*one);
        for (int workers : {3, allWorkers()})
            EXPECT_EQ(bytesOf(*render(*scene, Solid, workers)), reference) << kSceneNames[kind] << " x" << workers;

        auto setup = makeSetup(*scene, Solid);
        const Col24 background = backgroundBytes(work, colourScaleOf(*setup));
        int backgroundPixels = 0, unwritten = 0;
        for (std::size_t i = 0; i < reference.size(); i += 3) {
            backgroundPixels += reference[i] == background.blue && reference[i + 1] == background.green &&
                                reference[i + 2] == background.red;
            unwritten += reference[i] == 7 && reference[i + 1] == 7 && reference[i + 2] == 7;
        }
        EXPECT_EQ(unwritten, 0) << kSceneNames[kind];
        EXPECT_GT(backgroundPixels, 0) << kSceneNames[kind];
        EXPECT_LT(backgroundPixels, kSize.width * kSize.height * 9 / 10) << kSceneNames[kind];
    }
}

TEST(RenderPicture, AnEmptySceneIsAllBackground)
{
    RenderScene scene;
    scene.shown = scene.universe.newObject("EMPTY", false);
    scene.view.setShownObject(scene.shown);
    scene.universe.workLighting.backgroundColor[2] = 1;
    auto picture = render(scene, Solid, 4);
    auto setup = makeSetup(scene, Solid);
    const Col24 background = backgroundBytes(scene.universe.workLighting, colourScaleOf(*setup));
    EXPECT_EQ(background.blue, 255);
    const std::vector<uint8_t> bytes = bytesOf(*picture);
    for (std::size_t i = 0; i < bytes.size(); i += 3)
        ASSERT_TRUE(bytes[i] == background.blue && bytes[i + 1] == background.green && bytes[i + 2] == background.red);
}

// The mean brightness (0.33 red + 0.44 green + 0.23 blue) of the middle 10 x 10 pixels.
float middleBrightness(const Picture24& picture)
{
    const Dims size = picture.getDims();
    float sum = 0;
    for (int y = size.height / 2 - 5; y < size.height / 2 + 5; ++y)
        for (int x = size.width / 2 - 5; x < size.width / 2 + 5; ++x) {
            Col24 c;
            picture.getPixel({int16_t(x), int16_t(y)}, c);
            sum += 0.33f * c.red + 0.44f * c.green + 0.23f * c.blue;
        }
    return sum / 100;
}

TEST(RenderPicture, AFaceTurnedToTheWorkLightIsBrighterThanItsOpposite)
{
    // The default work light stands at (-1, -1, -0.5) scaled: a cube seen from there shows the
    // faces turned to it, seen from the opposite side the faces turned away.
    float brightness[2];
    for (int side = 0; side < 2; ++side) {
        RenderScene scene;
        scene.universe.ensureWorkSource();
        scene.shown = scene.universe.newObject("BOX", false);
        scene.shown->createSO(createNamedObject(&scene.universe, "CUBE", makeUnitBox(scene.universe)));
        const float s = side == 0 ? -1.0f : 1.0f;
        const Vect3 at{4 * s, 4 * s, 2 * s};
        const float length = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
        scene.view.setShownObject(scene.shown);
        scene.view.setObserverPosition(at);
        scene.view.setObserverAttitude(attitudeFromDirection({-at.x / length, -at.y / length, -at.z / length}));
        brightness[side] = middleBrightness(*render(scene, Solid, 2));
    }
    EXPECT_GT(brightness[0], brightness[1] * 1.5f);
}

TEST(RenderPicture, LitModesRenderEveryPixelTheSameWithAnyNumberOfWorkers)
{
    for (int kind = 0; kind < kSceneCount; ++kind) {
        auto scene = makeScene(Scene(kind));
        for (Mode mode : {Realistic, RealisticSpots}) {
            auto one = render(*scene, mode, 1);
            keep(*one, "mode-" + std::to_string(int(mode)) + "-" + std::to_string(kind));
            const std::vector<uint8_t> reference = bytesOf(*one);
            EXPECT_EQ(bytesOf(*render(*scene, mode, allWorkers())), reference)
                << kSceneNames[kind] << ", mode " << int(mode);
            int unwritten = 0;
            for (std::size_t i = 0; i < reference.size(); i += 3)
                unwritten += reference[i] == 7 && reference[i + 1] == 7 && reference[i + 2] == 7;
            EXPECT_EQ(unwritten, 0) << kSceneNames[kind] << ", mode " << int(mode);
        }
    }
    auto scene = makeScene(LitSpheres);
    auto setup = makeSetup(*scene, RealisticSpots);
    EXPECT_EQ(setup->lampEntries.count(), 8);   // four lamps, each a soft and a shadowed share
}

TEST(RenderPicture, HostileColoursAndLevelsGiveBytesAndLeaveTheCallersModeAlone)
{
    auto scene = makeScene(Spheres25);
    for (TovColor* c : NodesOf<TovColor>(*scene->universe.palette)) {
        c->red = -3;
        c->green = 1e30f;
        c->blue = std::nanf("");
    }
    scene->universe.workLighting.setSaturation(0);
    scene->universe.workLighting.ambient = -2;
    const uint32_t mode = currentFloatMode();
    auto picture = render(*scene, Solid, 4);
    EXPECT_EQ(currentFloatMode(), mode);
    const std::vector<uint8_t> bytes = bytesOf(*picture);
    int unwritten = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
        unwritten += bytes[i] == 7 && bytes[i + 1] == 7 && bytes[i + 2] == 7;
    EXPECT_EQ(unwritten, 0);
}

// A universe file with hostile values: negative and huge colours, negative reflectances and
// ambient level, saturations of 0, a far texture frame.
const char* const kHostileUniverse = R"(Palette:
  NEG -3,-2,-1 ;
  HUGE 1e30,0.5,1e30 ;
End
Materials:
  BAD
    DiffuseReflectance: -2
    SpecularReflectance: -1
    Roughness: -5
    Scale: 1e30
    WorkRenderCol: HUGE
End
WorkLighting:
  Ambient: 0.5
  Sources:
    100,0,50 ;
  End
  Saturation: 0
End
RealisticLighting:
  Ambient: -1
  Saturation: 0
  FogActivity: ON
  SaturatedFogDist: 0.000001
End
Shape: HBOX
  Vertices:
    P1 : -1,-1,-1 ;
    P2 : 1,-1,-1 ;
    P3 : 1,1,-1 ;
    P4 : -1,1,-1 ;
    P5 : -1,-1,1 ;
    P6 : 1,-1,1 ;
    P7 : 1,1,1 ;
    P8 : -1,1,1 ;
  End
  Faces:
    P1 P4 P3 P2 ;
    P5 P6 P7 P8 ;
    P1 P2 P6 P5 ;
    P2 P3 P7 P6 ;
    P3 P4 P8 P7 ;
    P4 P1 P5 P8 ;
  End
End
Object: HCUBE
  Shape: HBOX
  SO:
  End
End
Object: SCENE
  Shape: BB
  SO:
    HCUBE ( 0,-1.5,0 ) [ 0,0,0 ] < 1,1,1 > 1 Color: NEG ;
    HCUBE ( 0,1.5,0 ) [ 0,0,0 ] < 1,1,1 > 1
    Material: BAD
      MatScale: 1000000
      MatPosition: 1000000,-1000000,1000000
    RColor ;
  End
End
)";

TEST(RenderPicture, AHostileUniverseFileRendersClampedBytesInEveryMode)
{
    RenderScene scene;
    const testing::ReadOutcome read = testing::readText(kHostileUniverse, scene.universe);
    ASSERT_EQ(read.result, 0) << "line " << read.line;
    scene.universe.prepareAfterRead();
    scene.universe.workLighting.backgroundColor[2] = 0.5f;   // blue 127 at the clamped saturation
    scene.shown = static_cast<objet*>(scene.universe.findObject("SCENE"));
    ASSERT_NE(scene.shown, nullptr);
    scene.view.setShownObject(scene.shown);
    scene.view.setObserverPosition({8, 0, 3});
    scene.view.setObserverAttitude(attitudeFromDirection({-0.936f, 0, -0.351f}));
    scene.view.setFocalDistance(600);
    for (Mode mode : {Solid, Realistic, RealisticSpots}) {
        auto setup = makeSetup(scene, mode);
        EXPECT_GT(colourScaleOf(*setup), 0) << int(mode);
        auto picture = render(scene, mode, 3);
        keep(*picture, "hostile-" + std::to_string(int(mode)));
        const std::vector<uint8_t> bytes = bytesOf(*picture);
        int unwritten = 0;
        for (std::size_t i = 0; i < bytes.size(); i += 3)
            unwritten += bytes[i] == 7 && bytes[i + 1] == 7 && bytes[i + 2] == 7;
        EXPECT_EQ(unwritten, 0) << int(mode);
        if (mode != Solid)
            continue;
        // On the blue background the negative cube is black; the material's huge colour saturates
        // red and blue (its green is scaled down with it).
        auto pixel = [&](int x, int y) {
            const std::size_t at = 3 * (std::size_t(y) * kSize.width + std::size_t(x));
            return std::array<int, 3>{bytes[at + 2], bytes[at + 1], bytes[at]};
        };
        const std::array<int, 3> left = pixel(kSize.width / 2 - 25, kSize.height / 2);
        const std::array<int, 3> right = pixel(kSize.width / 2 + 25, kSize.height / 2);
        EXPECT_EQ(pixel(2, 2), (std::array<int, 3>{0, 0, 127}));
        EXPECT_EQ(left, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(right[0], 255);
        EXPECT_EQ(right[2], 255);
    }
}

TEST(RenderPicture, NothingIsDrawnWithoutAPictureOrAShownObject)
{
    auto scene = makeScene(OneSphere);
    auto setup = makeSetup(*scene, Solid);
    renderTiles(*setup, renderParamsFor(scene->view, kSize), 2, 1, nullptr);
    SceneSetup empty(nullptr, nullptr);
    auto picture = newPicture();
    renderTiles(empty, renderParamsFor(scene->view, kSize), 2, 1, picture.get());
    Col24 c;
    picture->getPixel({0, 0}, c);
    EXPECT_EQ(c.blue, 7);
}

TEST(RenderPicture, ASampleRegionColoursTheHoldersOfItsSamples)
{
    auto scene = makeScene(OneSphere);
    Lighting& work = scene->universe.workLighting;
    work.backgroundColor[0] = 1;   // red background
    auto setup = makeSetup(*scene, Solid);
    const RenderParams params = renderParamsFor(scene->view, kSize);
    std::unique_ptr<FSamplerStuff> sampler(FSamplerStuff::create(oneShotPool(0)));
    // Three points of the view plane: the middle (on the sphere), far off it, and one without a holder.
    std::array<std::array<uint8_t, 3>, 2> holders{};
    SampleBackRef refs[2] = {{holders[0].data(), 0, nullptr}, {holders[1].data(), 1, nullptr}};
    SamplePoint points[3] = {{nullptr, 0.5f, 0.5f, &refs[0]}, {nullptr, 75, 55, &refs[1]}, {nullptr, 2, 2, nullptr}};
    SampleList samples;
    for (SamplePoint& point : points)
        samples.push(&point);
    const RegionContext context{oneShotPool(0), *setup, *sampler, params, false, colourScaleOf(*setup)};
    const uint32_t mode = currentFloatMode();
    renderSampleRegion(context, samples, SampleLeafKind::FarWithTargets);
    EXPECT_EQ(currentFloatMode(), mode);
    const Col24 background = backgroundBytes(work, colourScaleOf(*setup));
    EXPECT_EQ(holders[1], (std::array<uint8_t, 3>{background.blue, background.green, background.red}));
    EXPECT_NE(holders[0], holders[1]);
    EXPECT_GT(holders[0][0], 0);   // a white sphere has blue, the background none
}

} // namespace
} // namespace vn::e3d
