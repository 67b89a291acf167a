// Wireframe drawing: pictures of built-in scenes made through the engine's picture factory and
// compared with reference bitmaps (VN_UPDATE_REFERENCE=1 writes them anew; channels may differ
// by 1), the clipped and the fast edge routines giving the same pixels inside the volume, small
// objects drawn as their bounding boxes, the highlighted part's brightness, culling, the
// orthographic scale, and the caller's floating-point mode after a drawing that throws.
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/visibility/ViewVolume.h"
#include "engine3d/render/Wireframe.h"

#include "engine3d/BuiltinShapes.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/TruePicture.h"
#include "engine3d/Universe.h"
#include "engine3d/TableShapes.h"
#include "ui/Picture24.h"

#include "tests/engine3d/Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace vn::e3d {
namespace {

constexpr int16_t kSide = 64;
constexpr float kDensity = 0.5f;

// The observer at `position`, looking at the origin.
ViewState lookingAtOrigin(const Vect3& position, float focal = 500)
{
    ViewState view;
    view.setObserverPosition(position);
    const float length = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
    view.setObserverAttitude(attitudeFromDirection({-position.x / length, -position.y / length, -position.z / length}));
    view.setFocalDistance(focal);
    return view;
}

const ViewState kOblique = lookingAtOrigin({4, 3, 2.5f});

std::unique_ptr<HImage> draw(objet& shown, const ViewState& view, SO* highlighted = nullptr, Dims size = {kSide, kSide})
{
    auto raster = std::make_unique<HImage>(size);
    renderWireframe(shown, highlighted, view, view.projection(size), view.detailLevel, view.objectToViewTransform(),
                    nullptr, kDensity, *raster);
    return raster;
}

// Pixels whose weight is above the background's.
int litPixels(const HImage& raster)
{
    const float background = 0.501f / (0.001f + kDensity);
    int lit = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            lit += raster.row(y)[x].x > background;
    return lit;
}

void expectSameRasters(const HImage& a, const HImage& b)
{
    ASSERT_EQ(a.dims(), b.dims());
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Vect4 p = a.row(y)[x], q = b.row(y)[x];
            differing += p.x != q.x || p.y != q.y || p.z != q.z || p.w != q.w;
        }
    EXPECT_EQ(differing, 0);
}

// The raster resolved as the 3D view does, into a picture of the engine's picture factory,
// then compared with the reference bitmap (read back through the bitmap picture factory).
void expectReference(const HImage& raster, const char* name)
{
    std::unique_ptr<Picture24> picture(theApplication()->pictureFactory()->createPicture(raster.dims()));
    ASSERT_NE(picture, nullptr);
    raster.resolve({0, 0, raster.width, raster.height}, 255.99f, {0, 0}, true, *picture);
    auto colourAt = [&](int x, int y) {
        Col24 c;
        picture->getPixel({int16_t(x), int16_t(y)}, c);
        return c;
    };
    const std::string path = std::string(VN_SOURCE_DIR) + "/tests/engine3d/reference/" + name;
    if (std::getenv("VN_UPDATE_REFERENCE")) {
        testing::writeBmp24(path, raster.width, raster.height, [&](int x, int y) {
            const Col24 c = colourAt(x, y);
            return std::array<uint8_t, 3>{c.blue, c.green, c.red};
        });
        GTEST_SKIP() << "reference written: " << path;
    }
    std::unique_ptr<TruePicture> reference(bmpPictureFactory()->createPicture(path.c_str()));
    ASSERT_NE(reference, nullptr) << path;
    ASSERT_EQ(reference->width, raster.width);
    ASSERT_EQ(reference->height, raster.height);
    int differing = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const Col24 c = colourAt(x, y);
            const uint8_t* r = reference->row(y) + 3 * x;
            differing += std::abs(c.blue - r[0]) > 1 || std::abs(c.green - r[1]) > 1 || std::abs(c.red - r[2]) > 1;
        }
    EXPECT_EQ(differing, 0) << "compare with " << path;
}

