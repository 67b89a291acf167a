// The mouse activities of the 3D view, by scripted gestures on a headless view: the classes by
// name in their order, the click and drag thresholds, the cursor held at the window centre during
// a drag, observer and view-parameter drags computed from the snapshot plus the offset with their
// clamps, the clicks that pick the shown object, the measuring line and the zooming rectangle.
#include "ActivityTestSupport.h"

#include "components/scene3d/activities/ObserverActivities.h"

#include "core/Exceptions.h"
#include "core/Type.h"

namespace {

using namespace activity_test;

const float kPi2 = 6.2831853f;

TEST_F(ActivityGestures, EveryClassByNameInItsOrder)
{
    struct Row {
        const char* name;
        int kind;   // -1: no drag mechanics of their own
        bool turnsInPlace;
        bool usesSelectedPart;
    } rows[] = {
        {"ObsMove", 0, false, false},     {"ObsFrontMove", 0, false, false}, {"ObsOrbit", 1, false, false},
        {"ObsTurn", 1, true, false},      {"ObsHTurn", 1, true, false},      {"ObsVTurn", 1, true, false},
        {"ObsTilt", 1, true, false},      {"FocalDist", 2, false, false},    {"ClipPlane", 2, false, false},
        {"DetailLevel", 2, false, false}, {"OrthoScale", 2, false, false},   {"OrthoMeasure", -1, false, false},
        {"OrthoZoom", -1, false, false},  {"ObjTurn", 1, false, false},      {"ObjSpin", 1, false, false},
        {"SOAimAt", 1, false, true},      {"SOMove", 3, false, true},        {"SOMove1Axis", 3, false, true},
        {"SOTurn", 1, false, true},       {"SOSpin", 1, false, true},        {"SOTurn2Axes", 1, false, true},
        {"SOSize", 2, false, true},       {"SODrag", 1, false, true},
    };
    EXPECT_EQ(lastActivityName(), "ObsMove") << "a new view's activity";
    const std::vector<Type*>& types = activityTypes();
    ASSERT_EQ(types.size(), std::size(rows));
    for (size_t i = 0; i < types.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_STREQ(types[i]->name(), row.name);
        EXPECT_EQ(findType(row.name), types[i]) << row.name;
        choose(row.name);
        EXPECT_EQ(lastActivityName(), row.name);
        TovekActivity* made = current();
        ASSERT_TRUE(made) << row.name;
        EXPECT_STREQ(made->getType()->name(), row.name);
        EXPECT_EQ(made->turnsInPlace(), row.turnsInPlace) << row.name;
        EXPECT_EQ(made->usesSelectedPart(), row.usesSelectedPart) << row.name;
        auto* action = dynamic_cast<TovekActionActivity*>(made);
        EXPECT_EQ(action ? int(action->kind()) : -1, row.kind) << row.name;
    }
    const size_t emitted = activities->count();
    TovekActivity* kept = current();
    for (const char* other : {"NoSuchActivity", "TextTk", ""}) {
        choose(other);
        EXPECT_EQ(current(), kept) << other;
        EXPECT_EQ(activities->count(), emitted) << other;
    }
}

TEST_F(ActivityGestures, AnEmptyViewReferenceIsAnError)
{
    Ref<Obj> made = createObjOfType("ObsMove");
    auto* activity = dynamic_cast<TovekActivity*>(made.get());
    ASSERT_TRUE(activity);
    const int16_t point[2] = {1, 1};
    EXPECT_THROW(activity->beginDrag(Ref<ITovekView>(), point), ConcreteUndefinedExcep);
}

// With no object shown no drag starts, so a release near enough to the press is a click
// (ObsTilt's click levels the tilt).
TEST_F(ActivityGestures, ClickWithinTwentyPixelsWhenNoDragStarts)
{
    choose("ObsTilt");
    struct Case {
        int16_t moveTo;   // pixels right of the press, then released there
        bool clicks;
    } cases[] = {{0, true}, {3, true}, {10, true}, {20, true}, {21, false}, {40, false}};
    for (const Case& c : cases) {
        state().setObserverAttitudeAxis(2, 1.0f);
        press(100, 100);
        moveTo(int16_t(100 + c.moveTo), 100);
        EXPECT_EQ(view->dragState(), 1) << c.moveTo;
        release();
        EXPECT_EQ(state().observerAttitude.z, c.clicks ? 0.0f : 1.0f) << c.moveTo;
        EXPECT_GE(cursorCount(), 0) << "never hidden";
    }
}

TEST_F(ActivityGestures, TheCursorIsHeldAtTheCentreAndTheOffsetIsTheWholeMotion)
{
    showScene();
    choose("ObsMove");
    const e3d::Vect4 start = state().observerPosition;
    press(200, 150);
    moveTo(204, 150);
    EXPECT_EQ(view->dragState(), 1) << "4 pixels start no drag";
    EXPECT_GE(cursorCount(), 0);
    moveTo(200, 155);
    ASSERT_EQ(view->dragState(), 2) << "5 pixels do";
    EXPECT_LT(cursorCount(), 0) << "hidden";
    EXPECT_EQ(plat::cursorPosition(), windowCentre());
    EXPECT_EQ(state().observerPosition.x, start.x) << "no offset yet";

    const float k = lengthStep();
    moveBy(0, -25);   // up: forward, along -x
    EXPECT_NEAR(state().observerPosition.x, start.x - 25 * k, 1e-5f);
    EXPECT_EQ(plat::cursorPosition(), windowCentre());
    moveBy(30, 0);   // sideways: nothing
    EXPECT_NEAR(state().observerPosition.x, start.x - 25 * k, 1e-5f);
    moveBy(-30, 15);
    moveBy(0, 10);
    EXPECT_EQ(state().observerPosition.x, start.x) << "back to the snapshot's value";
    EXPECT_EQ(state().observerPosition.y, start.y);
    release();
    EXPECT_EQ(view->dragState(), 0);
    EXPECT_EQ(plat::cursorPosition(), screenOf(200, 155)) << "back where the drag began";
    EXPECT_GE(cursorCount(), 0) << "shown again";
}

TEST_F(ActivityGestures, AnActivityChosenDuringADragShowsTheCursorWhereItIs)
{
    showScene();
    choose("ObsMove");
    dragFrom(200, 150, 0, -20);
    ASSERT_LT(cursorCount(), 0);
    choose("FocalDist");
    const float focal = state().focalDistance;
    moveBy(0, -30);
    EXPECT_EQ(state().focalDistance, focal) << "no drag of its own";
    const plat::Point where = plat::cursorPosition();
    release();
    EXPECT_GE(cursorCount(), 0) << "shown again";
    EXPECT_EQ(plat::cursorPosition(), where) << "left where it is, not moved to the screen's corner";
}

// A box opened during a drag takes the mouse: the drag ends then (the cursor shown and put back),
// and moves with no button held afterwards drag nothing; a press that had not dragged yet is no
// click.
TEST_F(ActivityGestures, AWindowTakingTheMouseEndsTheDrag)
{
    showScene();
    choose("ObsMove");
    const e3d::Vect4 start = state().observerPosition;
    plat::WindowHandle box = plat::testing::makeWindow(nullptr, plat::ws::popup | plat::ws::visible, {600, 600, 700, 650});
    dragFrom(200, 150, 0, -20);
    ASSERT_EQ(view->dragState(), 2);
    const float moved = state().observerPosition.x;
    EXPECT_NE(moved, start.x);
    plat::setCapture(box);
    EXPECT_EQ(view->dragState(), 0);
    EXPECT_GE(cursorCount(), 0) << "shown again";
    EXPECT_EQ(plat::cursorPosition(), screenOf(206, 150)) << "back where the drag began";
    plat::releaseCapture();
    moveTo(200, 100);
    moveTo(200, 60);
    EXPECT_EQ(view->dragState(), 0);
    EXPECT_EQ(state().observerPosition.x, moved) << "moved by moves with no button held";

    // A press that loses the mouse before it dragged is no click, though released where it was
    // (ObsTilt's click would level the tilt).
    choose("ObsTilt");
    state().setObserverAttitudeAxis(2, 1.0f);
    press(200, 150);
    ASSERT_EQ(view->dragState(), 1);
    plat::setCapture(box);
    plat::releaseCapture();
    release();
    EXPECT_EQ(state().observerAttitude.z, 1.0f) << "clicked";
    plat::destroyWindow(box);
}

TEST_F(ActivityGestures, RatioDragsFromTheSnapshotInTheirDirection)
{
    showScene();
    struct Row {
        const char* name;
        float e3d::ViewState::*field;
        bool horizontal;
    } rows[] = {
        {"FocalDist", &e3d::ViewState::focalDistance, false},
        {"ClipPlane", &e3d::ViewState::clipDistance, false},
        {"DetailLevel", &e3d::ViewState::detailLevel, true},
        {"OrthoScale", &e3d::ViewState::scale, false},
    };
    for (const Row& row : rows) {
        choose(row.name);
        const float start = state().*row.field;
        dragFrom(100, 100, 40, 0);
        const float right = state().*row.field;
        moveBy(-40, -60);
        const float up = state().*row.field;
        release();
        EXPECT_NEAR(right, row.horizontal ? start * std::exp(40 * kRatioStep) : start, start * 1e-5f) << row.name;
        EXPECT_NEAR(up, row.horizontal ? start : start * std::exp(60 * kRatioStep), start * 1e-5f) << row.name;
    }
}

TEST_F(ActivityGestures, FocalDistanceStaysWithinItsClamp)
{
    showScene();
    choose("FocalDist");
    dragFrom(100, 100, 0, -400);   // 250 x e^2
    EXPECT_EQ(state().focalDistance, 500.0f);
    moveBy(0, 100);   // 250 x e^1.5 is still above 500
    EXPECT_EQ(state().focalDistance, 500.0f);
    moveBy(0, 400);   // 250 x e^-0.5
    EXPECT_NEAR(state().focalDistance, 250 * std::exp(-0.5f), 1e-3f);
    moveBy(0, 1000);
    EXPECT_EQ(state().focalDistance, 125.0f);
    release();
}

TEST_F(ActivityGestures, AngleDragsSubtractFromTheObserverAndAddToTheObject)
{
    showScene();
    struct Row {
        const char* name;
        float azimuth, elevation, tilt, object0, object1;
    } rows[] = {
        // from observer (0.3, 0.2, 0.1) and object (0.3, 0.2, 0.1), offset (0.15, 0.075)
        {"ObsTurn", 0.15f, 0.125f, 0.1f, 0.3f, 0.2f},
        {"ObsHTurn", 0.15f, 0.2f, 0.1f, 0.3f, 0.2f},
        {"ObsVTurn", 0.3f, 0.125f, 0.1f, 0.3f, 0.2f},
        {"ObsTilt", 0.3f, 0.2f, kPi2 - 0.05f, 0.3f, 0.2f},
        {"ObjTurn", 0.3f, 0.2f, 0.1f, 0.45f, 0.275f},
    };
    for (const Row& row : rows) {
        choose(row.name);
        state().setObserverAttitude({0.3f, 0.2f, 0.1f});
        state().setObjectAttitude({0.3f, 0.2f, 0.1f});
        dragFrom(100, 100, 20, -10);
        const e3d::Vect4 observer = state().observerAttitude, object = state().objectAttitude;
        EXPECT_NEAR(observer.x, row.azimuth, 1e-5f) << row.name;
        EXPECT_NEAR(observer.y, row.elevation, 1e-5f) << row.name;
        EXPECT_NEAR(observer.z, row.tilt, 1e-5f) << row.name;
        EXPECT_NEAR(object.x, row.object0, 1e-5f) << row.name;
        EXPECT_NEAR(object.y, row.object1, 1e-5f) << row.name;
        moveBy(-20, 10);
        EXPECT_NEAR(state().observerAttitude.x, 0.3f, 1e-6f) << row.name;
        EXPECT_NEAR(state().objectAttitude.y, 0.2f, 1e-6f) << row.name;
        release();
    }
}

TEST_F(ActivityGestures, ObjSpinTurnsAboutTheActiveAxis)
{
    showScene();
    choose("ObjSpin");
    view->setActAxis(2);
    dragFrom(100, 100, 20, 30);   // vertical motion does not count
    e3d::Matrix3 expected;
    e3d::InitRotMat(20 * kAngleStep, 2, &expected);
    EXPECT_TRUE(state().objectRotation().nearlyEquals(expected, 1e-5f));
    release();
}

// The point of the shown object under a pane pixel, in the observer frame.
Vect3 picked(TovekView& view, int16_t x, int16_t y, e3d::SO** part = nullptr)
{
    const int16_t pixel[2] = {x, y};
    float centred[2];
    view.toViewCoords(pixel, centred);
    e3d::SO* hit = nullptr;
    Vect3 point, normal;
    EXPECT_EQ(view.pick(centred, false, &hit, &point, &normal), 1);
    if (part)
        *part = hit;
    return point;
}

TEST_F(ActivityGestures, ClicksMoveAndAimTheObserverAtThePickedPoint)
{
    showScene();
    const Vect3 onLeft = picked(*view, 200, 150);
    EXPECT_NEAR(onLeft.z, 9.0f, 0.05f) << "the left ball's front, 9 units ahead";
    struct Case {
        const char* name;
        int16_t x, y;
        float observerX;   // after the click
    } cases[] = {
        {"ObsMove", 200, 150, 10 - 0.5f * onLeft.z},   // half-way
        {"ObsFrontMove", 200, 150, 10 - onLeft.z},     // onto the point
        {"ObsMove", 20, 20, 10},                       // a miss
        {"ObsFrontMove", 20, 20, 10},
    };
    for (const Case& c : cases) {
        state().setObserverPosition({10, 0, 0});
        choose(c.name);
        press(c.x, c.y);
        release();
        EXPECT_NEAR(state().observerPosition.x, c.observerX, 1e-4f) << c.name << " at " << c.x;
    }

    state().setObserverPosition({10, 0, 0});
    choose("ClipPlane");
    const float clip = state().clipDistance;
    press(20, 20);
    release();
    EXPECT_EQ(state().clipDistance, clip) << "a miss";
    press(200, 150);
    release();
    EXPECT_EQ(state().clipDistance, onLeft.z * 1.0001f) << "just behind the picked surface";

    choose("ObsTurn");
    state().setObserverAttitudeAxis(2, 0.1f);
    press(260, 150);
    release();
    EXPECT_EQ(state().observerAttitude.z, 0.0f) << "level";
    e3d::SO* hit = nullptr;
    picked(*view, 200, 150, &hit);
    EXPECT_EQ(hit, right) << "the right ball now in the middle";

    struct Keep {
        const char* name;
        bool keepsElevation, keepsAzimuth;
    } keeps[] = {{"ObsHTurn", true, false}, {"ObsVTurn", false, true}};
    for (const Keep& k : keeps) {
        choose(k.name);
        state().setObserverAttitude({0, 0, 0});
        press(262, 140);   // the right ball above its middle
        release();
        EXPECT_EQ(state().observerAttitude.y == 0.0f, k.keepsElevation) << k.name;
        EXPECT_EQ(state().observerAttitude.x == 0.0f, k.keepsAzimuth) << k.name;
    }
}

TEST_F(ActivityGestures, OrthographicClicks)
{
    showScene();
    view->setPerspective(false);
    choose("ObsMove");
    press(300, 150);
    release();
    EXPECT_EQ(state().observerPosition.y, 0.0f) << "ObsMove does nothing";
    choose("ObsFrontMove");
    state().setScale(2);
    press(300, 150);   // 100 pixels right of the middle, 1 above: 50 and 0.5 units at scale 2
    release();
    EXPECT_NEAR(state().observerPosition.x, 10.0f, 1e-5f);
    EXPECT_NEAR(state().observerPosition.y, 50.0f, 1e-5f);
    EXPECT_NEAR(state().observerPosition.z, 0.5f, 1e-5f);
}

TEST_F(ActivityGestures, OrbitAroundThePickedPoint)
{
    showScene();
    choose("ObsOrbit");
    const Vect3 onRight = picked(*view, 260, 150);
    press(260, 150);
    release();
    auto* orbit = dynamic_cast<ObsOrbit*>(current());
    ASSERT_TRUE(orbit);
    // The observer frame's point in the world: x forward is -x, y right is +y, z up.
    EXPECT_NEAR(orbit->orbitCentre.x, 10 - onRight.z, 1e-4f);
    EXPECT_NEAR(orbit->orbitCentre.y, onRight.x, 1e-4f);
    EXPECT_NEAR(orbit->orbitCentre.z, onRight.y, 1e-4f);
    const e3d::Vect4 centre = orbit->orbitCentre;
    const auto distance = [&] {
        const e3d::Vect4 p = state().observerPosition;
        return std::sqrt((p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y) +
                         (p.z - centre.z) * (p.z - centre.z));
    };
    const float d = distance();
    state().setObjectAttitude({0.5f, 0, 0});
    dragFrom(100, 100, 40, -20);
    EXPECT_EQ(state().objectAttitude.x, 0.0f) << "the object attitude reset";
    EXPECT_NEAR(distance(), d, 1e-3f);
    EXPECT_NEAR(state().observerAttitude.x, 40 * kAngleStep, 1e-4f);
    EXPECT_NEAR(state().observerAttitude.y, 20 * kAngleStep, 1e-4f);
    const e3d::Vect4 seen = e3d::worldToObserverTransform(state()).apply(centre);
    EXPECT_NEAR(seen.x, 0, 1e-3f) << "the centre straight ahead";
    EXPECT_NEAR(seen.y, 0, 1e-3f);
    release();

    press(20, 20);   // a miss: the world origin
    release();
    EXPECT_EQ(orbit->orbitCentre.x, 0.0f);
    EXPECT_EQ(orbit->orbitCentre.y, 0.0f);
}

TEST_F(ActivityGestures, MeasuredLengthInCentimetres)
{
    showScene();
    view->setPerspective(false);
    state().setScale(2);
    choose("OrthoMeasure");
    const plat::Pixel before = screenPixel(view->getPane(), {150, 100});
    press(100, 100);
    moveTo(200, 100);   // 100 pixels at 2 pixels a millimetre
    EXPECT_STREQ(view->statusText().c_str(), "5.00 cm");
    EXPECT_NE(screenPixel(view->getPane(), {150, 100}), before) << "the line drawn";
    EXPECT_GE(cursorCount(), 0) << "the cursor stays visible";
    moveTo(100, 130);
    EXPECT_STREQ(view->statusText().c_str(), "1.50 cm");
    EXPECT_EQ(screenPixel(view->getPane(), {150, 100}), before) << "the first line erased";
    release();
    EXPECT_STREQ(view->statusText().c_str(), "");
    EXPECT_EQ(screenPixel(view->getPane(), {100, 115}), screenPixel(view->getPane(), {101, 115}))
        << "the last line erased";
    EXPECT_EQ(state().scale, 2.0f);
}

TEST_F(ActivityGestures, ZoomIntoARectangleOfTenPixelsOrMore)
{
    showScene();
    view->setPerspective(false);
    choose("OrthoZoom");
    struct Case {
        int16_t toX, toY;
        float scale;
        Vect3 position;
    } cases[] = {
        {109, 109, 30, {10, -95, 46}},     // 10 x 10: 300 / 10; its centre (105, 105) to the middle
        {108, 299, 1, {10, 0, 0}},         // 9 x 200: nothing
        {100 + 39, 100 + 9, 10, {10, -80, 46}},   // 40 x 10: the tighter 400 / 40
    };
    for (const Case& c : cases) {
        state().setScale(1);
        state().setObserverPosition({10, 0, 0});
        const plat::Pixel before = screenPixel(view->getPane(), {100, 103});
        press(100, 100);
        moveTo(c.toX, c.toY);
        EXPECT_NE(screenPixel(view->getPane(), {100, 103}), before) << "the frame's left side drawn";
        release();
        EXPECT_EQ(screenPixel(view->getPane(), {100, 103}), before) << "and erased";
        EXPECT_EQ(state().scale, c.scale) << c.toX;
        EXPECT_NEAR(state().observerPosition.y, c.position.y, 1e-4f) << c.toX;
        EXPECT_NEAR(state().observerPosition.z, c.position.z, 1e-4f) << c.toX;
        EXPECT_EQ(state().observerPosition.x, c.position.x);
    }
}

} // namespace
