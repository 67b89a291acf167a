// The view fit renders the whole object inside the pane and in its middle: for a lone cube, a
// long bar, a wide floor, a box placed far from its object's origin, a ball off the origin, a
// grid of cubes beside the origin, a cube nested in parts each turned 45 degrees and chains of
// parts each turned and moved, after every fitting command, in a square, a wide and a large
// pane, no pixel of the object lies near the pane's border, the object's picture is centred, it
// is not shrunk to a speck, and the observer stands outside the ball of the object's extent; the
// chains are centred within 5 % of the pane and fill at least 60 % of its smaller side.
#include "TovekCommandsSupport.h"

#include "platform/gui/Window.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace scene3d_test;

// A box of half sides (x, y, z) about the origin, its faces turning counter-clockwise about
// their outward normals; a flat box (z = 0) is one two-sided face.
e3d::Shape* boxShape(e3d::Universe& universe, const char* name, float x, float y, float z)
{
    if (z == 0) {
        const e3d::Vect4 corners[4] = {{-x, -y, 0, 0}, {x, -y, 0, 0}, {x, y, 0, 0}, {-x, y, 0, 0}};
        const int16_t faces[] = {1, 2, 3, 4, -1, -2};
        e3d::Shape* shape = e3d::shapeFromTables(universe, corners, 4, faces, name);
        shape->twoSidedFaces = true;
        e3d::prepareShape(*shape, true);
        return shape;
    }
    const e3d::Vect4 corners[8] = {{x, -y, -z, 0}, {x, y, -z, 0}, {-x, y, -z, 0}, {-x, -y, -z, 0},
                                   {x, -y, z, 0},  {x, y, z, 0},  {-x, y, z, 0},  {-x, -y, z, 0}};
    const int16_t faces[] = {1, 2, 6, 5, -1, 3, 4, 8, 7, -1, 2, 3, 7, 6, -1,
                             1, 5, 8, 4, -1, 5, 6, 7, 8, -1, 1, 4, 3, 2, -1, -2};
    e3d::Shape* shape = e3d::shapeFromTables(universe, corners, 8, faces, name);
    e3d::prepareShape(*shape, true);
    return shape;
}

// The object the view shows: the universe's only unused object.
using Builder = void (*)(e3d::Universe&);

template <int X, int Y, int Z>
void lone(e3d::Universe& universe)
{
    e3d::createNamedObject(&universe, "THING", boxShape(universe, "BOX", X, Y, Z));
}

// A 100-unit box as the one part of an object, at (2000, 0, 0).
void farBox(e3d::Universe& universe)
{
    e3d::objet* box = e3d::createNamedObject(&universe, "BOX", boxShape(universe, "BOX", 50, 50, 50));
    universe.newObject("FAR", false)->createPlacedSO({2000, 0, 0}, {0, 0, 0}, {1, 1, 1}, 1, box);
}

// The unit ball scaled by 50 at (1000, 800, 600).
void ballOffTheOrigin(e3d::Universe& universe)
{
    e3d::objet* ball = e3d::createNamedObject(&universe, "BALL", e3d::scenes::sphereShape(universe));
    universe.newObject("AWAY", false)->createPlacedSO({1000, 800, 600}, {0, 0, 0}, {1, 1, 1}, 50, ball);
}

// 100 x 100 cubes of side 10, from (0, 0) to (1980, 1980).
void grid(e3d::Universe& universe)
{
    e3d::objet* cube = e3d::createNamedObject(&universe, "CUBE", boxShape(universe, "BOX", 5, 5, 5));
    e3d::objet* grid = universe.newObject("GRID", false);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            ASSERT_NE(grid->createPlacedSO({20.0f * i, 20.0f * j, 0}, {0, 0, 0}, {1, 1, 1}, 1, cube), nullptr);
}

// A cube of side 2 shown through `levels` objects, each part turned 45 degrees about z.
template <int Levels>
void nestedCube(e3d::Universe& universe)
{
    e3d::objet* inner = e3d::createNamedObject(&universe, "LEVEL0", boxShape(universe, "BOX", 1, 1, 1));
    for (int level = 1; level <= Levels; ++level) {
        e3d::objet* outer = universe.newObject(("LEVEL" + std::to_string(level)).c_str(), false);
        ASSERT_NE(outer->createPlacedSO({0, 0, 0}, {0.785398163f, 0, 0}, {1, 1, 1}, 1, inner), nullptr);
        inner = outer;
    }
}

