// The renderer in parallel (orthographic) projection: a view state whose perspective flag is off
// draws every mode with its scale (pixels per unit) and no division by depth. A flat card facing
// the observer gives the same drawn box in wireframe, solid, realistic and realistic with spots;
// the picture does not change as the observer moves along the view direction; nearer faces hide
// farther ones seen from either side, faces seen from the back are culled; picking, the
// image-based frame and its swarm drawing follow the same projection; and toggling the flag twice
// gives the perspective picture back, byte for byte. VN_RENDER_PICTURES=folder keeps the pictures.
#include "engine3d/render/Rasters.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/Wireframe.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/ibr/IBRCache.h"
#include "engine3d/render/shading/LightingBunch.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/visibility/MZBLeaf.h"
#include "engine3d/render/visibility/Picking.h"

#include "engine3d/EngineContext.h"
#include "engine3d/TableShapes.h"
#include "ui/Picture24.h"

#include "tests/engine3d/PictureBytes.h"
#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vn::e3d {
namespace {

using namespace scenes;
using testing::bytesOf;
using testing::keep;

constexpr Dims kSize{160, 120};
constexpr float kScale = 40;   // pixels per unit of the parallel views
const Col24 kUnwritten{7, 7, 7};

// A square card of half side h in the y-z plane at x = at, facing +x (where the observer stands
// at attitude 0: right is +y, up +z), one-sided unless asked.
objet* card(Universe& u, const char* name, float h, float at, bool twoSided)
{
    const Vect4 corners[4] = {{at, -h, -h, 0}, {at, h, -h, 0}, {at, h, h, 0}, {at, -h, h, 0}};
    const int16_t faces[] = {1, 2, 3, 4, -1, -2};
    Shape* shape = shapeFromTables(u, corners, 4, faces, name);
    shape->twoSidedFaces = twoSided;
    prepareShape(*shape, true);
    return createNamedObject(&u, name, shape);
}

// The card of half side 1 at the origin (red), optionally a smaller one (half side 0.4, green) one
// unit nearer the observer, and a point lamp in front of them; the observer at (distance, 0, 0)
// looks along -x.
std::unique_ptr<RenderScene> cardScene(float distance, bool smallCard = false, bool twoSided = false)
{
    auto scene = std::make_unique<RenderScene>();
    Universe& u = scene->universe;
    u.ensureWorkSource();
    scene->shown = u.newObject("SCENE", false);
    SO* big = scene->shown->createSO(card(u, "BIG", 1, 0, twoSided));
    big->setColor(colour(u, "RED", 0.9f, 0.2f, 0.2f));
    if (smallCard) {
        SO* small = scene->shown->createSO(card(u, "SMALL", 0.4f, 1, twoSided));
        small->setColor(colour(u, "GREEN", 0.2f, 0.8f, 0.3f));
    }
    LightSource* light = u.newLightSource(false);
    objet* lamp = createNamedObject(&u, "LAMP", nullptr);
    lamp->lightRef.setLight(light);
    lamp->lightRef.setIntensity(1);
    scene->shown->createPlacedSO({3, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 1, lamp);
    scene->view.setShownObject(scene->shown);
    scene->view.setObserverPosition({distance, 0, 0});
    scene->view.setClipDistance(0.01f);
    scene->view.setScale(kScale);
    return scene;
}

std::unique_ptr<Picture24> newPicture(Dims size = kSize)
{
    std::unique_ptr<Picture24> picture(theApplication()->pictureFactory()->createPicture(size));
    picture->fillRect({0, 0, size.width, size.height}, kUnwritten);
    return picture;
}

int allWorkers() { return std::max(2, int(std::thread::hardware_concurrency())); }

// The picture of a mode (0 wireframe, else the tile render with that many workers) of the view.
std::unique_ptr<Picture24> render(RenderScene& scene, int mode, int workers = 1)
{
    auto picture = newPicture();
    const ViewState& view = scene.view;
    if (mode == 0) {
        HImage raster(kSize);
        renderWireframe(*scene.shown, nullptr, view, view.projection(kSize), view.detailLevel,
                        view.objectToViewTransform(), nullptr, 0.5f, raster);
        raster.resolve({0, 0, kSize.width, kSize.height}, 255.99f, {0, 0}, true, *picture);
        return picture;
    }
    auto setup = makeSetup(scene, Mode(mode));
    renderTiles(*setup, renderParamsFor(view, kSize), workers, colourScaleOf(*setup), picture.get());
    return picture;
}

struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << ")";
}

// The box of the pixels that differ from the picture's corner pixel (the background).
Box drawnBox(const Picture24& picture)
{
    const Dims size = picture.getDims();
    Col24 background;
    picture.getPixel({0, 0}, background);
    Box box;
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t x = 0; x < size.width; ++x) {
            Col24 c;
            picture.getPixel({x, y}, c);
            if (c.red == background.red && c.green == background.green && c.blue == background.blue)
                continue;
            box.x0 = std::min<int>(box.x0, x);
            box.y0 = std::min<int>(box.y0, y);
            box.x1 = std::max<int>(box.x1, x);
            box.y1 = std::max<int>(box.y1, y);
        }
    return box;
}

