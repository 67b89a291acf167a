#include "engine3d/render/visibility/DepthQuadtree.h"

#include "engine3d/render/FloatModes.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vn::e3d {
namespace {

struct Arenas {
    Arenas() : nodes(oneShotPool(0), "test nodes"), arrays(oneShotPool(0), "test arrays") {}
    OneShotHeap nodes;
    OneShotHeap arrays;
};

void forEachLeaf(MZBNode* node, const std::function<void(MZBLeaf&)>& visit)
{
    if (node->kind == MZBNode::Leaf) {
        visit(*static_cast<MZBLeaf*>(node));
        return;
    }
    for (MZBNode* child : asQuad(node)->children)
        forEachLeaf(child, visit);
}

int heightOf(MZBNode* node)
{
    if (node->kind == MZBNode::Leaf)
        return 1;
    int height = 0;
    for (MZBNode* child : asQuad(node)->children)
        height = std::max(height, heightOf(child));
    return 1 + height;
}

bool aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

// ---- the pixel tree ----------------------------------------------------------------------

TEST(PixelTree, ATileOf64GetsARootOf64With64FullLeaves)
{
    Arenas arenas;
    PixelTreeBuilder builder(arenas.nodes, arenas.arrays, nullptr, 0, 0, 64, 64, -0.5f);
    EXPECT_EQ(builder.rootSize(), 64);
    const float origin[2] = {-32, -32};
    MZBNode* root = builder.build(origin);
    int leaves = 0;
    forEachLeaf(root, [&](MZBLeaf& leaf) {
        ++leaves;
        EXPECT_EQ(leaf.count, 64);
        EXPECT_TRUE(aligned16(leaf.x) && aligned16(leaf.y) && aligned16(leaf.depth));
    });
    EXPECT_EQ(leaves, 64);
    EXPECT_EQ(root->greatestDepth(), -0.5f);
    EXPECT_FLOAT_EQ(root->boxC[0], -32);
    EXPECT_FLOAT_EQ(root->boxC[2], 31);
}

TEST(PixelTree, RootSizesFollowTheTileSide)
{
    Arenas arenas;
    for (auto [side, size] : {std::pair{1, 8}, {8, 8}, {9, 16}, {64, 64}, {92, 128}, {160, 256}}) {
        PixelTreeBuilder builder(arenas.nodes, arenas.arrays, nullptr, 0, 0, int16_t(side), 1, 0);
        EXPECT_EQ(builder.rootSize(), size) << side;
    }
}

TEST(PixelTree, ATileOf70By50HasEmptyQuartersAndPartialBorderLeaves)
{
    Arenas arenas;
    WinPicture24 picture(Dims{100, 80});
    PixelTreeBuilder builder(arenas.nodes, arenas.arrays, &picture, 10, 20, 70, 50, -1);
    EXPECT_EQ(builder.rootSize(), 128);
    const float origin[2] = {0, 0};
    MZBNode* root = builder.build(origin);
    QuadMZBNode* quad = asQuad(root);
    // The high-y quarters start at row 64: beyond the 50 rows; the high-x ones at column 64.
    EXPECT_EQ(quad->children[2]->kind, MZBNode::Leaf);
    EXPECT_EQ(static_cast<MZBLeaf*>(quad->children[2])->count, 0);
    EXPECT_EQ(quad->childDepths[2], kRemovedDepth);
    int samples = 0;
    bool cornerSeen = false;
    forEachLeaf(root, [&](MZBLeaf& leaf) {
        samples += leaf.count;
        for (int32_t i = 0; i < leaf.count; ++i) {
            const int px = 10 + int(leaf.x[i]), py = 20 + int(leaf.y[i]);
            EXPECT_EQ(leaf.targets[i], picture.getPixelAddress(Point16{int16_t(px), int16_t(py)}));
        }
        if (leaf.boxC[0] == 64 && leaf.boxC[1] == 48) {
            cornerSeen = true;
            EXPECT_EQ(leaf.count, 12);   // 6 columns, 2 rows
            EXPECT_EQ(leaf.boxC[2], 69);
            EXPECT_EQ(leaf.boxC[3], 49);
        }
    });
    EXPECT_TRUE(cornerSeen);
    EXPECT_EQ(samples, 70 * 50);
    EXPECT_EQ(root->boxC[2], 69);
    EXPECT_EQ(root->boxC[3], 49);
}

TEST(PixelTree, OnePixelIsOnePartialLeafWithOneSample)
{
    Arenas arenas;
    PixelTreeBuilder builder(arenas.nodes, arenas.arrays, nullptr, 3, 4, 1, 1, -2);
    const float origin[2] = {5, 6};
    MZBNode* root = builder.build(origin);
    ASSERT_EQ(root->kind, MZBNode::Leaf);
    auto* leaf = static_cast<MZBLeaf*>(root);
    EXPECT_EQ(leaf->count, 1);
    EXPECT_EQ(leaf->paddedCount(), 4);
    EXPECT_EQ(leaf->x[3], 5);   // padding repeats sample 0
    EXPECT_EQ(leaf->targets[3], leaf->scratch);
    EXPECT_EQ(leaf->transparency[3], nullptr);
}

TEST(PixelTree, FullLeavesHoldTheirPixelsInTwoByTwoQuads)
{
    Arenas arenas;
    WinPicture24 picture(Dims{8, 8});
    OneShotHeap& nodes = arenas.nodes;
    DummyMZBNodeParent* top = newDummyParent(nodes);
    MZBLeaf* leaf = MZBLeaf::pixelBlock(nodes, arenas.arrays, top, 0, 100, 200, &picture, 0, 0, -1, -1);
    // Group 4r + j: (2j, 2r), (2j + 1, 2r), (2j, 2r + 1), (2j + 1, 2r + 1).
    const int group = 4 * 1 + 2;
    EXPECT_EQ(leaf->x[4 * group], 104);
    EXPECT_EQ(leaf->y[4 * group], 202);
    EXPECT_EQ(leaf->x[4 * group + 3], 105);
    EXPECT_EQ(leaf->y[4 * group + 3], 203);
    EXPECT_EQ(leaf->targets[4 * group + 1], picture.getPixelAddress(Point16{5, 2}));
    EXPECT_EQ(leaf->targets[4 * group + 2], picture.getPixelAddress(Point16{4, 3}));
}

// ---- the sample tree ---------------------------------------------------------------------

struct Samples {
    explicit Samples(const std::vector<std::pair<float, float>>& points, float depth = -0.25f)
        : arena(oneShotPool(0), "test samples")
    {
        depths.assign(points.size() + 4, depth);
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto* ref = new (arenaAllocate(arena, sizeof(SampleBackRef))) SampleBackRef{this, int32_t(i), depths.data()};
            list.push(new (arenaAllocate(arena, sizeof(SamplePoint)))
                          SamplePoint{nullptr, points[i].first, points[i].second, ref});
        }
    }
    OneShotHeap arena;
    std::vector<float> depths;
    SampleList list;
};

