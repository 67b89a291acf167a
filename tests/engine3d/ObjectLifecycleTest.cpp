#include "engine3d/SceneObject.h"

#include "engine3d/Hooks.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/TableShapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

const Vect4 kTriangle[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
const int16_t kTriangleFace[] = {1, 2, 3, -1, -2};

// LEAF (a triangle shape), MID (two parts showing LEAF, the first red with a material and a
// parent hook offered by LEAF) and TOP (a part showing MID), with a lamp on LEAF.
struct Scene {
    Scene()
    {
        leaf = universe.newObject("LEAF", false);
        leaf->setShape(shapeFromTables(universe, kTriangle, 3, kTriangleFace, "TRI"));
        leaf->addParentHook(nullptr)->setPosition({0, 0, 2});
        leaf->addChildHook(nullptr);
        leaf->addHotSpot(nullptr)->setId(4);
        leaf->lightRef.setLight(universe.newNamedLightSource("LAMP", nullptr));
        red = universe.newColor("RED", nullptr);
        stone = universe.newMaterial("STONE", nullptr);
        mid = universe.newObject("MID", false);
        first = mid->createPlacedSO({1, 2, 3}, {0.5f, 0, 0}, {1, 1, 2}, 3, leaf);
        first->setColor(red);
        first->setMaterial(stone);
        first->materialInfo->setMatScale(4);
        first->catcher = 1;
        second = mid->createSO(leaf);
        second->attachTo(first, static_cast<ParentHookReference*>(leaf->parentHooks.first()),
                         static_cast<ChildHookReference*>(leaf->childHooks.first()));
        top = universe.newObject("TOP", false);
        top->createSO(mid);
    }

    Universe universe;
    objet* leaf;
    objet* mid;
    objet* top;
    SO* first;
    SO* second;
    TovColor* red;
    Material* stone;
};

class Observer : public ObjectObserver {
public:
    void objectRemoved(objet& object) override { removed.push_back(object.getName()); }
    std::vector<std::string> removed;
};

TEST(ObjectLifecycle, CopyingIntoAUniverseWithThatNameReturnsItsObject)
{
    Scene scene;
    objet* other = scene.universe.newObject("ELSEWHERE", false);
    Universe target;
    objet* same = target.newObject("MID", false);
    EXPECT_EQ(scene.mid->copyInto(target), same);
    EXPECT_TRUE(same->parts.isEmpty());
    EXPECT_EQ(other->copyInto(scene.universe), other);
}

TEST(ObjectLifecycle, CopyingIntoAnotherUniverseCopiesWhatTheObjectRefersTo)
{
    Universe target;
    {
        Scene scene;
        objet* copy = scene.top->copyInto(target);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->universe(), &target);
    }
    // The source universe is gone: the copy refers only to nodes of the target.
    auto* top = static_cast<objet*>(target.findObject("TOP"));
    auto* mid = static_cast<objet*>(target.findObject("MID"));
    auto* leaf = static_cast<objet*>(target.findObject("LEAF"));
    ASSERT_TRUE(top && mid && leaf);
    EXPECT_EQ(top->firstPart()->shownObject, mid);
    SO* first = mid->firstPart();
    SO* second = mid->partAfter(first);
    EXPECT_EQ(first->shownObject, leaf);
    EXPECT_EQ(first->color, target.findColor("RED"));
    EXPECT_EQ(first->materialInfo->material, target.findMaterial("STONE"));
    EXPECT_EQ(first->materialInfo->matScale, 4);
    EXPECT_EQ(first->catcher, 1);
    EXPECT_FLOAT_EQ(first->position.z, 3);
    EXPECT_FLOAT_EQ(first->scale, 3);
    EXPECT_EQ(leaf->shape->universe(), &target);
    EXPECT_EQ(leaf->shape->faceCount(), 1);
    EXPECT_EQ(leaf->lightRef.light, target.findLightSource("LAMP"));
    EXPECT_EQ(leaf->parentHooks.count(), 1);
    EXPECT_EQ(leaf->hotSpots.count(), 1);
    EXPECT_EQ(mid->polygonCount(), 2);
    EXPECT_TRUE(second->parentAssociation.isEmpty());   // associations are not copied
}

TEST(ObjectLifecycle, ADeepCopyDuplicatesTheShownObjects)
{
    Scene scene;
    objet* twin = scene.universe.newObject("TWIN", false);
    twin->copyFrom(*scene.top, true, true);
    ASSERT_EQ(twin->parts.count(), 1);
    objet* duplicate = twin->firstPart()->shownObject;
    EXPECT_NE(duplicate, scene.mid);
    EXPECT_STREQ(duplicate->getName(), "MID1");
    EXPECT_NE(duplicate->firstPart()->shownObject, scene.leaf);
    EXPECT_EQ(twin->polygonCount(), 2);
}

TEST(ObjectLifecycle, UnusedObjectsAreDestroyedDeepestLast)
{
    Scene scene;
    Observer observer;
    scene.mid->destroyUnused(&observer);   // used by TOP
    EXPECT_TRUE(observer.removed.empty());
    scene.top->destroyUnused(&observer);
    EXPECT_EQ(observer.removed, (std::vector<std::string>{"TOP", "MID", "LEAF"}));
    EXPECT_EQ(scene.universe.objects->count(), 0);
    EXPECT_EQ(scene.universe.shapes->count(), 0);   // TRI was used by LEAF only
}

