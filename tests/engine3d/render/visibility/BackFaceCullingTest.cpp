// Back-face culling depends on the face alone: a one-sided square seen from below is culled
// whether it is the shown object itself, its only part, or one part among others (whose boxes
// the solver tests against the view, which a lone part never gets); seen from above it is drawn,
// and a two-sided square is drawn from both sides.
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderTree.h"

#include "engine3d/EngineContext.h"
#include "ui/Picture24.h"

#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vn::e3d {
namespace {

using namespace scenes;

constexpr Dims kSize{64, 64};

enum class Holding { TheShapeItself, OnePart, ThreeParts };

const char* nameOf(Holding holding)
{
    switch (holding) {
    case Holding::TheShapeItself: return "the square shown by itself";
    case Holding::OnePart: return "the square as the only part";
    default: return "the square and two small parts";
    }
}

// A square of side 2 in the x-y plane about the origin, turning counter-clockwise about +z (its
// front faces up), shown as the holding says; the observer 10 below or above it, looking at it.
std::unique_ptr<RenderScene> squareScene(Holding holding, bool twoSided, bool fromBelow)
{
    auto scene = std::make_unique<RenderScene>();
    Universe& u = scene->universe;
    u.ensureWorkSource();
    const Vect4 corners[4] = {{-1, -1, 0, 0}, {1, -1, 0, 0}, {1, 1, 0, 0}, {-1, 1, 0, 0}};
    const int16_t faces[] = {1, 2, 3, 4, -1, -2};
    Shape* shape = shapeFromTables(u, corners, 4, faces, "SQUARE");
    shape->twoSidedFaces = twoSided;
    prepareShape(*shape, true);
    objet* square = createNamedObject(&u, "SQUARE", shape);
    if (holding == Holding::TheShapeItself) {
        scene->shown = square;
    } else {
        scene->shown = u.newObject("SCENE", false);
        scene->shown->createSO(square)->setColor(colour(u, "RED", 0.9f, 0.2f, 0.2f));
        if (holding == Holding::ThreeParts) {
            objet* cube = createNamedObject(&u, "CUBE", makeUnitBox(u));
            scene->shown->createPlacedSO({6, 6, 0}, {0, 0, 0}, {1, 1, 1}, 0.2f, cube);
            scene->shown->createPlacedSO({-6, 6, 0}, {0, 0, 0}, {1, 1, 1}, 0.2f, cube);
        }
    }
    const float side = fromBelow ? -1.0f : 1.0f;
    scene->view.setShownObject(scene->shown);
    scene->view.setObserverPosition({0, 0, 10 * side});
    scene->view.setObserverAttitude(attitudeFromDirection({0, 0, -side}));
    scene->view.setFocalDistance(250);
    scene->view.setClipDistance(0.01f);
    return scene;
}

// Whether the middle of the picture shows the square rather than the background (its corner).
bool squareSeen(Holding holding, bool twoSided, bool fromBelow)
{
    auto scene = squareScene(holding, twoSided, fromBelow);
    auto setup = makeSetup(*scene, Solid);
    std::unique_ptr<Picture24> picture(theApplication()->pictureFactory()->createPicture(kSize));
    renderTiles(*setup, renderParamsFor(scene->view, kSize), 2, colourScaleOf(*setup), picture.get());
    Col24 middle, corner;
    picture->getPixel(Point16{32, 32}, middle);
    picture->getPixel(Point16{0, 0}, corner);
    return !(middle == corner);
}

TEST(BackFaceCulling, AOneSidedSquareFromBelowIsCulledHoweverManyPartsTheSceneHas)
{
    for (Holding holding : {Holding::TheShapeItself, Holding::OnePart, Holding::ThreeParts}) {
        SCOPED_TRACE(nameOf(holding));
        EXPECT_FALSE(squareSeen(holding, false, true)) << "its back, from below";
        EXPECT_TRUE(squareSeen(holding, false, false)) << "its front, from above";
        EXPECT_TRUE(squareSeen(holding, true, true)) << "two-sided, from below";
        EXPECT_TRUE(squareSeen(holding, true, false)) << "two-sided, from above";
    }
}

} // namespace
} // namespace vn::e3d
