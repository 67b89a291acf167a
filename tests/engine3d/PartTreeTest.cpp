#include "engine3d/PartTree.h"

#include "engine3d/Hooks.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

// An owner whose parts show a point-sized object placed at the given centres.
struct PartsAt {
    explicit PartsAt(const std::vector<Vect3>& centres)
    {
        dot = universe.newObject("DOT", false);
        owner = universe.newObject("OWNER", false);
        for (const Vect3& c : centres)
            parts.push_back(owner->createPlacedSO(c, {}, {1, 1, 1}, 1, dot));
    }
    SORefBinNode* tree()
    {
        owner->buildPartTree();
        return owner->partTree.get();
    }

    Universe universe;
    objet* dot;
    objet* owner;
    std::vector<SO*> parts;
};

int depthOf(const SORefBinNode* node)
{
    if (!node->inner)
        return 1;
    auto* parent = static_cast<const SORefBinParent*>(node);
    return 1 + std::max(depthOf(parent->positiveChild.get()), depthOf(parent->otherChild.get()));
}

void collectLeaves(const SORefBinNode* node, std::vector<SO*>& out)
{
    if (!node->inner) {
        out.push_back(static_cast<const SORefBinLeaf*>(node)->part);
        return;
    }
    auto* parent = static_cast<const SORefBinParent*>(node);
    collectLeaves(parent->positiveChild.get(), out);
    collectLeaves(parent->otherChild.get(), out);
}

TEST(PartTree, AnObjectWithoutPartsGetsOneEmptyLeaf)
{
    PartsAt p({});
    SORefBinNode* root = p.tree();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->inner, 0);
    EXPECT_EQ(static_cast<SORefBinLeaf*>(root)->part, nullptr);
}

TEST(PartTree, PartsSharingACentreStillGetALeafEach)
{
    PartsAt p({{2, 2, 2}, {2, 2, 2}});
    auto* root = static_cast<SORefBinParent*>(p.tree());
    ASSERT_EQ(root->inner, 1);
    EXPECT_EQ(root->plane[0], 1);   // every plane scores 2: the x plane is kept
    EXPECT_EQ(root->plane[3], -2);
    EXPECT_EQ(root->testFlag, 1);
    EXPECT_EQ(static_cast<SORefBinLeaf*>(root->positiveChild.get())->part, p.parts[0]);
    EXPECT_EQ(static_cast<SORefBinLeaf*>(root->otherChild.get())->part, p.parts[1]);
}

TEST(PartTree, TheDiagonalPlaneSplitsTheDiamond)
{
    PartsAt p({{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}});
    auto* root = static_cast<SORefBinParent*>(p.tree());
    ASSERT_EQ(root->inner, 1);
    EXPECT_FLOAT_EQ(root->plane[0], 0.57735026f);
    EXPECT_FLOAT_EQ(root->plane[2], 0.57735026f);
    EXPECT_FLOAT_EQ(root->box.min.x, -1);
    EXPECT_FLOAT_EQ(root->box.max.y, 1);
    std::vector<SO*> positive;
    collectLeaves(root->positiveChild.get(), positive);
    EXPECT_EQ(positive, (std::vector<SO*>{p.parts[0], p.parts[2]}));
    auto* pair = static_cast<SORefBinParent*>(root->positiveChild.get());
    EXPECT_EQ(pair->testFlag, 0);   // a deeper group of two
}

TEST(PartTree, GhostedPartsWithChildrenAreLeftOut)
{
    PartsAt p({{0, 0, 0}, {5, 0, 0}});
    p.parts[0]->ghostedIfChild = 1;
    ParentHookReference* hook = p.dot->addParentHook(nullptr);
    ChildHookReference* childHook = p.dot->addChildHook(nullptr);
    NodeList refs;
    p.owner->collectPartRefs(refs);
    EXPECT_EQ(refs.count(), 2);   // no child yet
    p.parts[1]->attachTo(p.parts[0], hook, childHook);
    p.owner->collectPartRefs(refs);
    ASSERT_EQ(refs.count(), 1);
    EXPECT_EQ(static_cast<SORef*>(refs.first())->part, p.parts[1]);
    EXPECT_FLOAT_EQ(static_cast<SORef*>(refs.first())->centre.x, 5);
}

TEST(PartTree, TheTreeIsDroppedByAnyChangeAndBuiltAgain)
{
    PartsAt p({{0, 0, 0}, {4, 0, 0}});
    SORefBinNode* first = p.tree();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(p.tree(), first);   // built once
    p.parts[1]->setPosition({0, 9, 0});
    EXPECT_EQ(p.owner->partTree, nullptr);
    auto* again = static_cast<SORefBinParent*>(p.tree());
    EXPECT_EQ(again->plane[1], 1);   // now split across y
}

TEST(PartTree, ManyPartsOnOneCentreKeepTheTreeShallow)
{
    std::vector<Vect3> centres(2000, Vect3{1, 1, 1});
    PartsAt p(centres);
    SORefBinNode* root = p.tree();
    std::vector<SO*> leaves;
    collectLeaves(root, leaves);
    EXPECT_EQ(std::set<SO*>(leaves.begin(), leaves.end()).size(), 2000u);
    EXPECT_LE(depthOf(root), kMaxPartTreePlaneDepth + 15);
}

} // namespace
} // namespace vn::e3d
