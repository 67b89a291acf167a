// Scene preparation before a render: the placements that render workers read without the
// universe lock (of every part below the shown object, and of the parts' materials) are up to
// date before the workers start, so that no worker writes them while another reads.
#include "engine3d/render/ScenePreparation.h"

#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"

#include <gtest/gtest.h>

namespace vn::e3d {
namespace {

TEST(ScenePreparation, EveryPartBelowAndItsMaterialGetTheirPlacementsBeforeTheWorkersRun)
{
    Universe universe;
    Material* stone = universe.newMaterial("STONE", nullptr);
    objet* leaf = universe.newObject("LEAF", false);
    objet* mid = universe.newObject("MID", false);
    objet* top = universe.newObject("TOP", false);
    SO* deep = mid->createPlacedSO({1, 2, 3}, {0, 0, 0}, {1, 1, 1}, 2, leaf);
    deep->setMaterial(stone);
    deep->materialInfo->setMatPosition({4, 5, 6});
    deep->materialInfo->setMatScale(3);
    SO* bare = mid->createSO(leaf);   // no material: nothing to bring up to date
    SO* upper = top->createSO(mid);
    ASSERT_FALSE(deep->materialInfo->valid);

    prepareSceneBelow(*top);
    for (SO* part : {deep, bare, upper})
        EXPECT_EQ(part->placementState, 1);
    ASSERT_TRUE(deep->materialInfo->valid);
    EXPECT_FLOAT_EQ(deep->materialInfo->placement.r.m[0][0], 3);
    EXPECT_FLOAT_EQ(deep->materialInfo->placement.r.m[2][2], 3);
    EXPECT_FLOAT_EQ(deep->materialInfo->placement.t.z, 6);
    EXPECT_EQ(bare->materialInfo, nullptr);

    // A change makes the material's placement stale again; the next preparation renews it.
    deep->materialInfo->setMatScale(0.5f);
    EXPECT_FALSE(deep->materialInfo->valid);
    prepareSceneBelow(*top);
    ASSERT_TRUE(deep->materialInfo->valid);
    EXPECT_FLOAT_EQ(deep->materialInfo->placement.r.m[1][1], 0.5f);
}

} // namespace
} // namespace vn::e3d
