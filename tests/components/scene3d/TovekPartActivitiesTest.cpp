// The part activities by scripted gestures: a press selects the part under the mouse, Shift or
// Ctrl leaves a copy of it, empty space starts nothing and keeps the selection; the part drags
// from the snapshot plus the offset with their clamps; aiming a part at a picked point.
#include "ActivityTestSupport.h"

#include "engine3d/Hooks.h"

namespace {

using namespace activity_test;

int partCount(e3d::objet* object)
{
    int count = 0;
    for (e3d::SO* part = object->firstPart(); part; part = object->partAfter(part))
        ++count;
    return count;
}

TEST_F(ActivityGestures, APressSelectsThePartAndShiftOrCtrlLeavesACopy)
{
    struct Case {
        uint8_t key;   // 0: none
        int parts;
    } cases[] = {{0, 2}, {plat::vk::shift, 3}, {plat::vk::control, 3}};
    for (const Case& c : cases) {
        showScene();
        choose("SOMove");
        const float kPartStep = lengthStep();
        state().setCurrentSO(left);
        if (c.key)
            key(c.key, plat::Press::Down);
        dragFrom(260, 150, 50, 0);
        if (c.key)
            key(c.key, plat::Press::Up);
        EXPECT_EQ(state().currentSO(), right) << "selected by the press";
        EXPECT_EQ(partCount(scene), c.parts) << int(c.key);
        // The object's y axis runs right on screen: horizontal motion moves along it.
        EXPECT_NEAR(right->position.y, 3 + 50 * kPartStep, 1e-5f);
        EXPECT_EQ(right->position.x, 0.0f);
        if (c.parts == 3) {
            e3d::SO* copy = scene->partAfter(right);
            ASSERT_TRUE(copy);
            EXPECT_EQ(copy->position.y, 3.0f) << "the copy stays where the part was";
            EXPECT_EQ(copy->shownObject, right->shownObject);
        }
        moveBy(-50, -20);   // vertical motion: along x, the axis pointing at the observer
        EXPECT_NEAR(right->position.x, 20 * kPartStep, 1e-5f);
        EXPECT_EQ(right->position.y, 3.0f);
        release();
    }
}

TEST_F(ActivityGestures, AHookedPartIsMovedWithoutACopy)
{
    showScene();
    e3d::objet* ball = right->shownObject;
    e3d::ParentHookReference* parentHook = ball->addParentHook(nullptr);
    e3d::ChildHookReference* childHook = ball->addChildHook(nullptr);
    ASSERT_TRUE(parentHook && childHook);
    ASSERT_TRUE(right->attachTo(left, parentHook, childHook));
    choose("SODrag");
    key(plat::vk::shift, plat::Press::Down);
    dragFrom(260, 150, 10, 0);
    key(plat::vk::shift, plat::Press::Up);
    release();
    EXPECT_EQ(state().currentSO(), right);
    EXPECT_EQ(partCount(scene), 2);
}

TEST_F(ActivityGestures, EmptySpaceKeepsTheSelection)
{
    showScene();
    choose("SOTurn");
    state().setCurrentSO(right);
    press(30, 30);
    moveTo(60, 30);
    EXPECT_EQ(view->dragState(), 1) << "no drag off the parts";
    release();
    EXPECT_EQ(state().currentSO(), right);
    press(30, 30);
    release();
    EXPECT_EQ(state().currentSO(), right) << "a click on empty space";
    press(200, 150);
    release();
    EXPECT_EQ(state().currentSO(), left) << "a click on a part selects it";

    struct Switch {
        const char* name;
        bool keeps;
    } switches[] = {{"SOAimAt", true}, {"SOSize", true}, {"ObjTurn", false}};
    for (const Switch& s : switches) {
        state().setCurrentSO(left);
        choose(s.name);
        EXPECT_EQ(state().currentSO(), s.keeps ? left : nullptr) << s.name;
    }
}

TEST_F(ActivityGestures, PartDragsFromTheSnapshot)
{
    showScene();
    const float kPartStep = lengthStep();
    e3d::Matrix3 spun;
    e3d::InitRotMat(20 * kAngleStep, 2, &spun);
    struct Row {
        const char* name;
        int axis;
        Vect3 position, attitude;
        float scale;
    } rows[] = {
        // a drag of (20, 10 up) from the right ball at (0, 3, 0), attitude 0, scale 1
        {"SOTurn", 0, {0, 3, 0}, {0.15f, 0, 0}, 1},
        {"SOTurn2Axes", 0, {0, 3, 0}, {0.15f, 0.075f, 0}, 1},
        {"SOSpin", 2, {0, 3, 0}, e3d::objectAttitudeFromMatrix(spun), 1},
        {"SOMove1Axis", 1, {0, 3 + 20 * kPartStep, 0}, {0, 0, 0}, 1},
        {"SOMove1Axis", 2, {0, 3, 20 * kPartStep}, {0, 0, 0}, 1},
        {"SOSize", 0, {0, 3, 0}, {0, 0, 0}, std::exp(20 * kRatioStep)},
        {"SODrag", 0, {0, 3, 0}, {0, 0, 0}, 1},
    };
    for (const Row& row : rows) {
        showScene();
        choose(row.name);
        view->setActAxis(row.axis);
        const int32_t changes = state().auxWord;
        dragFrom(260, 150, 20, -10);
        EXPECT_NEAR(right->position.x, row.position.x, 1e-5f) << row.name;
        EXPECT_NEAR(right->position.y, row.position.y, 1e-5f) << row.name;
        EXPECT_NEAR(right->position.z, row.position.z, 1e-5f) << row.name;
        EXPECT_TRUE(e3d::objectAttitudeMatrix(right->attitude).nearlyEquals(e3d::objectAttitudeMatrix(row.attitude), 1e-5f))
            << row.name << ": " << right->attitude.x << ", " << right->attitude.y << ", " << right->attitude.z;
        EXPECT_NEAR(right->scale, row.scale, 1e-5f) << row.name;
        if (std::string(row.name) != "SODrag") {
            EXPECT_GT(state().auxWord, changes) << row.name << ": the view renders the changed part";
        }
        moveBy(-20, 10);
        EXPECT_NEAR(right->position.y, 3.0f, 1e-6f) << row.name;
        EXPECT_NEAR(right->scale, 1.0f, 1e-6f) << row.name;
        release();
        EXPECT_EQ(left->position.y, 0.0f) << "the other part untouched";
    }
}

TEST_F(ActivityGestures, PartScaleStaysWithinItsClamp)
{
    showScene();
    choose("SOSize");
    dragFrom(260, 150, -5000, 0);
    EXPECT_EQ(right->scale, 1e-9f);
    moveBy(5100, 0);
    EXPECT_NEAR(right->scale, std::exp(0.5f), 1e-5f) << "computed from the snapshot again";
    moveBy(8000, 0);
    EXPECT_EQ(right->scale, 1e9f);
    release();
}

TEST_F(ActivityGestures, AimAPartAtThePickedPoint)
{
    showScene();
    choose("SOAimAt");
    state().setCurrentSO(nullptr);
    press(260, 150);
    release();
    EXPECT_EQ(left->attitude.x, 0.0f) << "nothing selected: nothing aimed";
    state().setCurrentSO(left);
    const int16_t pixel[2] = {262, 140};
    float centred[2];
    view->toViewCoords(pixel, centred);
    Vect3 point, normal;
    ASSERT_EQ(view->pick(centred, false, nullptr, &point, &normal), 1);
    e3d::Transform3 toObject;
    e3d::Transform3::inverse(state().objectToViewTransform(), &toObject);
    const e3d::Vect4 target = toObject.apply(e3d::toVect4(point));
    const float length = std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z);
    press(262, 140);
    release();
    const e3d::Matrix3 axes = e3d::objectAttitudeMatrix(left->attitude);
    EXPECT_NEAR(axes.at(0, 2), target.x / length, 1e-4f) << "the third axis towards the point";
    EXPECT_NEAR(axes.at(1, 2), target.y / length, 1e-4f);
    EXPECT_NEAR(axes.at(2, 2), target.z / length, 1e-4f);
    EXPECT_NEAR(axes.at(2, 0), 0.0f, 1e-5f) << "the first axis in the object's xy plane";
    press(262, 140);
    moveTo(290, 140);
    EXPECT_EQ(view->dragState(), 1) << "never drags";
    release();
}

} // namespace
