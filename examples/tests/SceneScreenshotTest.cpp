// The scene example's pictures, headless, as the page shows them: in the solid, realistic and
// wireframe modes the 3D view's pane equals its reference picture (examples/tests/reference/,
// within a small tolerance, so that a picture that changes beyond rounding fails);
// VN_UPDATE_REFERENCE_PICTURES=1 writes the pictures there instead. In the realistic mode the floor
// where the marble ball hides the point lamp lies in shadow, and the fog darkens the floor with its
// distance from the observer.
#include "ScenePage.h"

#include "components/scene3d/TovekView.h"
#include "engine3d/LightSource.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"
#include "platform/draw/PngWriter.h"
#include "platform/gui/Window.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace examples_test {
namespace {

namespace e3d = vn::e3d;

const std::string referenceFolder = std::string(VN_EXAMPLES_SOURCE_DIR) + "/tests/reference";

bool updatingReferences()
{
    const char* update = std::getenv("VN_UPDATE_REFERENCE_PICTURES");
    return update && std::string(update) == "1";
}

// The scene page, linked, its Ready handler played (the universe read, the realistic mode, the
// corner view).
class ScenePictures : public SceneExample {
protected:
    void SetUp() override
    {
        SceneExample::SetUp();
        m_document = openExample("scene");
        m_page = &pageNamed(m_document, "Scene");
        m_bench = std::make_unique<PageBench>(*m_page);
        m_bench->idle();
        ASSERT_TRUE(heardSignal(*m_bench, "Ready"));
        playHandler(*m_bench, *m_page, "Ready");
        m_view = dynamic_cast<vn::TovekView*>(m_bench->processor("View"));
        ASSERT_TRUE(m_view);
        ASSERT_TRUE(m_view->getViewState().shownObject());
    }
    void TearDown() override
    {
        m_bench.reset();
        SceneExample::TearDown();
    }

    // Renders what changed and copies the view's pane out of the page's window.
    plat::Surface shown()
    {
        m_view->refresh();
        m_view->waitForPresentation();
        const plat::WindowHandle pane = m_view->getPane();
        plat::Rect client;
        EXPECT_TRUE(plat::clientRect(pane, client));
        plat::Point origin {0, 0};
        EXPECT_TRUE(plat::mapWindowPoints(pane, plat::topLevelOf(pane), origin));
        auto surface = plat::windowSurface(pane);
        plat::Surface picture(client.width(), client.height());
        std::lock_guard lock(surface->mutex);
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, surface->surface.pixel(origin.x + x, origin.y + y));
        return picture;
    }
    // Renders again although the view state is the same (after a change of the universe).
    plat::Surface shownAgain()
    {
        m_view->invalidate();
        return shown();
    }
    e3d::Universe& universe() { return *m_view->getViewState().shownObject()->universe(); }

    vn::TeskDocument m_document;
    const vn::TeskPageRecord* m_page = nullptr;
    std::unique_ptr<PageBench> m_bench;
    vn::TovekView* m_view = nullptr;
};

// Mean brightness (0.33 red + 0.44 green + 0.23 blue) of the 5 x 5 pixels around a point.
double brightness(const plat::Surface& picture, plat::Point at)
{
    double sum = 0;
    for (int32_t y = at.y - 2; y <= at.y + 2; ++y)
        for (int32_t x = at.x - 2; x <= at.x + 2; ++x) {
            const plat::Pixel p = picture.pixel(x, y);
            sum += 0.33 * plat::pixelRed(p) + 0.44 * plat::pixelGreen(p) + 0.23 * plat::pixelBlue(p);
        }
    return sum / 25;
}

// Where a point of the scene (the shown object's space) lies: its pixel in the pane (rows from
// the top) and its distance from the observer.
struct Seen {
    plat::Point pixel;
    float distance;
};
Seen seen(const e3d::ViewState& view, plat::Size pane, const vn::Vect3& point)
{
    const e3d::Vect4 camera = view.objectToViewTransform().apply({point.x, point.y, point.z, 0});
    const float factor = view.projectionFactor(vn::Dims {int16_t(pane.cx), int16_t(pane.cy)});
    const float x = float(pane.cx) / 2 + camera.x * factor / camera.z;
    const float y = float(pane.cy) / 2 - camera.y * factor / camera.z;
    return {{int32_t(std::lround(x)), int32_t(std::lround(y))},
            std::sqrt(camera.x * camera.x + camera.y * camera.y + camera.z * camera.z)};
}

struct ModeCase {
    const char* sink;   // the button's script sink that switches the mode
    const char* name;   // the reference picture: scene-NAME.png
    int mode;
};