std::vector<std::pair<float, float>> grid(int count)
{
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(float(i % 13), float(i / 13));
    return points;
}

TEST(SampleTree, AHundredAndFiftySamplesMakeOneLeafAndOneMoreMakesANode)
{
    for (int count : {150, 151}) {
        Arenas arenas;
        Samples samples(grid(count));
        float rectangle[4];
        MZBNode* root = buildSampleTree(arenas.nodes, arenas.arrays, samples.list, SampleLeafKind::DepthFromReference,
                                        rectangle);
        EXPECT_EQ(root->kind, count == 150 ? MZBNode::Leaf : MZBNode::Quad) << count;
        int total = 0;
        forEachSampleSet(root, [&](const SampleSet& set) {
            total += set.count;
            for (int32_t i = 0; i < set.count; ++i) {
                SampleBackRef* ref = set.leaf->backReference(i);
                EXPECT_EQ(ref->object, &samples);
                EXPECT_EQ(set.depth[i], -0.25f);
            }
        });
        EXPECT_EQ(total, count);
    }
}

TEST(SampleTree, TheRectangleIsWidenedAndOneSampleGetsHalfAPixel)
{
    Arenas arenas;
    Samples one({{3, 4}});
    float rectangle[4];
    buildSampleTree(arenas.nodes, arenas.arrays, one.list, SampleLeafKind::FarWithTargets, rectangle);
    EXPECT_FLOAT_EQ(rectangle[0], 2.5f);
    EXPECT_FLOAT_EQ(rectangle[3], 4.5f);
    Samples two({{0, 0}, {10, 2}});
    buildSampleTree(arenas.nodes, arenas.arrays, two.list, SampleLeafKind::FarWithTargets, rectangle);
    EXPECT_FLOAT_EQ(rectangle[0], -0.01f);
    EXPECT_FLOAT_EQ(rectangle[2], 10.01f);
    EXPECT_FLOAT_EQ(rectangle[3], 2.01f);
}

