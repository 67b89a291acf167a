// The scene example's page driven by its own scripts, headless: each handler that runs (the
// Ready handler once the page is linked, a button's sink when the button is clicked) is played
// statement by statement into the page's controls, and the 3D view shows what the view
// commands it was sent ask for.
#include "ScenePage.h"

#include "components/scene3d/TovekView.h"
#include "components/scene3d/commands/ViewCommands.h"
#include "engine3d/SceneObject.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/sys/Clock.h"

#include <cmath>
#include <functional>

namespace examples_test {
namespace {

// The view commands want the test clock (the observer's turn is measured by it).
class SceneCommands : public SceneExample {
protected:
    void SetUp() override
    {
        SceneExample::SetUp();
        plat::TestClock::enable(1000);
    }
    void TearDown() override
    {
        plat::TestClock::disable();
        SceneExample::TearDown();
    }
};

struct ButtonCase {
    const char* button;
    const char* sink;
    std::function<void(vn::TovekView&)> check;
};

TEST_F(SceneCommands, ThePageScriptDrivesTheViewWithCommands)
{
    vn::TeskDocument document = openExample("scene");
    const vn::TeskPageRecord& page = pageNamed(document, "Scene");
    PageBench bench(page);
    bench.idle();
    auto* view = dynamic_cast<vn::TovekView*>(bench.processor("View"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(heardSignal(bench, "Ready")) << "the Starter's signal reaches the script once the page is linked";
    playHandler(bench, page, "Ready");
    vn::e3d::ViewState& state = view->getViewState();
    ASSERT_TRUE(state.shownObject());
    EXPECT_STREQ(state.shownObject()->getName(), "SCENE");
    EXPECT_EQ(state.renderingMode, 3) << "the realistic mode, with the lamps";
    // "FLTViewPt": a perspective view from the front left top corner, the object turned by 45 degrees.
    EXPECT_TRUE(state.perspective);
    EXPECT_EQ(state.focalDistance, 250);
    EXPECT_GT(state.observerPosition.x, 0) << "stepped back to fit the scene";
    const vn::e3d::Matrix3 turned = state.objectRotation();
    EXPECT_NEAR(turned.at(1, 0), std::sin(0.785398f), 1e-5);
    EXPECT_FALSE(view->obsRotater.get());

    const ButtonCase buttons[] = {
        {"Turn", "TurnLeft",
         [](vn::TovekView& v) {
             // "SetLeftRotate": the observer turns at each idle pass.
             ASSERT_TRUE(v.obsRotater.get());
             EXPECT_STREQ(v.obsRotater->getType()->name(), "LeftRotater");
             v.onIdle(false);
             const float azimuth = v.getViewState().observerAttitude.x;
             plat::TestClock::advance(500);
             v.onIdle(false);
             EXPECT_NEAR(std::remainder(v.getViewState().observerAttitude.x - azimuth, 6.28318548f), 0.2f, 1e-4);
         }},
        {"Stop", "StopTurning", [](vn::TovekView& v) { EXPECT_FALSE(v.obsRotater.get()); }},
        {"Top", "TopView",
         [](vn::TovekView& v) {
             EXPECT_FALSE(v.getViewState().perspective);
             EXPECT_FLOAT_EQ(v.getViewState().observerAttitude.y, 1.57079637f);
         }},
        {"Projection", "ToggleProjection", [](vn::TovekView& v) { EXPECT_TRUE(v.getViewState().perspective); }},
        {"Wireframe", "WireMode", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 0); }},
        {"Corner", "CornerView",
         [](vn::TovekView& v) {
             EXPECT_TRUE(v.getViewState().perspective);
             EXPECT_EQ(v.getViewState().observerAttitude.y, 0);
         }},
        {"Realistic", "RealisticMode", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 3); }},
        {"Solid", "SolidMode", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 1); }},
    };
    for (const ButtonCase& c : buttons) {
        bench.clearEvents();
        plat::TestClock::advance(2000);   // never a double click
        plat::clickAt(bench.controlWindow(c.button), {40, 15});
        plat::MessageLoop().pumpUntilIdle();
        bench.idle(1);
        ASSERT_TRUE(heardSignal(bench, c.sink)) << c.button;
        playHandler(bench, page, c.sink);
        SCOPED_TRACE(c.button);
        c.check(*view);
    }
}

} // namespace
} // namespace examples_test