objet& builtinObject(const char* name)
{
    if (!builtinUniverse())
        initBuiltinShapes(theApplication());
    auto* object = static_cast<objet*>(builtinUniverse()->findObject(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
}

// A universe of its own: LEAF objects with a shape, TOP showing them through parts.
struct Scene {
    Universe universe;
    objet* leafOf(Shape* shape, const char* name = "LEAF")
    {
        objet* leaf = universe.newObject(name, false);
        leaf->setShape(shape);
        return leaf;
    }
    Shape* cube() { return makeUnitBox(universe); }
    // A sphere of revolution with its edges.
    Shape* sphere(float radius, short points, short slices)
    {
        Profile profile;
        halfCircleProfile(radius, points, &profile);
        Shape* shape = nullptr;
        revolveProfile(&universe, &profile, slices, 6.2831853f, false, 0, &shape);
        if (shape)
            prepareShape(*shape, true);
        return shape;
    }
    objet* top() { return universe.newObject("TOP", false); }
};

TEST(Wireframe, TheEmptyBackground)
{
    // The cube behind the observer: nothing drawn, every pixel keeps the background weight.
    ViewState away = lookingAtOrigin({4, 3, 2.5f});
    away.setObserverAttitude(attitudeFromDirection({0.8f, 0.6f, 0}));
    auto raster = draw(builtinObject("MAIN_CUBE"), away);
    EXPECT_EQ(litPixels(*raster), 0);
    EXPECT_EQ(raster->row(31)[31].x, 0.501f / (0.001f + kDensity));
    expectReference(*raster, "wireframe-empty.bmp");
}

TEST(Wireframe, ACubesEdges)
{
    objet& cube = builtinObject("MAIN_CUBE");
    auto raster = draw(cube, kOblique);
    EXPECT_GT(litPixels(*raster), 100);
    // Every corner of the cube lands on a lit pixel.
    const Transform3 toView = kOblique.objectToViewTransform();
    const float pf = kOblique.projectionFactor({kSide, kSide});
    for (int i = 0; i < 8; ++i) {
        const Vect4 p = toView.apply({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f, 0});
        const int x = int(std::floor(p.x * pf / p.z + kSide / 2)), y = int(std::floor(p.y * pf / p.z + kSide / 2));
        ASSERT_TRUE(x >= 0 && x < kSide && y >= 0 && y < kSide);
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                near |= raster->row(std::clamp(y + dy, 0, kSide - 1))[std::clamp(x + dx, 0, kSide - 1)].x > 1.1f;
        EXPECT_TRUE(near) << "corner " << i;
    }
    expectReference(*raster, "wireframe-cube.bmp");
}

TEST(Wireframe, ClippedAndFastEdgesGiveTheSamePixelsInsideTheVolume)
{
    // A shape object is drawn with per-edge clipping (the full mask); the same shape shown
    // through a part whose box lies inside the volume is drawn by the fast routine.
    Scene scene;
    Shape* sphere = scene.sphere(1.3f, 17, 23);
    ASSERT_NE(sphere, nullptr);
    objet* leaf = scene.leafOf(sphere);
    objet* top = scene.top();
    top->createSO(leaf);
    auto clipped = draw(*leaf, kOblique);
    auto fast = draw(*top, kOblique);
    EXPECT_GT(litPixels(*clipped), 200);
    expectSameRasters(*clipped, *fast);

    // Both routines straight on the context, for a shape the volume holds.
    for (bool perspective : {true, false}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        HImage a({kSide, kSide}), b({kSide, kSide});
        WireFrameHImage pa(a, 1), pb(b, 1);
        pa.clear();
        pb.clear();
        ViewState view = kOblique;
        view.setPerspective(perspective);
        view.setScale(9);
        const ProjectionParams projection = view.projection({kSide, kSide});
        Window2 window{-31.5f, 31.5f, -31.5f, 31.5f};
        Transform3 camera = view.objectToViewTransform();
        if (!perspective)
            camera = scaledTransform(camera, 9);
        TruncatedPyramidViewVolume pyramid({}, window, projection.factor, view.clipDistance);
        BoxViewVolume box(window, 9 * view.clipDistance);
        ViewVolume& volume = perspective ? static_cast<ViewVolume&>(pyramid) : box;
        FloatModeGuard mode(kRenderFloatMode);
        WireframeContext ca(&scene.universe, volume, projection, 10, window, pa, nullptr, nullptr);
        WireframeContext cb(&scene.universe, volume, projection, 10, window, pb, nullptr, nullptr);
        int all = volume.allPlanes(), none = 0;
        ca.drawShape(*sphere, camera, nullptr, all, false);
        cb.drawShape(*sphere, camera, nullptr, none, false);
        EXPECT_GT(litPixels(a), 100);
        expectSameRasters(a, b);
    }
}

TEST(Wireframe, SmallObjectsAreDrawnAsTheirBoundingBoxes)
{
    Scene scene;
    Shape* sphere = scene.sphere(1, 9, 12);
    ASSERT_NE(sphere, nullptr);
    objet* top = scene.top();
    top->createSO(scene.leafOf(sphere));

    // A box with the object's bounds, drawn as a shape through a part.
    Scene boxScene;
    Shape* box = boxScene.cube();
    if (!top->computed)
        top->computeBounds();
    box->setBoxCorners(top->bounds);
    objet* boxTop = boxScene.top();
    boxTop->createSO(boxScene.leafOf(box));

    ViewState coarse = kOblique;
    coarse.setDetailLevel(1000);
    auto asBox = draw(*top, coarse);
    auto reference = draw(*boxTop, kOblique);
    expectSameRasters(*asBox, *reference);
    auto detailed = draw(*top, kOblique);
    EXPECT_GT(litPixels(*detailed), litPixels(*asBox));
}

TEST(Wireframe, TheDetailRuleOnTheProjectedDiagonal)
{
    // A sphere whose box diagonal projects to 9 pixels: at detail 10 it is drawn as its box, at
    // detail 8 as itself.
    Scene scene;
    Shape* sphere = scene.sphere(1, 9, 12);
    ASSERT_NE(sphere, nullptr);
    objet* top = scene.top();
    top->createSO(scene.leafOf(sphere));
    top->computeBounds();
    const Vect4 extent{top->bounds.max.x - top->bounds.min.x, top->bounds.max.y - top->bounds.min.y,
                       top->bounds.max.z - top->bounds.min.z, 0};
    const float diagonal = std::sqrt(extent.x * extent.x + extent.y * extent.y + extent.z * extent.z);
    const float pf = 32;   // focal 250 on 64 pixels
    ViewState view = lookingAtOrigin({diagonal * pf / 9, 0, 0}, 250);
    Scene boxScene;
    Shape* box = boxScene.cube();
    box->setBoxCorners(top->bounds);
    objet* boxTop = boxScene.top();
    boxTop->createSO(boxScene.leafOf(box));
    view.setDetailLevel(10);
    auto boxed = draw(*top, view);
    expectSameRasters(*boxed, *draw(*boxTop, view));
    view.setDetailLevel(8);
    auto detailed = draw(*top, view);
    EXPECT_NE(litPixels(*detailed), litPixels(*boxed));

    // A box whose centre lies behind the eye (zc <= 0) is never replaced: the observer inside a
    // big sphere, looking away from its centre, sees the sphere's wall, not its far box edges.
    Scene inside;
    Shape* big = inside.sphere(30, 9, 12);
    ASSERT_NE(big, nullptr);
    objet* room = inside.top();
    room->createSO(inside.leafOf(big));
    ViewState outwards = lookingAtOrigin({29, 0, 0}, 250);
    outwards.setObserverAttitude(attitudeFromDirection({1, 0, 0}));
    outwards.setDetailLevel(1e6f);
    EXPECT_GT(litPixels(*draw(*room, outwards)), 0);
}

TEST(Wireframe, TheSelectedPartIsAboutThreeTimesAsBrightAsTheOthers)
{
    Scene scene;
    Shape* cube = scene.cube();
    objet* leaf = scene.leafOf(cube);
    objet* top = scene.top();
    SO* left = top->createPlacedSO({0, -2, 0}, {0, 0, 0}, {1, 1, 1}, 1, leaf);
    top->createPlacedSO({0, 2, 0}, {0, 0, 0}, {1, 1, 1}, 1, leaf);
    const ViewState front = lookingAtOrigin({12, 0, 0}, 250);
    auto raster = draw(*top, front, left);
    // Colour lanes per pixel of one line: the weight 0.6 with 1.732 (selected) or 0.577367.
    float brightest = 0, dimmest = 1e9f;
    const float background = 0.501f / (0.001f + kDensity);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Vect4 p = raster->row(y)[x];
            if (p.x > background + 0.5f && p.x < background + 0.7f) {   // one line crossed it
                brightest = std::max(brightest, p.w);
                dimmest = std::min(dimmest, p.w);
            }
        }
    EXPECT_FLOAT_EQ(brightest, kHighlightFactor);
    EXPECT_FLOAT_EQ(dimmest, kDimFactor);
    // The line colour comes from the material's work colour (red here), bytes first.
    Material* redMaterial = scene.universe.newMaterial("RED", nullptr);
    TovColor* red = scene.universe.newColor("REDC", nullptr);
    red->setColor({1, 0, 0});
    redMaterial->setWorkRenderCol(red);
    left->setMaterial(redMaterial);
    auto coloured = draw(*top, front);
    float blue = 0, redLane = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide / 2; ++x) {   // the left part lies on the picture's left
            blue = std::max(blue, coloured->row(y)[x].y);
            redLane = std::max(redLane, coloured->row(y)[x].w);
        }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(redLane, 0);
}