void expectSameBoxToARoundingPixel(const Box& a, const Box& b, const std::string& what)
{
    EXPECT_NEAR(a.x0, b.x0, 1) << what << ": " << a << " against " << b;
    EXPECT_NEAR(a.y0, b.y0, 1) << what << ": " << a << " against " << b;
    EXPECT_NEAR(a.x1, b.x1, 1) << what << ": " << a << " against " << b;
    EXPECT_NEAR(a.y1, b.y1, 1) << what << ": " << a << " against " << b;
}

const char* const kModeNames[4] = {"wireframe", "solid", "realistic", "spots"};

Col24 centreOf(const Picture24& picture)
{
    Col24 c;
    picture.getPixel({int16_t(kSize.width / 2), int16_t(kSize.height / 2)}, c);
    return c;
}

TEST(OrthographicRender, EveryModeDrawsTheCardWithTheWireframeBox)
{
    auto scene = cardScene(5);
    Box perspective[4], parallel[4];
    for (int mode = 0; mode < 4; ++mode) {
        auto picture = render(*scene, mode);
        keep(*picture, std::string("card-perspective-") + kModeNames[mode]);
        perspective[mode] = drawnBox(*picture);
    }
    scene->view.setPerspective(false);
    for (int mode = 0; mode < 4; ++mode) {
        auto picture = render(*scene, mode);
        keep(*picture, std::string("card-parallel-") + kModeNames[mode]);
        parallel[mode] = drawnBox(*picture);
    }
    // In perspective the card 5 units away spans 2 x 80 / 5 = 32 pixels (projection factor 80).
    for (int mode = 0; mode < 4; ++mode) {
        ASSERT_FALSE(perspective[mode].empty()) << kModeNames[mode];
        EXPECT_NEAR(perspective[mode].width(), 32, 2) << kModeNames[mode] << " " << perspective[mode];
    }
    // In parallel projection it spans 2 x 40 = 80 pixels, in every mode alike.
    for (int mode = 0; mode < 4; ++mode) {
        ASSERT_FALSE(parallel[mode].empty()) << kModeNames[mode];
        EXPECT_NEAR(parallel[mode].width(), 80, 2) << kModeNames[mode] << " " << parallel[mode];
        EXPECT_NEAR(parallel[mode].height(), 80, 2) << kModeNames[mode] << " " << parallel[mode];
        expectSameBoxToARoundingPixel(parallel[mode], parallel[0], kModeNames[mode]);
    }
}

