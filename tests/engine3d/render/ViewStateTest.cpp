// The view state: every setter's clamp (and NaN left out), the defaults and reset, the default
// observer's transforms, both attitude matrices and their inverses, the shown object and the
// selection, the rendering-mode names, and the equality that decides whether the 3D view renders
// again.
#include "engine3d/render/ViewState.h"

#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace vn::e3d {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void expectNear(const Vect4& a, const Vect4& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(ViewState, EverySetterClampsIntoItsRangeAndIgnoresNaN)
{
    struct Row {
        const char* name;
        std::function<void(ViewState&, float)> set;
        std::function<float(const ViewState&)> get;
        float minimum, maximum;
    };
    auto vectorSetter = [](void (ViewState::*setter)(const Vect3&), int axis) {
        return [=](ViewState& view, float value) {
            Vect3 v{1, 2, 3};
            (&v.x)[axis] = value;
            (view.*setter)(v);
        };
    };
    auto axisSetter = [](void (ViewState::*setter)(uint8_t, float), uint8_t axis) {
        return [=](ViewState& view, float value) { (view.*setter)(axis, value); };
    };
    const Row rows[] = {
        {"position x", vectorSetter(&ViewState::setObserverPosition, 0), [](auto& v) { return v.observerPosition.x; }, -1e13f, 1e13f},
        {"position z", vectorSetter(&ViewState::setObserverPosition, 2), [](auto& v) { return v.observerPosition.z; }, -1e13f, 1e13f},
        {"observer attitude y", vectorSetter(&ViewState::setObserverAttitude, 1), [](auto& v) { return v.observerAttitude.y; }, -1e6f, 1e6f},
        {"observer axis 2", axisSetter(&ViewState::setObserverAttitudeAxis, 2), [](auto& v) { return v.observerAttitude.z; }, -1e6f, 1e6f},
        {"object attitude x", vectorSetter(&ViewState::setObjectAttitude, 0), [](auto& v) { return v.objectAttitude.x; }, -1e6f, 1e6f},
        {"object axis 1", axisSetter(&ViewState::setObjectAttitudeAxis, 1), [](auto& v) { return v.objectAttitude.y; }, -1e6f, 1e6f},
        {"focal distance", [](auto& v, float f) { v.setFocalDistance(f); }, [](auto& v) { return v.focalDistance; }, 125, 500},
        {"scale", [](auto& v, float f) { v.setScale(f); }, [](auto& v) { return v.scale; }, 1e-8f, 1e8f},
        {"detail level", [](auto& v, float f) { v.setDetailLevel(f); }, [](auto& v) { return v.detailLevel; }, 1e-6f, 1e6f},
        {"clip distance", [](auto& v, float f) { v.setClipDistance(f); }, [](auto& v) { return v.clipDistance; }, 1e-6f, 1e13f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ViewState view;
        row.set(view, -1e30f);
        EXPECT_EQ(row.get(view), row.minimum);
        row.set(view, 1e30f);
        EXPECT_EQ(row.get(view), row.maximum);
        const float inside = (row.minimum + row.maximum) / 2 == 0 ? 0.5f * row.maximum : row.minimum * 1.5f;
        row.set(view, inside);
        EXPECT_EQ(row.get(view), inside);
        row.set(view, kNaN);
        EXPECT_EQ(row.get(view), inside) << "NaN leaves the old value";
    }
}

TEST(ViewState, EdgeCasesOfTheSetters)
{
    ViewState view;
    view.setFocalDistance(1000);
    EXPECT_EQ(view.focalDistance, 500);
    view.setFocalDistance(10);
    EXPECT_EQ(view.focalDistance, 125);
    view.setScale(0);
    EXPECT_EQ(view.scale, 1e-8f);
    view.setClipDistance(0);
    EXPECT_EQ(view.clipDistance, 1e-6f);
    view.setObserverPosition({1e20f, 0, -1e20f});
    expectNear(view.observerPosition, {1e13f, 0, -1e13f, 0}, 0);
    // One axis replaced, the others re-clamped and kept; an index beyond 2 changes nothing.
    view.setObserverAttitude({0.5f, 0.25f, 0.125f});
    view.setObserverAttitudeAxis(1, 3e6f);
    expectNear(view.observerAttitude, {0.5f, 1e6f, 0.125f, 0}, 0);
    view.setObserverAttitudeAxis(3, 7);
    expectNear(view.observerAttitude, {0.5f, 1e6f, 0.125f, 0}, 0);
    EXPECT_EQ(view.observerAttitude.w, 0);
}

TEST(ViewState, DefaultsAndResetKeepTheSelectionAndTheShownObject)
{
    ViewState fresh;
    EXPECT_EQ(fresh.focalDistance, 250);
    expectNear(fresh.observerPosition, {200, 0, 0, 0}, 0);
    EXPECT_EQ(fresh.renderingMode, kSolidMode);
    EXPECT_EQ(fresh.perspective, 1);
    EXPECT_EQ(fresh.auxFactor1, 10);

    Universe universe;
    objet* object = universe.newObject("BOX", false);
    objet* shown = universe.newObject("TOP", false);
    shown->createSO(object);
    ViewState view;
    view.setShownObject(shown);
    view.setObserverPosition({1, 2, 3});
    view.setFocalDistance(400);
    view.setPerspective(false);
    view.renderingMode = kWireframeMode;
    view.auxWord = 7;
    view.auxValue4 = 9;
    view.auxValue1 = 5;
    view.auxMode = 2;
    view.auxPoint = {1, 1, 1};
    view.reset();
    ViewState expected;
    expected.setShownObject(shown);
    expected.auxWord = 7;
    expected.auxValue4 = 9;
    expected.clipDistance = std::max(shown->boundingRadius() * 2e-6f, 1e-6f);
    EXPECT_TRUE(view == expected);
    EXPECT_EQ(view.currentSO(), shown->firstPart());
    EXPECT_EQ(view.auxValue4, 9);
    EXPECT_EQ(view.projectionChanged, 0);
}

TEST(ViewState, TheDefaultObserverLooksAtTheOriginAlongMinusX)
{
    ViewState view;
    Transform3 toObserver = worldToObserverTransform(view);
    expectNear(toObserver.apply({0, 0, 0, 0}), {0, 0, 200, 0});
    expectNear(toObserver.apply({0, 1, 0, 0}), {1, 0, 200, 0});
    expectNear(toObserver.apply({0, 0, 1, 0}), {0, 1, 200, 0});
    // With a null object attitude the object's frame is the world's.
    Transform3 toView = view.objectToViewTransform();
    expectNear(toView.apply({0, 1, 0, 0}), {1, 0, 200, 0});
    EXPECT_EQ(view.projectionFactor({640, 480}), 320);
    ProjectionParams projection = view.projection({480, 640});
    EXPECT_EQ(projection.factor, 320);
    EXPECT_EQ(projection.negFactor, -320);
    EXPECT_EQ(projection.orthographic, 0);
}

TEST(ViewState, ObserverAttitudeMatrixRowsAreRightUpAndForward)
{
    const float a = 0.7f, e = -0.3f, r = 0.4f;
    Matrix3 m = observerAttitudeMatrix({a, e, r});
    const float cA = std::cos(a), sA = std::sin(a), cE = std::cos(e), sE = std::sin(e), cR = std::cos(r),
                sR = std::sin(r);
    const float expected[3][3] = {{-cA * sE * sR - sA * cR, cA * cR - sA * sE * sR, sR * cE},
                                  {sA * sR - cA * sE * cR, -cA * sR - sA * sE * cR, cR * cE},
                                  {-cA * cE, -sA * cE, -sE}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.at(i, j), expected[i][j], 1e-6);
    // A rotation: orthonormal rows; the observer frame is left-handed, so right x up = -forward.
    const Vect3 right{m.at(0, 0), m.at(0, 1), m.at(0, 2)}, up{m.at(1, 0), m.at(1, 1), m.at(1, 2)};
    EXPECT_NEAR(right.y * up.z - right.z * up.y, -m.at(2, 0), 1e-5);
    EXPECT_NEAR(right.z * up.x - right.x * up.z, -m.at(2, 1), 1e-5);
    EXPECT_NEAR(right.x * up.y - right.y * up.x, -m.at(2, 2), 1e-5);
    // The observer rotation is the transpose.
    ViewState view;
    view.setObserverAttitude({a, e, r});
    Matrix3 back = view.observerRotation();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(back.at(i, j), m.at(j, i));
    // A positive roll turns the right axis towards the up axis.
    Matrix3 unrolled = observerAttitudeMatrix({0, 0, 0});
    Matrix3 rolled = observerAttitudeMatrix({0, 0, 0.1f});
    EXPECT_GT(rolled.at(0, 2), unrolled.at(0, 2));
}

TEST(ViewState, ObjectAttitudesComeBackFromTheirMatrices)
{
    const float values0[] = {-1.5f, -0.4f, 0, 1.2f, 3.0f, 4.6f};
    const float values1[] = {-1.5f, -0.7f, 0, 0.3f, 1.5f};
    for (float b0 : values0)
        for (float b1 : values1)
            for (float b2 : values0) {
                Vect3 attitude{b0, b1, b2};
                Vect3 back = objectAttitudeFromMatrix(objectAttitudeMatrix(attitude));
                EXPECT_NEAR(back.x, b0, 2e-3) << b0 << " " << b1 << " " << b2;
                EXPECT_NEAR(back.y, b1, 2e-3);
                EXPECT_NEAR(back.z, b2, 2e-3);
            }
    // At b1 = pi/2 (cos 0) the rule takes b2 = 0 and b0 from the second column.
    Matrix3 m;
    m.at(2, 0) = 1;
    m.at(1, 1) = 1;
    Vect3 gimbal = objectAttitudeFromMatrix(m);
    EXPECT_NEAR(gimbal.y, kPi / 2, 1e-6);
    EXPECT_EQ(gimbal.z, 0);
}

TEST(ViewState, AttitudeFromDirectionGivesThatForwardAxis)
{
    const Vect3 directions[] = {{-1, 0, 0}, {0, 1, 0}, {0.6f, 0, 0.8f}, {-0.48f, 0.64f, -0.6f}, {0, 0, -1}};
    for (const Vect3& d : directions) {
        Vect3 attitude = attitudeFromDirection(d);
        EXPECT_EQ(attitude.z, 0);
        Matrix3 m = observerAttitudeMatrix(attitude);
        EXPECT_NEAR(m.at(2, 0), d.x, 1e-5);
        EXPECT_NEAR(m.at(2, 1), d.y, 1e-5);
        EXPECT_NEAR(m.at(2, 2), d.z, 1e-5);
    }
    EXPECT_EQ(attitudeFromDirection({0, 0, 1}).x, 0);   // straight down: no azimuth
}

TEST(ViewState, TurningTowardsTheForwardPointKeepsTheDirectionAndDropsTheRoll)
{
    const Vect3 attitudes[] = {{0.3f, 0.2f, 0.5f}, {2.5f, -1.2f, -0.3f}, {-1.0f, 0.9f, 0}};
    for (const Vect3& attitude : attitudes) {
        ViewState view;
        view.setObserverAttitude(attitude);
        view.turnObserverTowards({0, 0, 1}, false, false);
        EXPECT_NEAR(view.observerAttitude.x, attitude.x, 1e-4);
        EXPECT_NEAR(view.observerAttitude.y, attitude.y, 1e-4);
        EXPECT_EQ(view.observerAttitude.z, 0);
    }
    // Looking at the point to the right (world +y): the observer now looks along +y, so the
    // attitude (the direction back to the observer) is -y; the kept elevation stays.
    ViewState view;
    view.setObserverAttitude({0, 0.3f, 0});
    view.turnObserverTowards({1, 0, 0}, true, false);
    EXPECT_EQ(view.observerAttitude.y, 0.3f);
    EXPECT_NEAR(view.observerAttitude.x, -kPi / 2, 1e-4);
    view.turnObserverTowards({0, 1, 0}, false, true);
    EXPECT_NEAR(view.observerAttitude.x, -kPi / 2, 1e-6);
}

TEST(ViewState, MakeViewTransformMatchesTheViewState)
{
    ViewState view;
    view.setObserverPosition({30, -40, 15});
    view.setObserverAttitude({0.4f, 0.2f, -0.1f});
    view.setObjectAttitude({1.0f, 0.3f, 2.0f});
    Transform3 a = view.objectToViewTransform();
    Transform3 b = makeViewTransform({30, -40, 15}, {0.4f, 0.2f, -0.1f}, {1.0f, 0.3f, 2.0f});
    const Vect4 p{3, -7, 11, 0};
    expectNear(a.apply(p), b.apply(p), 0);
    // R (M p) - R position.
    Matrix3 r = view.observerRotationMatrix();
    Vect4 world = view.objectRotation().apply(p);
    Vect4 expected = r.apply({world.x - 30, world.y + 40, world.z - 15, 0});
    expectNear(a.apply(p), expected, 1e-3f);
}

TEST(ViewState, RenderingModeNamesBothWays)
{
    EXPECT_EQ(parseRenderingMode(Str("Wireframe")), 0);
    EXPECT_EQ(parseRenderingMode(Str("RealisticSpots")), 3);
    EXPECT_EQ(parseRenderingMode(Str("solid")), 1);
    EXPECT_EQ(parseRenderingMode(Str("realistic")), 1);
    EXPECT_STREQ(renderingModeText(2).c_str(), "Realistic");
    EXPECT_STREQ(renderingModeText(7).c_str(), "UnknownRM");
    EXPECT_STREQ(renderingModeText(-1).c_str(), "UnknownRM");
    ViewState view;
    const char* names[] = {"wireframe", "flat", "textured", "realistic", ""};
    for (int mode = 0; mode < 5; ++mode) {
        view.renderingMode = mode;
        EXPECT_STREQ(view.renderingModeName().c_str(), names[mode]);
    }
}

TEST(ViewState, ShowingAnObjectSelectsItsFirstPartAndItsBrowseCursors)
{
    Universe universe;
    objet* leaf = universe.newObject("LEAF", false);
    objet* top = universe.newObject("TOP", false);
    SO* first = top->createSO(leaf);
    top->createSO(leaf);
    top->addHotSpot(nullptr);
    top->addParentHook(nullptr);
    ViewState view;
    view.setShownObject(top);
    EXPECT_EQ(view.shownObject(), top);
    EXPECT_EQ(view.currentSO(), first);
    EXPECT_EQ(view.browseCursor(0), top->hotSpots.first());
    EXPECT_EQ(view.browseCursor(1), nullptr);
    EXPECT_EQ(view.browseCursor(2), top->parentHooks.first());
    EXPECT_EQ(view.browseCursor(3), nullptr);
    // A proxy not loaded yet has no selection to offer.
    top->proxy = 1;
    EXPECT_EQ(view.currentSO(), nullptr);
    top->proxy = 0;
    view.setCurrentSO(nullptr);
    EXPECT_EQ(view.currentSO(), nullptr);
    view.setShownObject(nullptr);
    EXPECT_EQ(view.shownObject(), nullptr);
    EXPECT_EQ(view.currentSO(), nullptr);
    EXPECT_EQ(view.browseCursor(0), nullptr);
}

TEST(ViewState, EqualityDecidesWhetherToRenderAgain)
{
    Universe universe;
    objet* leaf = universe.newObject("LEAF", false);
    objet* top = universe.newObject("TOP", false);
    top->createSO(leaf);
    SO* second = top->createSO(leaf);
    struct Change {
        const char* name;
        std::function<void(ViewState&)> apply;
        bool rendersAgain;
    };
    const Change changes[] = {
        {"position", [](ViewState& v) { v.setObserverPosition({200, 0, 1e-3f}); }, true},
        {"observer attitude", [](ViewState& v) { v.setObserverAttitudeAxis(2, 0.01f); }, true},
        {"focal distance", [](ViewState& v) { v.setFocalDistance(251); }, true},
        {"object attitude", [](ViewState& v) { v.setObjectAttitudeAxis(0, 0.5f); }, true},
        {"stale scale", [](ViewState& v) { v.setScale(0); }, true},
        {"detail", [](ViewState& v) { v.setDetailLevel(11); }, true},
        {"clip", [](ViewState& v) { v.setClipDistance(0.5f); }, true},
        {"selection", [=](ViewState& v) { v.setCurrentSO(second); }, true},
        {"shown object", [=](ViewState& v) { v.setShownObject(leaf); }, true},
        {"perspective", [](ViewState& v) { v.setPerspective(false); }, true},
        {"rendering mode", [](ViewState& v) { v.renderingMode = kRealisticMode; }, true},
        {"auxWord", [](ViewState& v) { v.auxWord = 1; }, true},
        {"auxValue1", [](ViewState& v) { v.auxValue1 = 1; }, true},
        {"auxValue2", [](ViewState& v) { v.auxValue2 = 1; }, true},
        {"auxMode false to true", [](ViewState& v) { v.auxMode = 2; }, true},
        {"auxFlag1", [](ViewState& v) { v.auxFlag1 = 1; }, true},
        {"auxValue3", [](ViewState& v) { v.auxValue3 = 1; }, true},
        {"auxPoint", [](ViewState& v) { v.auxPoint.z = 1; }, true},
        {"auxFactor1", [](ViewState& v) { v.auxFactor1 = 2; }, true},
        {"auxFactor2", [](ViewState& v) { v.auxFactor2 = 2; }, true},
        {"auxFlag2", [](ViewState& v) { v.auxFlag2 = 1; }, false},
        {"auxValue4", [](ViewState& v) { v.auxValue4 = 1; }, false},
        {"projection changed alone", [](ViewState& v) { v.projectionChanged = 1; }, false},
        {"setting the same perspective", [](ViewState& v) { v.setPerspective(true); }, false},
        {"NaN focal distance", [](ViewState& v) { v.setFocalDistance(kNaN); }, false},
        {"the position's w", [](ViewState& v) { v.observerPosition.w = 5; }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ViewState rendered;
        rendered.setShownObject(top);
        ViewState current = rendered;   // a plain copy equals its source
        EXPECT_TRUE(current == rendered);
        change.apply(current);
        EXPECT_EQ(current != rendered, change.rendersAgain);
    }
    // auxMode compares as a truth value.
    ViewState a, b;
    a.auxMode = 2;
    b.auxMode = 1;
    EXPECT_TRUE(a == b);
}

TEST(ViewState, TheClipDistanceFollowsTheShownObject)
{
    Universe universe;
    objet* object = universe.newObject("BIG", false);
    Shape* shape = universe.newShape("S", false);
    shape->addVertex(3e6f, 4e6f, 0);
    shape->addVertex(-3e6f, -4e6f, 0);
    object->setShape(shape);
    ViewState view;
    view.updateClipFromObject();
    EXPECT_EQ(view.clipDistance, 0.001f);
    view.setShownObject(object);
    view.updateClipFromObject();
    EXPECT_NEAR(view.clipDistance, 10.0f, 1e-4);
    float range[2];
    view.depthRange(nullptr, range);
    EXPECT_EQ(range[0], view.clipDistance);
    EXPECT_EQ(range[1], 1e20f);
}

} // namespace
} // namespace vn::e3d