TEST(Wireframe, ObjectsOutsideTheVolumeAreSkippedAndTheNearPlaneClips)
{
    Scene scene;
    objet* leaf = scene.leafOf(scene.cube());
    objet* top = scene.top();
    top->createPlacedSO({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 1, leaf);
    // The observer inside the cube's box: the edges cross the near plane and are clipped there.
    ViewState inside = lookingAtOrigin({0.5f, 0, 0}, 250);
    inside.setClipDistance(0.01f);
    auto raster = draw(*top, inside);
    EXPECT_GT(litPixels(*raster), 0);
    // Far to the side: nothing.
    ViewState aside = lookingAtOrigin({10, 0, 0}, 250);
    aside.setObserverPosition({10, 100, 0});
    EXPECT_EQ(litPixels(*draw(*top, aside)), 0);
}

TEST(Wireframe, TheOrthographicScaleSetsPixelsPerUnit)
{
    Scene scene;
    objet* top = scene.top();
    top->createSO(scene.leafOf(scene.cube()));
    ViewState view = lookingAtOrigin({10, 0, 0}, 250);
    view.setPerspective(false);
    view.setScale(10);
    auto raster = draw(*top, view);
    // Seen along -x the cube is a square of side 20 pixels around the centre: columns and
    // rows 22 and 42 (x + 32 rounded down) are lit, 21 and 43 are not.
    const float background = 0.501f / (0.001f + kDensity);
    EXPECT_GT(raster->row(32)[22].x, background);
    EXPECT_GT(raster->row(32)[42].x, background);
    EXPECT_GT(raster->row(22)[32].x, background);
    EXPECT_EQ(raster->row(32)[21].x, background);
    EXPECT_EQ(raster->row(32)[43].x, background);
    EXPECT_EQ(raster->row(32)[32].x, background);
}

// A picture that fails in the middle of a drawing.
class FailingPicture : public IWireFramePicture {
public:
    Dims getDims() const override { return {32, 32}; }
    void clear() override {}
    void setColour(const Vect4&) override {}
    void drawLine(Point16, Point16) override
    {
        modeInside = currentFloatMode();
        throw std::runtime_error("picture lost");
    }
    bool isAreaTouched(const PosDims&) const override { return true; }
    uint32_t modeInside = 0;
};

TEST(Wireframe, TheCallersFloatingPointModeSurvivesADrawingThatThrows)
{
    const uint32_t before = currentFloatMode();
    FailingPicture picture;
    objet& cube = builtinObject("MAIN_CUBE");
    EXPECT_THROW(drawWireframeScene(cube, nullptr, kOblique, kOblique.projection({32, 32}), 10,
                                    kOblique.objectToViewTransform(), nullptr, picture),
                 std::runtime_error);
    EXPECT_EQ(picture.modeInside & 0xFFC0u, kRenderFloatMode);
    EXPECT_EQ(currentFloatMode(), before);
}

TEST(Wireframe, ShapesLargerThanTheArraysAreDrawn)
{
    // 200,004 vertices on one spot but the last, one face, and the edge from the first vertex
    // to the last, which lies beyond the arrays' first size.
    Scene scene;
    Shape* many = scene.universe.newShape("MANY", false);
    ShapeVertex* first = many->addVertex(0, -8, -8);
    for (int i = 1; i < kWireframeVertices + 3; ++i)
        many->addVertex(0, 0, 0);
    ShapeVertex* last = many->addVertex(0, 8, 8);
    ShapeFace* face = many->addFace();
    for (ShapeVertex* corner : {first, first->next, last})
        face->addVertex(corner);
    ShapeEdge* edge = many->addEdge();
    edge->first = first;
    edge->second = last;
    auto raster = draw(*scene.leafOf(many), lookingAtOrigin({10, 0, 0}, 250));
    EXPECT_GT(litPixels(*raster), 40);   // a diagonal of 51 pixels
}

} // namespace
} // namespace vn::e3d