TEST(SampleTree, FarLeavesKeepTheReferencesInTheirTargets)
{
    Arenas arenas;
    Samples samples({{1, 1}, {2, 2}, {3, 3}});
    float rectangle[4];
    MZBNode* root = buildSampleTree(arenas.nodes, arenas.arrays, samples.list, SampleLeafKind::FarWithTargets, rectangle);
    auto* leaf = static_cast<MZBLeaf*>(root);
    ASSERT_EQ(leaf->count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(leaf->depth[i], kFarDepth);
        EXPECT_EQ(leaf->faces[i], nullptr);
        EXPECT_EQ(leaf->targets[i], &samples);
        // The list is pushed at its head: the last point first.
        EXPECT_EQ(leaf->indexes[i], 2 - i);
    }
}

TEST(SampleTree, SamplesOnTheCentreLinesGoToTheLowQuadrantAndHighQuadrantsMayBeEmpty)
{
    // 151 samples over a rectangle four times wider than high: the square anchored at its low
    // corner leaves the high-y quadrants empty.
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 151; ++i)
        points.emplace_back(float(i % 76) * 4, float(i / 76) * 2);
    Arenas arenas;
    Samples samples(points);
    float rectangle[4];
    MZBNode* root = buildSampleTree(arenas.nodes, arenas.arrays, samples.list, SampleLeafKind::DepthFromReference,
                                    rectangle);
    QuadMZBNode* quad = asQuad(root);
    EXPECT_EQ(static_cast<MZBLeaf*>(quad->children[2])->count, 0);
    EXPECT_EQ(static_cast<MZBLeaf*>(quad->children[3])->count, 0);
    EXPECT_EQ(quad->childDepths[3], kRemovedDepth);

    // A sample exactly at the centre of the square (computed from the rectangle as the build
    // computes it) belongs to the low quadrant 0.
    std::vector<std::pair<float, float>> centred;
    for (int i = 0; i < 150; ++i)
        centred.emplace_back(i % 2 ? 10.0f : -10.0f, i % 4 < 2 ? 10.0f : -10.0f);
    centred.emplace_back(0.0f, 0.0f);
    Samples first(centred);
    float box[4];
    buildSampleTree(arenas.nodes, arenas.arrays, first.list, SampleLeafKind::DepthFromReference, box);
    {
        FloatModeGuard mode(kRenderFloatMode);
        const float half = std::max(box[2] - box[0], box[3] - box[1]) * 0.5f;
        centred.back() = {(box[0] + (box[0] + 2 * half)) * 0.5f, (box[1] + (box[1] + 2 * half)) * 0.5f};
    }
    Samples centre(centred);
    QuadMZBNode* split = asQuad(
        buildSampleTree(arenas.nodes, arenas.arrays, centre.list, SampleLeafKind::DepthFromReference, box));
    ASSERT_EQ(split->children[0]->kind, MZBNode::Leaf);
    auto* low = static_cast<MZBLeaf*>(split->children[0]);
    EXPECT_EQ(low->count, 38);
    bool atCentre = false;
    for (int32_t i = 0; i < low->count; ++i)
        atCentre = atCentre || (low->x[i] == centred.back().first && low->y[i] == centred.back().second);
    EXPECT_TRUE(atCentre);
}

TEST(SampleTree, CoincidentSamplesBeyondALeafsCapacityEndWithABoundedDepth)
{
    Arenas arenas;
    Samples samples(std::vector<std::pair<float, float>>(5000, {7.25f, -3.5f}));
    float rectangle[4];
    MZBNode* root = buildSampleTree(arenas.nodes, arenas.arrays, samples.list, SampleLeafKind::DepthFromReference,
                                    rectangle);
    EXPECT_LE(heightOf(root), 50);
    int total = 0;
    forEachSampleSet(root, [&](const SampleSet& set) { total += set.count; });
    EXPECT_EQ(total, 5000);
}

TEST(SampleTree, TheBuildRestoresTheCallersFloatingPointMode)
{
    const uint32_t before = currentFloatMode();
    Arenas arenas;
    Samples samples(grid(400));
    float rectangle[4];
    buildSampleTree(arenas.nodes, arenas.arrays, samples.list, SampleLeafKind::DepthFromReference, rectangle);
    EXPECT_EQ(currentFloatMode(), before);
}

// ---- leaves and depth propagation --------------------------------------------------------