TEST(ObjectLifecycle, PartObjectsAreListedOnceOrCounted)
{
    Scene scene;
    NodeList list;
    scene.mid->collectPartObjects(list, true);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(static_cast<ObjLink*>(list.first())->count, 2);
    char text[100];
    list.first()->describe(text);
    EXPECT_STREQ(text, "Object: LEAF  Count: 2");
    scene.mid->collectPartObjects(list, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(static_cast<ObjLink*>(list.first())->count, 1);
}

TEST(ObjectLifecycle, PartsArePassedLockedOwnersOrCheckedOwners)
{
    Scene scene;
    EXPECT_FALSE(scene.top->checkParts());   // not used
    EXPECT_FALSE(scene.mid->checkParts());   // TOP is neither locked nor used
    scene.top->setLocking(true);
    EXPECT_TRUE(scene.mid->checkParts());
    EXPECT_TRUE(scene.leaf->checkParts());
}

TEST(ObjectLifecycle, TheUniverseScansReachPartsAndLights)
{
    Scene scene;
    EXPECT_TRUE(scene.red->isInUse());
    EXPECT_TRUE(scene.stone->isInUse());
    TovColor* blue = scene.universe.newColor("BLUE", nullptr);
    scene.red->replaceBy(blue);
    EXPECT_EQ(scene.first->color, blue);
    Material* wood = scene.universe.newMaterial("WOOD", nullptr);
    scene.stone->replaceBy(wood);
    EXPECT_EQ(scene.first->materialInfo->material, wood);
    scene.stone->replaceBy(nullptr);   // not in use any more: nothing changes
    wood->replaceBy(nullptr);
    EXPECT_EQ(scene.first->materialInfo.get(), nullptr);
    LightSource* lamp = scene.universe.findLightSource("LAMP");
    EXPECT_TRUE(lamp->isInUse());
    lamp->replaceBy(nullptr);
    EXPECT_EQ(scene.leaf->lightRef.light, nullptr);
}

TEST(ObjectLifecycle, APartTakesItsMaterialsColourFirst)
{
    Scene scene;
    EXPECT_EQ(scene.first->effectiveColor(), scene.red);
    TovColor* grey = scene.universe.newColor("GREY", nullptr);
    scene.stone->setWorkRenderCol(grey);
    EXPECT_EQ(scene.first->effectiveColor(), grey);
    EXPECT_EQ(scene.second->effectiveColor(), nullptr);
}

TEST(ObjectLifecycle, AfterReadingObjectsWithPartsLoseTheirOwnShape)
{
    Scene scene;
    Shape* extra = scene.universe.newShape("EXTRA", false);
    scene.mid->setShape(extra);
    scene.universe.prepareAfterRead();
    EXPECT_EQ(scene.mid->shape, nullptr);
    EXPECT_EQ(scene.universe.shapes->findByName("EXTRA", true), nullptr);
    EXPECT_NE(scene.leaf->shape, nullptr);
    EXPECT_TRUE(scene.leaf->shape->normalsValid);
    EXPECT_EQ(scene.leaf->shape->edgeCount(), 3);
}

TEST(ObjectLifecycle, AUniverseGoesWithObjectsInAnyOrder)
{
    // Objects listed before the objects they show, hooked parts, shared shapes.
    auto universe = std::make_unique<Universe>();
    objet* top = universe->newObject("TOP", false);
    objet* leaf = universe->newObject("LEAF", false);
    leaf->setShape(universe->newShape("S", false));
    leaf->addParentHook(nullptr);
    leaf->addChildHook(nullptr);
    SO* a = top->createSO(leaf);
    SO* b = top->createSO(leaf);
    b->attachTo(a, static_cast<ParentHookReference*>(leaf->parentHooks.first()),
                static_cast<ChildHookReference*>(leaf->childHooks.first()));
    universe.reset();
}

TEST(SceneSetup, CopiedLightingIsScaledWithinItsBounds)
{
    Universe universe;
    universe.realLighting.setSaturation(2);
    universe.realLighting.setFogActivity(1);
    universe.workLighting.setSaturation(3);
    RealLighting dest;
    copyLighting(true, universe, 0, &dest);
    EXPECT_FLOAT_EQ(dest.saturation, 2e6f);
    EXPECT_EQ(dest.fogActivity, 1);
    EXPECT_EQ(dest.next, nullptr);
    copyLighting(false, universe, 1e9f, &dest);
    EXPECT_FLOAT_EQ(dest.saturation, 3e-6f);
}

TEST(SceneSetup, ComplexityFollowsThePolygonCount)
{
    SceneSetup setup(nullptr, nullptr);
    EXPECT_EQ(setup.complexity, 1);
    EXPECT_EQ(setup.solid, 1);
    for (auto [polygons, expected] : {std::pair{999.0, 0}, {1000.0, 1}, {19999.0, 1}, {20000.0, 2}, {1e9, 3}}) {
        setup.setComplexityFrom(polygons);
        EXPECT_EQ(setup.complexity, expected) << polygons;
    }
}

} // namespace
} // namespace vn::e3d
