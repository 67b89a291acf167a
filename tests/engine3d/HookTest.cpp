#include "engine3d/Hooks.h"

#include "engine3d/Limits.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"

#include "engine3d/Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn::e3d {
namespace {

constexpr float kPi = 3.1415927f;

// An owner holding a parent part P (showing BASE, which offers a parent hook) and a child part C
// (showing ARM, which offers a child hook).
struct HookedPair {
    HookedPair()
    {
        base = universe.newObject("BASE", false);
        arm = universe.newObject("ARM", false);
        owner = universe.newObject("OWNER", false);
        parentHook = base->addParentHook(nullptr);
        childHook = arm->addChildHook(nullptr);
        parent = owner->createSO(base);
        child = owner->createSO(arm);
    }

    // Where the child's placement takes a point of ARM.
    Vect4 placed(Vect4 p) { return child->upToDatePlacement().apply(p); }

    Universe universe;
    objet* base;
    objet* arm;
    objet* owner;
    ParentHookReference* parentHook;
    ChildHookReference* childHook;
    SO* parent;
    SO* child;
};

void expectNear(const Vect4& actual, const Vect4& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Hooks, TheChildHookPointMeetsTheParentHookPoint)
{
    HookedPair h;
    h.parent->setPosition({10, 0, 0});
    h.parentHook->setPosition({1, 0, 0});
    h.childHook->setPosition({0.5f, 0, 0});
    ASSERT_TRUE(h.child->attachTo(h.parent, h.parentHook, h.childHook));
    expectNear(h.placed({0.5f, 0, 0, 0}), {11, 0, 0, 0});
    expectNear(h.placed({0, 0, 0, 0}), {10.5f, 0, 0, 0});
}

TEST(Hooks, TheChildMovesAndTurnsInTheParentHooksFrame)
{
    HookedPair h;
    h.parent->setPosition({10, 0, 0});
    h.parentHook->setPosition({1, 0, 0});
    h.parentHook->setAttitude({kPi / 2, 0, 0});   // a quarter turn about z
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    h.child->setPosition({2, 0, 0});
    expectNear(h.placed({0, 0, 0, 0}), {11, 2, 0, 0});
    h.child->setAttitude({kPi / 2, 0, 0});
    expectNear(h.placed({1, 0, 0, 0}), {10, 2, 0, 0});   // x of ARM turned twice
    EXPECT_EQ(h.child->unrotated, 0);
}

TEST(Hooks, AChildHookWithoutXMovesIgnoresTheXPosition)
{
    HookedPair h;
    h.childHook->xMoves = 0;
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    h.child->setPosition({2, 3, 4});
    expectNear(h.placed({0, 0, 0, 0}), {0, 3, 4, 0});
    h.childHook->yMoves = 0;
    h.child->placementState = 0;
    expectNear(h.placed({0, 0, 0, 0}), {0, 0, 4, 0});
    // A free part always uses all three.
    h.parent->setPosition({2, 3, 4});
    expectNear(h.parent->upToDatePlacement().apply({}), {2, 3, 4, 0});
}

TEST(Hooks, TheChildFollowsItsParentAndItsHooks)
{
    HookedPair h;
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    expectNear(h.placed({}), {0, 0, 0, 0});
    h.parent->setPosition({0, 5, 0});
    EXPECT_EQ(h.child->placementState, 0);   // made stale at once
    expectNear(h.placed({}), {0, 5, 0, 0});
    h.parentHook->setPosition({0, 0, 1});
    expectNear(h.placed({}), {0, 5, 1, 0});
    h.childHook->setPosition({0, 0, 3});
    expectNear(h.placed({}), {0, 5, -2, 0});
}

TEST(Hooks, AttitudesAreWrappedAndScalesClearTheUnrotatedFlag)
{
    HookedPair h;
    h.parentHook->setAttitude({-kPi / 2, 0, 0});
    EXPECT_FLOAT_EQ(h.parentHook->attitude.x, 3 * kPi / 2);
    h.parent->setPosition({7, 8, 9});
    h.parent->upToDatePlacement();
    EXPECT_EQ(h.parent->unrotated, 1);
    h.parent->setScale(1.5f);
    h.parent->upToDatePlacement();
    EXPECT_EQ(h.parent->unrotated, 0);
}

TEST(Hooks, AttachingThatWouldMakeACycleIsRefused)
{
    HookedPair h;
    ASSERT_TRUE(h.child->attachTo(h.parent, h.parentHook, h.childHook));
    EXPECT_FALSE(h.parent->attachTo(h.child, h.parentHook, h.childHook));
    EXPECT_FALSE(h.parent->attachTo(h.parent, h.parentHook, h.childHook));
    EXPECT_TRUE(h.parent->parentAssociation.isEmpty());
    EXPECT_TRUE(h.child->hasAncestor(h.parent));
    EXPECT_FALSE(h.parent->hasAncestor(h.child));
}

TEST(Hooks, ReattachingLeavesTheFirstParent)
{
    HookedPair h;
    SO* second = h.owner->createSO(h.base);
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    h.child->attachTo(second, h.parentHook, h.childHook);
    EXPECT_EQ(h.parent->childAssociations->associates.firstElement(), nullptr);
    EXPECT_EQ(second->childAssociations->associates.first().get(), h.child->parentAssociation.get());
    EXPECT_EQ(h.owner->findChildOf(second), h.child);
    EXPECT_EQ(h.owner->findChildOf(h.parent), nullptr);
}

TEST(Hooks, DestroyingAPartDestroysWhatHangsBelowIt)
{
    HookedPair h;
    SO* grandchild = h.owner->createSO(h.arm);
    h.arm->addParentHook(nullptr);
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    grandchild->attachTo(h.child, static_cast<ParentHookReference*>(h.arm->parentHooks.first()), h.childHook);
    SO* free = h.owner->createSO(h.base);
    h.parent->destroyWithHooks();
    ASSERT_EQ(h.owner->parts.count(), 1);
    EXPECT_EQ(h.owner->parts.first(), free);
    EXPECT_EQ(h.arm->firstInstance, nullptr);
}

TEST(Hooks, DeletingAParentLeavesItsChildrenHangingFree)
{
    HookedPair h;
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    h.parent->setPosition({3, 0, 0});
    expectNear(h.placed({}), {3, 0, 0, 0});
    delete h.parent;
    EXPECT_TRUE(h.child->parentAssociation.isEmpty());
    expectNear(h.placed({}), {0, 0, 0, 0});
}

TEST(Hooks, RemovingAnObjectDetachesThePartsThatUseItsHooks)
{
    HookedPair h;
    h.child->attachTo(h.parent, h.parentHook, h.childHook);
    h.base->dispose();   // still shown by the parent part: its hooks go with it
    EXPECT_EQ(h.parent->shownObject, nullptr);
    EXPECT_TRUE(h.child->parentAssociation.isEmpty());
    h.placed({});   // nothing left that points at the freed hooks
}

TEST(Hooks, HookChainsStopAtTheDepthLimit)
{
    testing::FatalLogCapture log;
    HookedPair h;
    std::vector<SO*> chain{h.parent};
    for (int i = 1; i < kMaxNestingDepth; ++i) {
        SO* next = h.owner->createSO(h.base);
        ASSERT_TRUE(next->attachTo(chain.back(), h.parentHook, h.childHook)) << i;
        chain.push_back(next);
    }
    EXPECT_FALSE(h.child->attachTo(chain.back(), h.parentHook, h.childHook));
    EXPECT_EQ(log.lines().back(), "SO::attachTo : hook chain too deep");
    // Nor may a chain be hung above another one.
    SO* top = h.owner->createSO(h.base);
    EXPECT_FALSE(h.parent->attachTo(top, h.parentHook, h.childHook));
    h.parentHook->setPosition({0, 0, 1});
    expectNear(chain.back()->upToDatePlacement().apply({}), {0, 0, float(kMaxNestingDepth - 1), 0});
}

} // namespace
} // namespace vn::e3d
