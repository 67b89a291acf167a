// The scene example's page driven by its own scripts, played as kestrun plays it: the Ready
// handler once the page is linked, and a button's script when the button is clicked; the 3D view
// shows what the view commands the scripts send ask for. "Turn" turns the scene in place, so
// that every frame of a whole turn shows it, where turning the observer on the spot loses it.
#include "PlayedScene.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "components/scene3d/commands/ViewCommands.h"
#include "engine3d/SceneObject.h"
#include "platform/sys/Clock.h"

#include <cmath>
#include <functional>

namespace examples_test {
namespace {

// The share of the pane's pixels that show something: brighter than the nearly black fog.
double shownShare(const plat::Surface& picture)
{
    int64_t lit = 0;
    for (int32_t y = 0; y < picture.height(); ++y)
        for (int32_t x = 0; x < picture.width(); ++x) {
            const plat::Pixel p = picture.pixel(x, y);
            if (plat::pixelRed(p) + plat::pixelGreen(p) + plat::pixelBlue(p) > 3 * 24)
                ++lit;
        }
    return double(lit) / (double(picture.width()) * picture.height());
}

class SceneCommands : public SceneFromAnEmptyFolder {
protected:
    // The least share of the pane shown among frames sampled every second over a whole turn
    // (16 s at the view's rate of 0.4 radians a second).
    double leastShownOverATurn()
    {
        double least = 1;
        for (int second = 1; second <= 16; ++second) {
            plat::TestClock::advance(1000);
            view().onIdle(false);
            least = std::min(least, shownShare(shown()));
        }
        return least;
    }
};

struct ButtonCase {
    const char16_t* button;
    const char* name;
    std::function<void(vn::TovekView&)> check;
};

bool sameVector(const vn::e3d::Vect4& a, const vn::e3d::Vect4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST_F(SceneCommands, ThePageScriptDrivesTheViewWithCommands)
{
    vn::e3d::ViewState& state = view().getViewState();
    EXPECT_EQ(state.renderingMode, 3) << "the realistic mode, with the lamps";
    // "FLTViewPt": a perspective view from the front left top corner, the object turned by 45 degrees.
    EXPECT_TRUE(state.perspective);
    EXPECT_EQ(state.focalDistance, 250);
    EXPECT_GT(state.observerPosition.x, 0) << "stepped back to fit the scene";
    const vn::e3d::Matrix3 turned = state.objectRotation();
    EXPECT_NEAR(turned.at(1, 0), std::sin(0.785398f), 1e-5);
    EXPECT_FALSE(view().obsRotater.get());

    const ButtonCase buttons[] = {
        {u"Turn", "Turn",
         [](vn::TovekView& v) {
             // "SetLeftSpin": the scene turns about its vertical axis at each idle pass; the
             // observer stays where it is.
             ASSERT_TRUE(v.obsRotater.get());
             EXPECT_STREQ(v.obsRotater->getType()->name(), "LeftSpinner");
             v.onIdle(false);
             const vn::e3d::ViewState before = v.getViewState();
             plat::TestClock::advance(500);
             v.onIdle(false);
             const vn::e3d::ViewState& after = v.getViewState();
             EXPECT_TRUE(sameVector(after.observerPosition, before.observerPosition));
             EXPECT_TRUE(sameVector(after.observerAttitude, before.observerAttitude));
             // The object's vertical axis stays where it was; its first axis turned by 0.2 radians.
             const vn::e3d::Matrix3 from = before.objectRotation(), to = after.objectRotation();
             for (int row = 0; row < 3; ++row)
                 EXPECT_NEAR(to.at(row, 2), from.at(row, 2), 1e-5);
             float cosine = 0;
             for (int row = 0; row < 3; ++row)
                 cosine += to.at(row, 0) * from.at(row, 0);
             EXPECT_NEAR(std::acos(std::min(cosine, 1.0f)), 0.2f, 1e-3);
         }},
        {u"Stop", "Stop", [](vn::TovekView& v) { EXPECT_FALSE(v.obsRotater.get()); }},
        {u"Top", "Top",
         [](vn::TovekView& v) {
             EXPECT_FALSE(v.getViewState().perspective);
             EXPECT_FLOAT_EQ(v.getViewState().observerAttitude.y, 1.57079637f);
         }},
        {u"Projection", "Projection", [](vn::TovekView& v) { EXPECT_TRUE(v.getViewState().perspective); }},
        {u"Wireframe", "Wireframe", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 0); }},
        {u"Corner", "Corner",
         [](vn::TovekView& v) {
             EXPECT_TRUE(v.getViewState().perspective);
             EXPECT_EQ(v.getViewState().observerAttitude.y, 0);
         }},
        {u"Realistic", "Realistic", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 3); }},
        {u"Solid", "Solid", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 1); }},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.name);
        click(c.button, {40, 15});
        c.check(view());
    }
    EXPECT_TRUE(takeBoxes().empty()) << "no script error";
}

TEST_F(SceneCommands, TurnKeepsTheSceneInViewThroughAWholeTurn)
{
    // The corner view fits the whole of the scene's bounding sphere (reaching up to the lamp) in
    // the pane: the floor and what stands on it fill a twelfth of it or so.
    const double still = shownShare(shown());
    ASSERT_GT(still, 0.06) << "the corner view shows the scene";
    click(u"Turn", {40, 15});
    const double turning = leastShownOverATurn();
    EXPECT_GT(turning, still / 2) << "a frame of the turn shows little of the scene";

    // The measure tells: the observer turning on the spot looks away from the scene.
    click(u"Stop", {40, 15});
    click(u"Corner", {40, 15});
    injectText(u"Command", u"SetLeftRotate");
    const double onTheSpot = leastShownOverATurn();
    EXPECT_LT(onTheSpot, still / 10);
}

} // namespace
} // namespace examples_test

#endif
