// The viewpoint commands on a 400 x 300 view of a ball: where the fit puts the observer, the
// orthographic scale, the projection and focal distance each command sets, and the corner turns.
// The fit makes the object's picture span the pane's smaller side k over a margin m (1.1 in
// perspective, 1.4 parallel), centred: for a ball (radius R, diameter D, centre c) the observer
// looks at c turned with the object, sqrt((m P D / k)^2 + R^2) back in perspective (P the
// projection factor), D back with the scale k / (m D) in parallel, up to the 1 % by which the
// ball's faces fall short of its sphere.
#include "TovekCommandsSupport.h"

#include <cmath>

namespace {

using namespace scene3d_test;

constexpr float kHalfPi = 1.57079637f;
constexpr float kDegree = 0.0174532924f;

class TovekViewpoints : public CommandedView {
protected:
    void SetUp() override
    {
        CommandedView::SetUp();
        makeView(400, 300);
        show(ballUniverse());
        diameter = 2 * shown()->extent().radius;
    }
    void expectPosition(const Vect3& expected, const char* what, float share = 0)
    {
        const float tolerance = std::max(1e-5f * std::max(1.0f, diameter * 10), share);
        EXPECT_NEAR(state().observerPosition.x, expected.x, tolerance) << what;
        EXPECT_NEAR(state().observerPosition.y, expected.y, tolerance) << what;
        EXPECT_NEAR(state().observerPosition.z, expected.z, tolerance) << what;
    }

    // The perspective fit's distance in the 400 x 300 view at focal distance 250.
    float perspectiveDistance() const
    {
        const float across = 1.1f * (250 * 400 * 0.002f) * diameter / 300;
        return std::sqrt(across * across + diameter * diameter / 4);
    }

