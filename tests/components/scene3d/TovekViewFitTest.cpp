// The view fit renders the whole object inside the pane: for a lone cube, a long bar and a wide
// floor, after the initial view, a corner view and the top view, in a square and in a wide
// pane, no pixel of the object lies on the pane's border, the object is not shrunk to a speck,
// and the observer stands outside the object's bounding sphere.
#include "TovekCommandsSupport.h"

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

struct ObjectCase {
    const char* name;
    float x, y, z;   // half sides
};

const ObjectCase kObjects[] = {
    {"a lone cube of side 2", 1, 1, 1},
    {"a bar of 40 x 2", 20, 1, 1},
    {"a floor of 400 x 400", 200, 200, 0},
};

struct PaneCase {
    int32_t width, height;
};

const char* const kCommands[] = {"InitViewPt", "FLTViewPt", "Pi1ViewPt"};

// Where the object's pixels lie: the box of the pixels that differ from the background.
struct Drawn {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int borderPixels = 0;   // of the object, on the pane's outermost rows and columns
    bool any() const { return x1 >= 0; }
    int extent() const { return std::max(x1 - x0, y1 - y0) + 1; }
};

class TovekViewFit : public CommandedView {
protected:
    plat::Pixel pixel(int32_t x, int32_t y) { return at(Ref<FrameProcessor>(view.get()), x, y); }
    void render()
    {
        view->refresh();
        view->waitForPresentation();
    }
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
                if (x == 0 || y == 0 || x == pane.width - 1 || y == pane.height - 1)
                    ++out.borderPixels;
            }
        return out;
    }
    void checkEveryCase(const PaneCase& pane)
    {
        makeView(pane.width, pane.height);
        inject(view, "setRMd", makeObj<TextTk>(Str("Solid")));
        bool backgroundKnown = false;
        for (const ObjectCase& object : kObjects) {
            e3d::Universe* universe = newUniverse();
            e3d::createNamedObject(universe, "THING", boxShape(*universe, "BOX", object.x, object.y, object.z));
            show(universe);
            ASSERT_NE(shown(), nullptr);
            if (!backgroundKnown) {
                // The object a speck in the middle, seen from afar: the corner is the background.
                state().setObserverPosition({1e7f, 0, 0});
                render();
                m_background = pixel(0, 0);
                backgroundKnown = true;
            }
            const float radius = shown()->boundingRadius();
            for (const char* command : kCommands) {
                SCOPED_TRACE(::testing::Message() << object.name << ", " << command << ", " << pane.width << " x "
                                                << pane.height);
                run(command);
                const e3d::Vect4& at = state().observerPosition;
                EXPECT_GT(std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z), radius) << "the observer outside";
                const Drawn picture = drawn(pane);
                EXPECT_EQ(picture.borderPixels, 0) << "the object's pixels on the border, in the box ("
                                                   << picture.x0 << ", " << picture.y0 << ") - (" << picture.x1
                                                   << ", " << picture.y1 << ")";
                // The initial view looks along the x axis: at the bar's end and the floor's edge.
                const bool endOn = object.x > object.z && std::string(command) == "InitViewPt";
                if (!endOn) {
                    EXPECT_GT(picture.extent(), std::min(pane.width, pane.height) / 4) << "not shrunk to a speck";
                }
            }
        }
    }

    plat::Pixel m_background = 0;
};

TEST_F(TovekViewFit, EveryFittingCommandShowsTheWholeObjectInASquarePane) { checkEveryCase({200, 200}); }

TEST_F(TovekViewFit, EveryFittingCommandShowsTheWholeObjectInAWidePane) { checkEveryCase({400, 300}); }

} // namespace