// The nested object of turned parts: Lk shows L(k-1) at (3, 1, 0.5) turned 30, 20 and 10
// degrees, and L0 at (-1, 0, 0) at half its size; L0 is a cube of side 2.
template <int Levels>
void turnedChain(e3d::Universe& universe)
{
    constexpr float kDegree = 0.0174532924f;
    e3d::objet* cube = e3d::createNamedObject(&universe, "L0", boxShape(universe, "BOX", 1, 1, 1));
    e3d::objet* inner = cube;
    for (int level = 1; level <= Levels; ++level) {
        e3d::objet* outer = universe.newObject(("L" + std::to_string(level)).c_str(), false);
        ASSERT_NE(outer->createPlacedSO({3, 1, 0.5f}, {30 * kDegree, 20 * kDegree, 10 * kDegree}, {1, 1, 1}, 1, inner),
                  nullptr);
        ASSERT_NE(outer->createPlacedSO({-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0.5f, cube), nullptr);
        inner = outer;
    }
}

// The views along a world axis, in which a flat or long object shows edge-on or end-on.
enum : int { kAlongX = 1, kAlongY = 2 };

int axisOfView(const std::string& command)
{
    return command == "InitViewPt" || command == "Pi2ViewPt" ? kAlongX : command == "Pi3ViewPt" ? kAlongY : 0;
}

struct ObjectCase {
    const char* name;
    Builder build;
    int edgeOn;   // the views along these axes show it edge-on or end-on
    bool flat;    // seen aslant from near by, its near half shows larger than its far half
    // When set: the picture's middle lies within this share of the pane from the pane's middle,
    // and the picture spans at least `fills` of the pane's smaller side.
    float centredWithin = 0;
    float fills = 0;
};

const ObjectCase kObjects[] = {
    {"a lone cube of side 2", lone<1, 1, 1>, 0, false},
    {"a bar of 40 x 2", lone<20, 1, 1>, kAlongX, false},
    {"a floor of 400 x 400", lone<200, 200, 0>, kAlongX | kAlongY, true},
    {"a 100-unit box as a part at (2000, 0, 0)", farBox, 0, false},
    {"a ball of radius 50 at (1000, 800, 600)", ballOffTheOrigin, 0, false},
    {"a grid of 100 x 100 cubes from (0, 0) to (1980, 1980)", grid, 0, true},
    {"a cube nested 4 levels, each turned 45 degrees", nestedCube<4>, 0, false},
    {"a cube nested 8 levels, each turned 45 degrees", nestedCube<8>, 0, false},
    {"a chain of turned parts 4 levels deep", turnedChain<4>, 0, false, 0.05f, 0.6f},
    {"a chain of turned parts 8 levels deep", turnedChain<8>, 0, false, 0.05f, 0.6f},
};

struct PaneCase {
    int32_t width, height;
};

const char* const kCommands[] = {"InitViewPt", "Pi1ViewPt", "Pi2ViewPt", "Pi3ViewPt", "BLTViewPt", "BRTViewPt",
                                 "FRTViewPt", "FLTViewPt", "BLBViewPt", "BRBViewPt", "FRBViewPt", "FLBViewPt"};

// Where the object's pixels lie: the box of the pixels that differ from the background.
struct Drawn {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int borderPixels = 0;   // of the object, within the margin of the pane's border
    bool any() const { return x1 >= 0; }
    int extent() const { return std::max(x1 - x0, y1 - y0) + 1; }
    float centreX() const { return float(x0 + x1) / 2; }
    float centreY() const { return float(y0 + y1) / 2; }
};

class TovekViewFit : public CommandedView {
protected:
    plat::Pixel pixel(int32_t x, int32_t y) { return at(Ref<FrameProcessor>(view.get()), x, y); }
    void render()
    {
        view->refresh();
        view->waitForPresentation();
    }
    // The margin the fit leaves free: some pixels on every side.
    static constexpr int margin = 3;

    Drawn drawn(const PaneCase& pane)
    {
        render();
        Drawn out;
        for (int32_t y = 0; y < pane.height; ++y)
            for (int32_t x = 0; x < pane.width; ++x) {
                if (pixel(x, y) == m_background)
                    continue;
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x);
                out.y1 = std::max(out.y1, y);
                if (x < margin || y < margin || x >= pane.width - margin || y >= pane.height - margin)
                    ++out.borderPixels;
            }
        return out;
    }
    void checkEveryCase(const PaneCase& pane)
    {
        // The whole pane shown: the parent window holds it, at (10, 10), with room to spare.
        ASSERT_TRUE(plat::moveWindow(parent, {50, 50, 50 + pane.width + 20, 50 + pane.height + 20}));
        makeView(pane.width, pane.height);
        inject(view, "setRMd", makeObj<TextTk>(Str("Solid")));
        bool backgroundKnown = false;
        for (const ObjectCase& object : kObjects) {
            e3d::Universe* universe = newUniverse();
            object.build(*universe);
            show(universe);
            ASSERT_NE(shown(), nullptr);
            if (!backgroundKnown) {
                // The object a speck in the middle, seen from afar: the corner is the background.
                state().setObserverPosition({1e7f, 0, 0});
                render();
                m_background = pixel(0, 0);
                backgroundKnown = true;
            }
            const e3d::BoundingSphere ball = shown()->extent();
            for (const char* command : kCommands) {
                SCOPED_TRACE(::testing::Message() << object.name << ", " << command << ", " << pane.width << " x "
                                                << pane.height);
                run(command);
                const e3d::Vect4 centre = state().objectRotation().apply(e3d::toVect4(ball.centre));
                const e3d::Vect4& at = state().observerPosition;
                EXPECT_GT(std::hypot(at.x - centre.x, at.y - centre.y, at.z - centre.z), ball.radius)
                    << "the observer outside";
                const Drawn picture = drawn(pane);
                const bool edgeOn = (object.edgeOn & axisOfView(command)) != 0;
                ASSERT_TRUE(picture.any() || edgeOn) << "nothing drawn";
                EXPECT_EQ(picture.borderPixels, 0) << "the object's pixels near the border, in the box ("
                                                   << picture.x0 << ", " << picture.y0 << ") - (" << picture.x1
                                                   << ", " << picture.y1 << ")";
                if (!picture.any())
                    continue;
                // The centre of the extent lies in front of the observer; in parallel projection
                // the picture of an object that is the same on both sides of its centre is centred
                // on it: it lies on the viewing axis.
                const e3d::Vect4 seen = state().objectToViewTransform().apply(e3d::toVect4(ball.centre));
                EXPECT_GT(seen.z, 0) << "aimed at the centre";
                if (object.centredWithin == 0 && !state().perspective) {
                    EXPECT_NEAR(seen.x, 0, 2e-3f * ball.radius) << "aimed at the centre";
                    EXPECT_NEAR(seen.y, 0, 2e-3f * ball.radius) << "aimed at the centre";
                }
                // The picture in the middle of the pane. A flat object seen aslant in a square
                // pane (where the observer stands nearest) shows its near half larger than its
                // far half: its picture's middle lies up to 16 % of the pane off.
                const float off = object.flat && pane.width == pane.height ? 0.16f : 0.15f;
                EXPECT_NEAR(picture.centreX(), pane.width / 2.0f, off * pane.width) << "centred across";
                EXPECT_NEAR(picture.centreY(), pane.height / 2.0f, off * pane.height) << "centred up and down";
                if (!edgeOn) {
                    EXPECT_GT(picture.extent(), std::min(pane.width, pane.height) / 4) << "not shrunk to a speck";
                }
                if (object.centredWithin > 0) {
                    EXPECT_NEAR(picture.centreX(), pane.width / 2.0f, object.centredWithin * pane.width)
                        << "centred across";
                    EXPECT_NEAR(picture.centreY(), pane.height / 2.0f, object.centredWithin * pane.height)
                        << "centred up and down";
                    EXPECT_GE(picture.extent(), object.fills * std::min(pane.width, pane.height))
                        << "filling the pane";
                }
            }
        }
    }

    plat::Pixel m_background = 0;
};

TEST_F(TovekViewFit, EveryFittingCommandShowsTheWholeObjectInASquarePane) { checkEveryCase({200, 200}); }

TEST_F(TovekViewFit, EveryFittingCommandShowsTheWholeObjectInAWidePane) { checkEveryCase({400, 300}); }

TEST_F(TovekViewFit, EveryFittingCommandShowsTheWholeObjectInALargePane) { checkEveryCase({640, 480}); }

} // namespace