TEST(SampleLeaf, BoundsOfAPaddedLeafAreThoseOfItsSamples)
{
    Arenas arenas;
    DummyMZBNodeParent* top = newDummyParent(arenas.nodes);
    const float xs[5] = {0, 1, 2, 3, 4}, ys[5] = {0, 0, 0, 0, 0};
    const float box[4] = {0, 0, 4, 0};
    MZBLeaf* leaf = MZBLeaf::fromArrays(arenas.nodes, arenas.arrays, top, 0, 5, xs, ys, nullptr, box, -1, -1);
    const float depths[5] = {-3, -1, -2, -5, -4};
    std::copy(depths, depths + 5, leaf->depth);
    leaf->recomputeBounds();
    EXPECT_EQ(leaf->leastDepth, -5);
    EXPECT_EQ(top->childDepths[0], -1);
    EXPECT_EQ(leaf->depth[7], -3);   // padding repeats depth 0
}

TEST(SampleLeaf, CompactionKeepsTheOrderAndAnEmptiedLeafWritesTheRemovedMark)
{
    Arenas arenas;
    DummyMZBNodeParent* top = newDummyParent(arenas.nodes);
    const float xs[6] = {0, 1, 2, 3, 4, 5}, ys[6] = {};
    const float box[4] = {0, 0, 5, 0};
    MZBLeaf* leaf = MZBLeaf::fromArrays(arenas.nodes, arenas.arrays, top, 0, 6, xs, ys, nullptr, box, -1, -1);
    leaf->depth[1] = leaf->depth[4] = kRemovedDepth;
    leaf->refreshBounds(true);
    ASSERT_EQ(leaf->count, 4);
    EXPECT_EQ(leaf->x[1], 2);
    EXPECT_EQ(leaf->x[3], 5);
    for (int32_t i = 0; i < 4; ++i)
        leaf->depth[i] = kRemovedDepth;
    leaf->refreshBounds(true);
    EXPECT_EQ(leaf->count, 0);
    EXPECT_EQ(top->childDepths[0], kRemovedDepth);
}

TEST(SampleLeaf, AnUnchangedGreatestDepthLeavesTheParentCleanAndUncalled)
{
    struct CountingParent : MZBNodeParent {
        void refresh() override { ++calls; }
        int calls = 0;
    };
    Arenas arenas;
    auto* parent = new (arenas.nodes) CountingParent();
    const float xs[4] = {0, 1, 2, 3}, ys[4] = {};
    const float box[4] = {0, 0, 3, 0};
    MZBLeaf* leaf = MZBLeaf::fromArrays(arenas.nodes, arenas.arrays, parent, 2, 4, xs, ys, nullptr, box, -1, -1);
    parent->clean = 1;
    leaf->depth[0] = -3;   // the greatest depth stays -1
    leaf->refreshBounds(false);
    EXPECT_EQ(parent->clean, 1);
    EXPECT_EQ(parent->calls, 0);
    leaf->depth[1] = leaf->depth[2] = leaf->depth[3] = -2;
    leaf->refreshBounds(false);
    EXPECT_EQ(parent->childDepths[2], -2);
    EXPECT_EQ(parent->calls, 1);
}

TEST(SampleLeaf, AChangeRisesToTheRootAndStopsWhereNothingChanges)
{
    Arenas arenas;
    PixelTreeBuilder builder(arenas.nodes, arenas.arrays, nullptr, 0, 0, 32, 32, -1);
    const float origin[2] = {0, 0};
    QuadMZBNode* root = asQuad(builder.build(origin));
    // Every sample of the whole tree nearer: the root's depth follows leaf by leaf.
    forEachLeaf(root, [](MZBLeaf& leaf) {
        for (int32_t i = 0; i < leaf.count; ++i)
            leaf.depth[i] = -2;
        leaf.refreshBounds(false);
    });
    EXPECT_EQ(root->greatestDepth(), -2);
    EXPECT_EQ(root->clean, 1);
    EXPECT_EQ(root->parent->clean, 1);
}

// Regression: an equal depth written by a later sibling in the same walk must not mark the
// parent clean and hide an earlier sibling's change from the walk's refresh.
TEST(SampleLeaf, AnEqualDepthOfALaterChildKeepsTheParentsPendingChange)
{
    Arenas arenas;
    DummyMZBNodeParent* top = newDummyParent(arenas.nodes);
    auto* node = new (arenas.nodes) QuadMZBNode(top, 0);
    for (int q = 0; q < 4; ++q)
        node->childDepths[q] = -1;
    EXPECT_TRUE(writeChildDepth(node, 0, -2));
    EXPECT_FALSE(writeChildDepth(node, 1, -1));
    EXPECT_EQ(node->clean, 0);
    for (int q = 1; q < 4; ++q)
        writeChildDepth(node, q, -3);
    node->refreshFromChildren();
    EXPECT_EQ(top->childDepths[0], -2);
    EXPECT_EQ(node->clean, 1);
}

} // namespace
} // namespace vn::e3d
