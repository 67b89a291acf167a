// Gestures on a headless 3D view: a 400 x 300 view showing two balls side by side (parts of the
// object SCENE), driven by synthetic input (mouse moves and buttons and keys injected into the
// platform, then the messages pumped to the view's pane), and the cursor's display count.
#pragma once

#include "Scene3dTestSupport.h"

#include "components/scene3d/TovekView.h"
#include "components/scene3d/activities/TovekActivities.h"
#include "components/widgets/gauges/GaugesTestSupport.h"
#include "engine3d/EngineText.h"
#include "engine3d/ScenePart.h"
#include "platform/gui/Input.h"
#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace activity_test {

using namespace scene3d_test;

// The cursor's display count (shown while 0 or more).
inline int32_t cursorCount()
{
    const int32_t count = plat::showCursor(true) - 1;
    plat::showCursor(false);
    return count;
}

class ActivityGestures : public gauges_test::WidgetTest {
protected:
    static constexpr int16_t kWidth = 400;
    static constexpr int16_t kHeight = 300;

    void SetUp() override
    {
        WidgetTest::SetUp();
        m_cursorCountBefore = cursorCount();
        view = make<TovekView>("TovekView", kWidth, kHeight);
        activities = keep(makeObj<TokenProbe>("TextToken"));
        connect(view, "activity", activities, "data");
        // Wireframe: the turning activities capture no panorama.
        inject(view, "setRMd", makeObj<TextTk>(Str("Wireframe")));
    }
    void TearDown() override
    {
        if (view && view->dragState() != 0)
            plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, plat::cursorPosition());
        pump();
        view = nullptr;
        WidgetTest::TearDown();
        EXPECT_EQ(cursorCount(), m_cursorCountBefore) << "the cursor is shown as before";
    }

    // SCENE: balls of radius 1 at (0, 0, 0) and (0, 3, 0); the observer at (10, 0, 0) looks
    // along -x with +y to the right and +z up, so the balls stand at pixels (200, 150) and
    // (260, 150), 20 pixels a unit.
    void showScene()
    {
        e3d::Universe* universe = newUniverse();
        scene = universe->newObject("SCENE", false);
        e3d::objet* ball = e3d::createNamedObject(universe, "BALL", e3d::scenes::sphereShape(*universe));
        left = scene->createPlacedSO({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 1, ball);
        right = scene->createPlacedSO({0, 3, 0}, {0, 0, 0}, {1, 1, 1}, 1, ball);
        inject(view, "model", universeToken(universe));
        inject(view, "setScene", makeObj<TextTk>(Str("SCENE")));
        state().setObserverPosition({10, 0, 0});
        state().setObserverAttitude({0, 0, 0});
        state().setFocalDistance(250);
        view->setPerspective(true);
    }
    // The offset of a pixel for the length activities: 0.0004 x the diagonal of SCENE's box.
    float lengthStep()
    {
        scene->computeBounds();
        const e3d::BoundingBox& box = scene->bounds;
        const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
        return float(std::sqrt(dx * dx + dy * dy + dz * dz) * 0.0004);
    }
    void choose(const char* name) { inject(view, "setActivity", makeObj<TextTk>(Str(name))); }
    e3d::ViewState& state() { return view->getViewState(); }
    TovekActivity* current() { return view->curActivity.get(); }
    std::string lastActivityName()
    {
        auto* text = dynamic_cast<TextToken*>(activities->last());
        return text ? text->getText().c_str() : "";
    }

    plat::Point screenOf(int16_t x, int16_t y)
    {
        plat::Point point{x, y};
        plat::clientToScreen(view->getPane(), point);
        return point;
    }
    plat::Point windowCentre()
    {
        const PosDims rect = view->getWindowRect();
        return {rect.x + rect.cx / 2, rect.y + rect.cy / 2};
    }
    void press(int16_t x, int16_t y)
    {
        plat::injectMouseMove(screenOf(x, y));
        plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, screenOf(x, y));
        pump();
    }
    // The mouse moves to a point of the pane / by an amount from where the cursor is.
    void moveTo(int16_t x, int16_t y)
    {
        plat::injectMouseMove(screenOf(x, y));
        pump();
    }
    void moveBy(int32_t dx, int32_t dy)
    {
        const plat::Point at = plat::cursorPosition();
        plat::injectMouseMove({at.x + dx, at.y + dy});
        pump();
    }
    void release()
    {
        plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, plat::cursorPosition());
        pump();
        plat::TestClock::advance(1000);   // the next press is no double click
    }
    // A press at the point, a move of 6 pixels to the right that starts the drag (which holds
    // the cursor at the window centre), then the motion (dx, dy) since the drag began.
    void dragFrom(int16_t x, int16_t y, int32_t dx, int32_t dy)
    {
        press(x, y);
        moveTo(int16_t(x + 6), y);
        moveBy(dx, dy);
    }
    void key(uint8_t virtualKey, plat::Press how)
    {
        plat::injectKey(virtualKey, how);
        pump();
    }

    Ref<TovekView> view;
    Ref<TokenProbe> activities;
    e3d::objet* scene = nullptr;
    e3d::SO* left = nullptr;
    e3d::SO* right = nullptr;

private:
    int32_t m_cursorCountBefore = 0;
};

// Offsets of a drag per pixel.
inline constexpr float kAngleStep = 0.0075f;
inline constexpr float kRatioStep = 0.005f;

} // namespace activity_test