TEST_F(ScenePictures, EachModeShowsItsReferencePicture)
{
    const ModeCase modes[] = {
        {"SolidMode", "solid", 1},
        {"RealisticMode", "realistic", 3},
        {"WireMode", "wireframe", 0},
    };
    for (const ModeCase& test : modes) {
        SCOPED_TRACE(test.name);
        playHandler(*m_bench, *m_page, test.sink);
        ASSERT_EQ(m_view->getViewState().renderingMode, test.mode);
        const plat::Surface picture = shown();
        const std::string reference = referenceFolder + "/scene-" + test.name + ".png";
        if (updatingReferences()) {
            std::filesystem::create_directories(referenceFolder);
            EXPECT_TRUE(plat::writePng(picture, reference)) << reference;
            continue;
        }
        plat::Surface expected;
        ASSERT_TRUE(plat::readPng(reference, expected)) << reference << " (VN_UPDATE_REFERENCE_PICTURES=1 writes it)";
        ASSERT_EQ(expected.width(), picture.width());
        ASSERT_EQ(expected.height(), picture.height());
        // Equal up to rounding: a few channel steps on average, and hardly any pixel far off.
        int64_t difference = 0;
        int32_t farOff = 0;
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x) {
                const plat::Pixel a = picture.pixel(x, y);
                const plat::Pixel b = expected.pixel(x, y);
                const int channels[3] = {std::abs(plat::pixelRed(a) - plat::pixelRed(b)),
                                         std::abs(plat::pixelGreen(a) - plat::pixelGreen(b)),
                                         std::abs(plat::pixelBlue(a) - plat::pixelBlue(b))};
                difference += channels[0] + channels[1] + channels[2];
                if (std::max({channels[0], channels[1], channels[2]}) > 40)
                    ++farOff;
            }
        const int64_t pixels = int64_t(picture.width()) * picture.height();
        const std::string actual = ::testing::TempDir() + "scene-" + test.name + ".png";
        const bool same = difference <= pixels * 3 * 2 && farOff <= pixels / 400;
        if (!same)
            plat::writePng(picture, actual);
        EXPECT_TRUE(same) << "mean channel difference " << double(difference) / double(pixels * 3) << ", "
                          << farOff << " pixels far off; the picture is " << actual
                          << " (VN_UPDATE_REFERENCE_PICTURES=1 makes it the reference)";
    }
    if (updatingReferences())
        GTEST_SKIP() << "reference pictures written to " << referenceFolder;
}

TEST_F(ScenePictures, TheBallShadowsTheFloorFromThePointLamp)
{
    const plat::Surface lit = shown();
    const e3d::ViewState& view = m_view->getViewState();
    ASSERT_EQ(view.renderingMode, 3);
    const plat::Size pane {lit.width(), lit.height()};
    // The point lamp at (0, 5, 100), the ball of radius 22 at (35, -30, 22): the floor point on the
    // line from the lamp through the ball's centre is hidden from the lamp, the point at (75, -15)
    // is not (its ray passes 30 units from the centre); both lie in front of the ball.
    const Seen hidden = seen(view, pane, {44.87f, -44.87f, 0});
    const Seen open = seen(view, pane, {75, -15, 0});

    e3d::LightSource* bulb = universe().findLightSource("BULB");
    ASSERT_TRUE(bulb);
    ASSERT_TRUE(bulb->shadowsCasting);
    bulb->setShadowsCasting(0);
    const plat::Surface unshadowed = shownAgain();
    bulb->setShadowsCasting(1);

    // Without its shadow the lamp lights the hidden point as well; the open point is the same.
    const double hiddenRatio = brightness(lit, hidden.pixel) / brightness(unshadowed, hidden.pixel);
    const double openRatio = brightness(lit, open.pixel) / brightness(unshadowed, open.pixel);
    EXPECT_LT(hiddenRatio, 0.6) << "in the ball's shadow";
    EXPECT_NEAR(openRatio, 1.0, 0.02) << "lit by the lamp either way";
    // And in the picture itself the shadow is darker than the lit floor beside it, tile colour
    // apart: the same comparison against the lamp's full light.
    EXPECT_LT(hiddenRatio, openRatio - 0.4);
}

TEST_F(ScenePictures, TheFogDarkensTheFloorWithDistance)
{
    const plat::Surface foggy = shown();
    const e3d::ViewState& view = m_view->getViewState();
    ASSERT_EQ(view.renderingMode, 3);
    const plat::Size pane {foggy.width(), foggy.height()};
    e3d::RealLighting& lighting = universe().realLighting;
    ASSERT_TRUE(lighting.fogActivity);
    const float saturated = lighting.saturatedFogDist;
    lighting.setFogActivity(0);
    const plat::Surface clear = shownAgain();
    lighting.setFogActivity(1);

    // Floor points along the right edge, from the near corner to the far one, none behind an
    // object or the glass.
    const vn::Vect3 points[] = {{85, -85, 0}, {85, 30, 0}, {85, 85, 0}};
    double lastRatio = 1;
    float lastDistance = 0;
    for (const vn::Vect3& point : points) {
        const Seen at = seen(view, pane, point);
        SCOPED_TRACE(testing::Message() << "floor point at " << at.distance << " from the observer");
        ASSERT_GT(at.distance, lastDistance + 40);
        const double ratio = brightness(foggy, at.pixel) / brightness(clear, at.pixel);
        // A colour v becomes v (1 - q) + fog q, q = distance / saturated; the fog colour is
        // nearly black, so the ratio is 1 - q and a little more on dark tiles.
        const double q = at.distance / saturated;
        EXPECT_GT(ratio, 1 - q - 0.03);
        EXPECT_LT(ratio, 1 - q + 0.1);
        EXPECT_LT(ratio, lastRatio - 0.02) << "darker than the nearer point";
        lastRatio = ratio;
        lastDistance = at.distance;
    }
}

} // namespace
} // namespace examples_test