    float diameter = 0;
};

TEST_F(TovekViewpoints, InitViewPtStandsBackByTheFocalFitKeepingTheMode)
{
    EXPECT_NEAR(diameter, 2, 0.02f) << "the ball's extent";
    // Shown by the model: InitViewPt ran; the viewing axis of attitude 0 is v = (-1, 0, 0).
    const float d = perspectiveDistance();
    EXPECT_GT(d, diameter / 2) << "outside the bounding sphere";
    expectPosition({d, 0, 0}, "after the model", 0.01f * d);
    EXPECT_NEAR(state().clipDistance, 2e-6f * shown()->boundingRadius(), 1e-9);
    state().setObserverPosition({1, 2, 3});
    state().setFocalDistance(400);
    state().setObjectAttitude({1, 1, 1});
    state().setDetailLevel(3);
    state().renderingMode = e3d::kRealisticSpotsMode;
    state().setPerspective(false);
    run("InitViewPt");
    expectPosition({d, 0, 0}, "again", 0.01f * d);
    EXPECT_EQ(state().focalDistance, 250);
    EXPECT_EQ(state().objectAttitude.x, 0);
    EXPECT_EQ(state().detailLevel, 10);
    EXPECT_TRUE(state().perspective);
    EXPECT_EQ(state().renderingMode, e3d::kRealisticSpotsMode) << "the mode before the reset stays";
}

struct PiCase {
    const char* command;
    Vect3 attitude;
    Vect3 axisBack;   // minus the viewing axis: where the observer stands, per unit of D
};

TEST_F(TovekViewpoints, PiViewsAreOrthographicAtTheDiameterWithTheScaleOfTheWindow)
{
    const PiCase cases[] = {
        {"Pi1ViewPt", {0, kHalfPi, 0}, {0, 0, 1}},
        {"Pi2ViewPt", {0, 0, 0}, {1, 0, 0}},
        {"Pi3ViewPt", {kHalfPi, 0, 0}, {0, 1, 0}},
    };
    for (const PiCase& c : cases) {
        state().setObjectAttitude({0.5f, 0.5f, 0.5f});
        state().setPerspective(true);
        run(c.command);
        EXPECT_FALSE(state().perspective) << c.command;
        EXPECT_EQ(state().observerAttitude.x, c.attitude.x) << c.command;
        EXPECT_EQ(state().observerAttitude.y, c.attitude.y) << c.command;
        EXPECT_EQ(state().objectAttitude.x, 0) << c.command;
        EXPECT_EQ(state().objectAttitude.y, 0) << c.command;
        expectPosition({diameter * c.axisBack.x, diameter * c.axisBack.y, diameter * c.axisBack.z}, c.command);
        EXPECT_NEAR(state().scale, 300 / (1.4f * diameter), 0.01f * 300 / (1.4f * diameter)) << c.command;
    }
}

struct CornerCase {
    const char* command;
    float degrees;
    bool top;
};

TEST_F(TovekViewpoints, CornerViewsTurnTheObjectAndFitInPerspective)
{
    const CornerCase cases[] = {
        {"BLTViewPt", 135, true},   {"BRTViewPt", 225, true},   {"FRTViewPt", 315, true},
        {"FLTViewPt", 45, true},    {"BLBViewPt", 135, false},  {"BRBViewPt", 225, false},
        {"FRBViewPt", 315, false},  {"FLBViewPt", 45, false},
    };
    const float d = perspectiveDistance();
    for (const CornerCase& c : cases) {
        run("Pi1ViewPt");
        state().setFocalDistance(400);
        run(c.command);
        EXPECT_TRUE(state().perspective) << c.command;
        EXPECT_EQ(state().focalDistance, 250) << c.command;
        EXPECT_EQ(state().observerAttitude.y, 0) << c.command;
        expectPosition({d, 0, 0}, c.command, 0.01f * d);
        // The object turned by its angle about z, then tipped about the world's y axis by the
        // corner elevation: its top leans towards the observer (at +x) for a top corner.
        const float a = c.degrees * kDegree;
        const float x = (c.top ? -35.264f : 35.264f) * kDegree;
        const e3d::Matrix3 turned = state().objectRotation();
        const Vect3 up{turned.at(0, 2), turned.at(1, 2), turned.at(2, 2)};
        const Vect3 side{turned.at(0, 0), turned.at(1, 0), turned.at(2, 0)};
        EXPECT_NEAR(up.x, -std::sin(x), 1e-5) << c.command;
        EXPECT_NEAR(up.y, 0, 1e-5) << c.command;
        EXPECT_NEAR(up.z, std::cos(x), 1e-5) << c.command;
        EXPECT_NEAR(side.x, std::cos(x) * std::cos(a), 1e-5) << c.command;
        EXPECT_NEAR(side.y, std::sin(a), 1e-5) << c.command;
        EXPECT_NEAR(side.z, std::sin(x) * std::cos(a), 1e-5) << c.command;
    }
}

// An object whose parts lie away from its origin: every command looks at the centre of its
// extent, turned as the command turns the object, from the command's own direction.
TEST_F(TovekViewpoints, TheFitAimsAtTheCentreOfTheExtent)
{
    e3d::Universe* universe = newUniverse();
    e3d::objet* ball = e3d::createNamedObject(universe, "BALL", e3d::scenes::sphereShape(*universe));
    e3d::objet* away = universe->newObject("AWAY", false);
    ASSERT_NE(away->createPlacedSO({100, 200, 300}, {0, 0, 0}, {1, 1, 1}, 5, ball), nullptr);
    show(universe);
    ASSERT_EQ(shown(), away);
    const e3d::BoundingSphere extent = away->extent();
    EXPECT_NEAR(extent.centre.x, 100, 1e-3);
    EXPECT_NEAR(extent.centre.y, 200, 1e-3);
    EXPECT_NEAR(extent.centre.z, 300, 1e-3);
    EXPECT_NEAR(extent.radius, 5, 0.05);
    diameter = 2 * extent.radius;
    const PiCase pis[] = {
        {"Pi1ViewPt", {0, kHalfPi, 0}, {0, 0, 1}},
        {"Pi2ViewPt", {0, 0, 0}, {1, 0, 0}},
        {"Pi3ViewPt", {kHalfPi, 0, 0}, {0, 1, 0}},
    };
    for (const PiCase& c : pis) {
        run(c.command);
        expectPosition({100 + diameter * c.axisBack.x, 200 + diameter * c.axisBack.y, 300 + diameter * c.axisBack.z},
                       c.command);
    }
    for (const char* command : {"FLTViewPt", "BRBViewPt"}) {
        run(command);
        const e3d::Vect4 centre = state().objectRotation().apply({100, 200, 300, 0});
        expectPosition({centre.x + perspectiveDistance(), centre.y, centre.z}, command, 0.01f * perspectiveDistance());
    }
}

TEST_F(TovekViewpoints, WithoutAShownObjectOnlyTheSettingsChange)
{
    inject(view, "model", makeObj<UniTk>(newUniverse()));   // an empty universe: nothing shown
    ASSERT_EQ(shown(), nullptr);
    state().setObserverPosition({7, 8, 9});
    state().setScale(3);
    run("Pi2ViewPt");
    EXPECT_FALSE(state().perspective);
    EXPECT_EQ(state().observerPosition.x, 7);
    EXPECT_EQ(state().scale, 3);
    run("FLTViewPt");
    EXPECT_TRUE(state().perspective);
    EXPECT_EQ(state().focalDistance, 250);
    EXPECT_EQ(state().observerPosition.y, 8);
    state().renderingMode = e3d::kWireframeMode;
    run("InitViewPt");
    EXPECT_EQ(state().observerPosition.x, 200) << "the reset alone";
    EXPECT_EQ(state().renderingMode, e3d::kWireframeMode);
}

TEST_F(TovekViewpoints, AnObjectWithoutExtentPutsTheObserverAtTheOriginAndKeepsTheScale)
{
    e3d::Universe* universe = newUniverse();
    universe->newObject("EMPTY", false);
    show(universe);
    ASSERT_TRUE(shown());
    state().setScale(5);
    run("Pi3ViewPt");
    expectPosition({0, 0, 0}, "D = 0");
    EXPECT_EQ(state().scale, 5);
}

} // namespace