TEST(OrthographicRender, TogglingTwiceGivesThePerspectivePictureBackByteForByte)
{
    auto scene = cardScene(5, true);
    for (int mode = 0; mode < 4; ++mode) {
        const std::vector<uint8_t> before = bytesOf(*render(*scene, mode));
        scene->view.setPerspective(false);
        const std::vector<uint8_t> parallel = bytesOf(*render(*scene, mode));
        EXPECT_NE(parallel, before) << kModeNames[mode];
        scene->view.setPerspective(true);
        EXPECT_EQ(bytesOf(*render(*scene, mode)), before) << kModeNames[mode];
    }
}

TEST(OrthographicRender, TheParallelPictureIsTheSameFromAnyDistance)
{
    auto near = cardScene(5, true);
    auto far = cardScene(60, true);
    for (RenderScene* scene : {near.get(), far.get()})
        scene->view.setPerspective(false);
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ(bytesOf(*render(*far, mode)), bytesOf(*render(*near, mode))) << kModeNames[mode];
    // In perspective the farther card is smaller.
    near->view.setPerspective(true);
    far->view.setPerspective(true);
    EXPECT_GT(drawnBox(*render(*near, 1)).width(), drawnBox(*render(*far, 1)).width() + 20);
}

TEST(OrthographicRender, OneOrManyWorkersGiveTheSameParallelPicture)
{
    auto scene = cardScene(5, true);
    scene->view.setPerspective(false);
    for (int mode = 1; mode < 4; ++mode) {
        auto many = render(*scene, mode, allWorkers());
        auto one = render(*scene, mode, 1);
        keep(*many, std::string("card-many-") + kModeNames[mode]);
        keep(*one, std::string("card-one-") + kModeNames[mode]);
        EXPECT_EQ(bytesOf(*many), bytesOf(*one)) << kModeNames[mode];
    }
}

TEST(OrthographicRender, TheNearerCardHidesTheFartherFromEitherSide)
{
    // Two-sided cards: from +x the small green one is in front, from -x the big red one.
    auto front = cardScene(5, true, true);
    auto back = cardScene(-5, true, true);
    back->view.setObserverAttitude({3.14159265f, 0, 0});
    for (RenderScene* scene : {front.get(), back.get()})
        scene->view.setPerspective(false);
    for (int mode = 1; mode < 3; ++mode) {
        const Col24 seenFront = centreOf(*render(*front, mode));
        EXPECT_GT(seenFront.green, seenFront.red) << kModeNames[mode] << ": the small green card in front";
        const Col24 seenBack = centreOf(*render(*back, mode));
        EXPECT_GT(seenBack.red, seenBack.green) << kModeNames[mode] << ": the big red card in front";
        // Both cards show as wide from either side: the picture is parallel.
        EXPECT_NEAR(drawnBox(*render(*front, mode)).width(), drawnBox(*render(*back, mode)).width(), 1)
            << kModeNames[mode];
    }
}

TEST(OrthographicRender, FacesSeenFromTheBackAreCulled)
{
    auto front = cardScene(5);
    auto back = cardScene(-5);
    back->view.setObserverAttitude({3.14159265f, 0, 0});
    for (RenderScene* scene : {front.get(), back.get()})
        scene->view.setPerspective(false);
    for (int mode = 1; mode < 3; ++mode) {
        EXPECT_FALSE(drawnBox(*render(*front, mode)).empty()) << kModeNames[mode];
        EXPECT_TRUE(drawnBox(*render(*back, mode)).empty()) << kModeNames[mode] << ": the card's back";
    }
}

TEST(OrthographicRender, TheCardIsShadedAsInPerspective)
{
    // Flat shading reads the face's normal only; the work-lighting model sees the card head-on
    // in both projections (the eye vector of a parallel view is the view direction).
    auto scene = cardScene(5);
    for (int mode = 1; mode < 3; ++mode) {
        const Col24 inPerspective = centreOf(*render(*scene, mode));
        scene->view.setPerspective(false);
        const Col24 parallel = centreOf(*render(*scene, mode));
        scene->view.setPerspective(true);
        EXPECT_NEAR(parallel.red, inPerspective.red, 2) << kModeNames[mode];
        EXPECT_NEAR(parallel.green, inPerspective.green, 2) << kModeNames[mode];
        EXPECT_NEAR(parallel.blue, inPerspective.blue, 2) << kModeNames[mode];
    }
}

