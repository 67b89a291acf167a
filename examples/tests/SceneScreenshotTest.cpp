// The scene example's pictures, played as kestrun plays it from a working folder that holds
// nothing of the project: in the solid, realistic and wireframe modes the 3D view's pane equals
// its reference picture (examples/tests/reference/, within a small tolerance, so that a picture
// that changes beyond rounding fails); VN_UPDATE_REFERENCE_PICTURES=1 writes the pictures there
// instead. The page finds its files from any working folder and from a relative document path.
// In the realistic mode the floor where the marble ball hides the point lamp lies in shadow, and
// the fog darkens the floor with its distance from the observer.
#include "PlayedScene.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "engine3d/LightSource.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"
#include "platform/draw/PngWriter.h"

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

// The picture equals the reference scene-NAME.png up to rounding (or, when updating, becomes it).
void expectReference(const plat::Surface& picture, const std::string& name)
{
    const std::string reference = referenceFolder + "/scene-" + name + ".png";
    if (updatingReferences()) {
        std::filesystem::create_directories(referenceFolder);
        EXPECT_TRUE(plat::writePng(picture, reference)) << reference;
        return;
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
    const std::string actual = ::testing::TempDir() + "scene-" + name + ".png";
    const bool same = difference <= pixels * 3 * 2 && farOff <= pixels / 400;
    if (!same)
        plat::writePng(picture, actual);
    EXPECT_TRUE(same) << "mean channel difference " << double(difference) / double(pixels * 3) << ", " << farOff
                      << " pixels far off; the picture is " << actual
                      << " (VN_UPDATE_REFERENCE_PICTURES=1 makes it the reference)";
}

class ScenePictures : public SceneFromAnEmptyFolder {
protected:
    e3d::Universe& universe() { return *view().getViewState().shownObject()->universe(); }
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
    const char16_t* button;   // the button that switches the mode
    const char* name;         // the reference picture: scene-NAME.png
    int mode;
};

TEST_F(ScenePictures, EachModeShowsItsReferencePicture)
{
    const ModeCase modes[] = {
        {u"Solid", "solid", 1},
        {u"Realistic", "realistic", 3},
        {u"Wireframe", "wireframe", 0},
    };
    for (const ModeCase& test : modes) {
        SCOPED_TRACE(test.name);
        click(test.button, {40, 15});
        ASSERT_EQ(view().getViewState().renderingMode, test.mode);
        expectReference(shown(), test.name);
    }
    if (updatingReferences())
        GTEST_SKIP() << "reference pictures written to " << referenceFolder;
}

TEST_F(ScenePictures, TheBallShadowsTheFloorFromThePointLamp)
{
    const plat::Surface lit = shown();
    const e3d::ViewState& state = view().getViewState();
    ASSERT_EQ(state.renderingMode, 3);
    const plat::Size pane {lit.width(), lit.height()};
    // The point lamp at (0, 5, 100), the ball of radius 22 at (35, -30, 22): the floor point on the
    // line from the lamp through the ball's centre is hidden from the lamp, the point at (75, -15)
    // is not (its ray passes 30 units from the centre); both lie in front of the ball.
    const Seen hidden = seen(state, pane, {44.87f, -44.87f, 0});
    const Seen open = seen(state, pane, {75, -15, 0});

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
    const e3d::ViewState& state = view().getViewState();
    ASSERT_EQ(state.renderingMode, 3);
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
        const Seen at = seen(state, pane, point);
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

// From other working folders, the document named in full or from the folder: the same scene,
// the floor's picture found too (the realistic picture shows the tiles).
struct FolderCase {
    const char* what;
    std::filesystem::path folder;   // empty: a new empty folder
    std::string document;
};

using SceneFromAnyFolder = PlayedScene;

TEST_F(SceneFromAnyFolder, ThePageFindsItsFilesBesideTheDocument)
{
    const std::filesystem::path documents = VN_EXAMPLES_BINARY_DIR;
    const FolderCase cases[] = {
        {"the root folder", "/", documentPath("scene")},
        {"the documents' parent, the document's path relative to it", documents.parent_path(),
         documents.filename().string() + "/scene.tsk"},
        {"the documents' own folder, the document's name alone", documents, "scene.tsk"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingFolder folder(c.folder);
        playScene(c.document);
        if (HasFatalFailure())
            return;
        expectReference(shown(), "realistic");
        finish();
    }
}

} // namespace
} // namespace examples_test

#endif