TEST(OrthographicRender, AParallelSampleLiesOnItsFaceAlongTheViewDirection)
{
    FloatModeGuard mode(kRenderFloatMode);
    Universe universe;
    ObjectRecord record;
    // The plane z = 10 seen from the front, and a tilted one through (0, 0, 10).
    SampledFace facing, tilted;
    const float facingPlane[4] = {0, 0, -1, 10}, tiltedPlane[4] = {0.6f, 0, -0.8f, 8};
    std::copy(facingPlane, facingPlane + 4, facing.plane);
    std::copy(tiltedPlane, tiltedPlane + 4, tilted.plane);
    SampleChunk chunk;
    uint8_t pixels[2][3] = {};
    chunk.count = 2;
    chunk.faces[0] = &facing;
    chunk.faces[1] = &tilted;
    chunk.x[0] = chunk.x[1] = 20;   // 20 pixels right of the centre at scale 4: x = 5
    chunk.y[0] = chunk.y[1] = -8;   // y = -2
    chunk.outputs[0] = pixels[0];
    chunk.outputs[1] = pixels[1];
    OneShotHeap arena(oneShotPool(0), "test bunch");
    LightingBunch bunch(arena, kChunkCapacity);
    bunch.fill(chunk, record, kIdentityTransform, ViewRecord{4, -4, 1, 100}, 1, 0, true, false, true, nullptr);
    EXPECT_FLOAT_EQ(bunch.position[0][0], 5);
    EXPECT_FLOAT_EQ(bunch.position[1][0], -2);
    EXPECT_FLOAT_EQ(bunch.position[2][0], 10);
    EXPECT_FLOAT_EQ(bunch.position[2][1], 13.75f);   // 0.6 x 5 - 0.8 z + 8 = 0
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bunch.eye[0][i], 0);
        EXPECT_EQ(bunch.eye[1][i], 0);
        EXPECT_EQ(bunch.eye[2][i], -1);
    }
    EXPECT_FLOAT_EQ(bunch.distance[0], 10) << "fog reads the depth in front of the observer's plane";
}

TEST(OrthographicRender, APickFindsWhatTheParallelPictureShows)
{
    auto scene = cardScene(5);
    ViewState& view = scene->view;
    // 30 pixels right of the centre: beside the card in perspective (16 pixels), on it parallel.
    const float point[2] = {30, 0};
    PickResult result;
    pickCheck(result, scene->shown, viewRecordFor(view, kSize), view.objectToViewTransform(), view.clipDistance,
              point, false);
    EXPECT_EQ(result.part, nullptr);
    view.setPerspective(false);
    pickCheck(result, scene->shown, viewRecordFor(view, kSize), view.objectToViewTransform(), view.clipDistance,
              point, false);
    ASSERT_NE(result.part, nullptr);
    EXPECT_STREQ(result.part->shownObject->getName(), "BIG");
    const float outside[2] = {45, 0};
    pickCheck(result, scene->shown, viewRecordFor(view, kSize), view.objectToViewTransform(), view.clipDistance,
              outside, false);
    EXPECT_EQ(result.part, nullptr);
}

TEST(OrthographicRender, TheDepthOriginLiesBeyondTheShownObject)
{
    auto scene = cardScene(5);
    ViewState& view = scene->view;
    view.setPerspective(false);
    const float radius = scene->shown->boundingRadius();
    EXPECT_GT(radius, 1.4f);
    EXPECT_EQ(orthographicDepthOrigin(view), 2 * (5 + radius) + 1);
    const ViewRecord record = viewRecordFor(view, kSize);
    EXPECT_EQ(record.focal, kScale);
    EXPECT_EQ(record.negativeFocal, -kScale);
    EXPECT_EQ(record.orthographic, 1);
    EXPECT_EQ(viewRecordFor(view, kSize, 123).depthOrigin, 123);
    // The render parameters keep the observer frame and the near distance as they are.
    const RenderParams params = renderParamsFor(view, kSize);
    Transform3 expected = view.objectToViewTransform();
    expected.t.w = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(params.viewTransform.r.m[r][c], expected.r.m[r][c]);
    EXPECT_EQ(params.viewTransform.t.z, expected.t.z);
    EXPECT_EQ(params.nearDistance, view.clipDistance);
    view.setPerspective(true);
    EXPECT_EQ(viewRecordFor(view, kSize).orthographic, 0);
    EXPECT_EQ(viewRecordFor(view, kSize).focal, view.projectionFactor(kSize));
}

TEST(OrthographicRender, TheImageBasedFrameAndItsDrawingAreParallelToo)
{
    auto scene = cardScene(5);
    scene->view.setPerspective(false);
    const Box tiles = drawnBox(*render(*scene, 1));
    auto setup = makeSetup(*scene, Solid);
    IBRCache cache;
    renderIBRFrame(*setup, renderParamsFor(scene->view, kSize), kSize, colourScaleOf(*setup), 2, cache);
    ASSERT_GT(cache.groups().count(), 0);
    // Drawn from farther away along the view direction: the same parallel picture.
    scene->view.setObserverPosition({20, 0, 0});
    auto picture = newPicture();
    const float noFog[3] = {0, 0, 0};
    ASSERT_EQ(cache.lock(), &cache);
    drawSwarms(cache, scene->view, 0, noFog, 2, *picture);
    cache.unlock();
    keep(*picture, "card-parallel-swarms");
    const Box swarms = drawnBox(*picture);
    EXPECT_NEAR(swarms.x0, tiles.x0, 2) << swarms << " against " << tiles;
    EXPECT_NEAR(swarms.y0, tiles.y0, 2) << swarms << " against " << tiles;
    EXPECT_NEAR(swarms.x1, tiles.x1, 2) << swarms << " against " << tiles;
    EXPECT_NEAR(swarms.y1, tiles.y1, 2) << swarms << " against " << tiles;
}

TEST(OrthographicRender, TheBuiltInScenesRenderInParallelWithOneOrManyWorkers)
{
    // Scales at which the scenes about fill the picture.
    for (auto [kind, scale] : {std::pair{Spheres25, 6.0f}, {Cubes, 8.0f}, {LitSpheres, 6.0f}}) {
        auto scene = makeScene(kind);
        scene->view.setPerspective(false);
        scene->view.setScale(scale);
        for (int mode = 1; mode < 4; ++mode) {
            auto setup = makeSetup(*scene, Mode(mode));
            auto one = newPicture();
            renderTiles(*setup, renderParamsFor(scene->view, kSize), 1, colourScaleOf(*setup), one.get());
            keep(*one, std::string("parallel-") + std::to_string(int(kind)) + "-" + kModeNames[mode]);
            auto many = newPicture();
            renderTiles(*setup, renderParamsFor(scene->view, kSize), allWorkers(), colourScaleOf(*setup), many.get());
            EXPECT_EQ(bytesOf(*many), bytesOf(*one)) << kSceneNames[kind] << " " << kModeNames[mode];
            const std::vector<uint8_t> bytes = bytesOf(*one);
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), uint8_t(7)) < std::ptrdiff_t(bytes.size() / 2), true)
                << kSceneNames[kind] << " " << kModeNames[mode] << ": every pixel written";
            if (mode != RealisticSpots || kind == LitSpheres) {   // lamps light the spots mode
                EXPECT_FALSE(drawnBox(*one).empty()) << kSceneNames[kind] << " " << kModeNames[mode];
            }
        }
    }
}

} // namespace
} // namespace vn::e3d
