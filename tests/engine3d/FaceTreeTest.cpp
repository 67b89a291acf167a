#include "engine3d/FaceTree.h"

#include "engine3d/Shape.h"
#include "engine3d/Universe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

// Quadrilaterals of side 1 in the plane z = 0, the i-th with its first corner at (x(i), y(i)).
template <class Corner>
Shape* quads(Universe& universe, int count, Corner corner)
{
    Shape* shape = universe.newShape("QUADS", false);
    for (int i = 0; i < count; ++i) {
        auto [x, y] = corner(i);
        ShapeFace* face = shape->addFace();
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            face->addVertex(shape->addVertex(x + float(dx), y + float(dy), 0));
    }
    shape->ensureNormals();
    return shape;
}

Shape* row(Universe& universe, int count)
{
    return quads(universe, count, [](int i) { return std::pair{float(2 * i), 0.0f}; });
}

// Records what a walk asks for; enters every box.
class Recorder : public IFacesSampler {
public:
    bool enterBox(const BoundingBox& box, int32_t*, const FaceTreeQuery&, int32_t* cookie) override
    {
        events.push_back("enter");
        *cookie = 7;
        boxes.push_back(box);
        return true;
    }
    int32_t leaveBox(int32_t cookie) override
    {
        events.push_back("leave " + std::to_string(cookie));
        return cookie;
    }
    int32_t sampleLeaf(const LeafFaceData& data, int32_t*, const FaceTreeQuery&) override
    {
        events.push_back("leaf " + std::to_string(data.faces.count) + " at " + std::to_string(data.vertices.x[0]));
        return 1;
    }

    std::vector<std::string> events;
    std::vector<BoundingBox> boxes;
};

FTNode* treeOf(Shape* shape)
{
    shape->ensureTopology();
    return shape->topology->root.get();
}

int32_t walk(Shape* shape, Recorder& recorder, const float viewpoint[3])
{
    int32_t clip = 0;
    FaceTreeQuery query;
    query.viewpoint = viewpoint;
    return shape->topology->visit(&clip, recorder, query);
}

TEST(FaceTree, TwoHundredFacesFitInOneLeaf)
{
    Universe universe;
    EXPECT_TRUE(treeOf(row(universe, 200))->isLeaf());
    auto* parent = treeOf(row(universe, 201));
    ASSERT_FALSE(parent->isLeaf());
    EXPECT_TRUE(static_cast<FTParent*>(parent)->first->isLeaf());
    EXPECT_TRUE(static_cast<FTParent*>(parent)->second->isLeaf());
}

TEST(FaceTree, OnlyTrianglesAndQuadrilateralsEnterTheTree)
{
    Universe universe;
    Shape* shape = row(universe, 3);
    ShapeFace* segment = shape->addFace();
    segment->addVertex(shape->firstVertex);
    segment->addVertex(shape->lastVertex);
    ShapeFace* pentagon = shape->addFace();
    for (ShapeVertex* v = shape->firstVertex; pentagon->count < 5; v = v->next)
        pentagon->addVertex(v);
    auto* leaf = static_cast<FTLeaf*>(treeOf(shape));
    EXPECT_EQ(leaf->data.faces.count, 3);
    EXPECT_EQ(leaf->data.vertices.count, 12);

    Universe other;
    auto* empty = static_cast<FTLeaf*>(treeOf(other.newShape("NONE", false)));
    EXPECT_EQ(empty->box.valid, 0);
    Recorder recorder;
    const float eye[3] = {0, 0, 0};
    EXPECT_EQ(walk(static_cast<Shape*>(other.shapes->first()), recorder, eye), 0);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(FaceTree, ACutThatLeavesTooFewFacesSplitsInListOrder)
{
    Universe universe;
    // 200 faces start at x = 0 and one at x = 10: the cut at the middle leaves one face above.
    Shape* shape = quads(universe, 201, [](int i) { return std::pair{i == 200 ? 10.0f : 0.0f, float(i % 7) * 0.01f}; });
    auto* root = static_cast<FTParent*>(treeOf(shape));
    ASSERT_FALSE(root->isLeaf());
    EXPECT_EQ(static_cast<FTLeaf*>(root->first.get())->data.faces.count, 101);
    EXPECT_EQ(static_cast<FTLeaf*>(root->second.get())->data.faces.count, 100);
}

TEST(FaceTree, ACutBySpaceKeepsTheFirstVertexOnThePlaneLow)
{
    Universe universe;
    // 150 faces from x = 0 and 150 from x = 100; the box is padded symmetrically, so its middle
    // is x = 50.5: move one face's first vertex exactly there.
    Shape* shape = quads(universe, 300, [](int i) { return std::pair{i < 150 ? 0.0f : 100.0f, float(i) * 0.001f}; });
    ShapeFace* f = shape->firstFace;
    for (int i = 0; i < 160; ++i)
        f = f->next;
    f->items[0]->x = 50.5f;
    auto* root = static_cast<FTParent*>(treeOf(shape));
    EXPECT_EQ(static_cast<FTLeaf*>(root->first.get())->data.faces.count, 151);
    EXPECT_EQ(static_cast<FTLeaf*>(root->second.get())->data.faces.count, 149);
}

TEST(FaceTree, SmallLeavesAreSampledWithoutABoxTest)
{
    Universe universe;
    const float eye[3] = {0, 0, 0};
    Recorder small;
    treeOf(row(universe, 9));
    EXPECT_EQ(walk(static_cast<Shape*>(universe.shapes->last()), small, eye), 1);
    EXPECT_EQ(small.events, (std::vector<std::string>{"leaf 9 at 0.000000"}));
    Recorder ten;
    treeOf(row(universe, 10));
    EXPECT_EQ(walk(static_cast<Shape*>(universe.shapes->last()), ten, eye), 7);
    EXPECT_EQ(ten.events, (std::vector<std::string>{"enter", "leaf 10 at 0.000000", "leave 7"}));
}

TEST(FaceTree, TheNearerChildIsVisitedFirstAndTiesGoSecondFirst)
{
    Universe universe;
    Shape* shape = quads(universe, 400, [](int i) { return std::pair{i < 200 ? 0.0f : 100.0f, float(i % 10)}; });
    auto* root = static_cast<FTParent*>(treeOf(shape));
    ASSERT_TRUE(root->first->isLeaf());
    const float nearFirst[3] = {-50, 0, 0};
    Recorder a;
    walk(shape, a, nearFirst);
    EXPECT_EQ(a.events[1], "enter");
    EXPECT_EQ(a.events[2], "leaf 200 at 0.000000");
    const float nearSecond[3] = {200, 0, 0};
    Recorder b;
    walk(shape, b, nearSecond);
    EXPECT_EQ(b.events[2], "leaf 200 at 100.000000");
    float middle[3] = {(root->first->centre.x + root->second->centre.x) / 2, root->first->centre.y, 0};
    middle[1] = (root->first->centre.y + root->second->centre.y) / 2;
    Recorder c;
    walk(shape, c, middle);
    EXPECT_EQ(c.events[2], "leaf 200 at 100.000000");
}

TEST(FaceTree, LeavesHoldFourLaneArrays)
{
    Universe universe;
    Shape* shape = universe.newShape("MIX", false);
    ShapeVertex* v[4] = {shape->addVertex(0, 0, 0), shape->addVertex(1, 0, 0), shape->addVertex(1, 1, 0),
                         shape->addVertex(0, 1, 0)};
    ShapeFace* quad = shape->addFace();
    for (ShapeVertex* vertex : v)
        quad->addVertex(vertex);
    ShapeFace* triangle = shape->addFace();
    for (ShapeVertex* vertex : {v[2], v[1], v[0]})
        triangle->addVertex(vertex);
    shape->ensureNormals();
    const LeafFaceData& data = static_cast<FTLeaf*>(treeOf(shape))->data;
    EXPECT_EQ(data.vertices.count, 4);
    EXPECT_EQ(data.faces.count, 2);
    const int16_t expected[8] = {0, 1, 2, 3, 2, 1, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(data.faces.quads[i], expected[i]) << i;
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(data.faces.quads[i], 0);   // padding faces
    EXPECT_EQ(data.faces.normalZ[0], 1);
    EXPECT_EQ(data.faces.normalZ[1], -1);
    EXPECT_EQ(data.faces.normalZ[2], 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.vertices.x) % 16, 0u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(data.cornerQuads[i], -1);   // no corner normals
    EXPECT_EQ(data.cornerNormals.count, 0);
}

TEST(FaceTree, CornerNormalsAreSharedWithinTheTolerance)
{
    Universe universe;
    Shape* shape = row(universe, 2);
    ShapeFace* first = shape->firstFace;
    ShapeFace* second = first->next;
    first->addNeighbour(second);
    shape->computeVertexNormals();
    ASSERT_NE(first->vertexNormals, nullptr);
    first->vertexNormals[1].x = 5e-5f;   // within 1e-4 of (0, 0, 1)
    const LeafFaceData& data = static_cast<FTLeaf*>(treeOf(shape))->data;
    EXPECT_EQ(data.cornerNormals.count, 1);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(data.cornerQuads[j], 0);
        EXPECT_EQ(data.cornerQuads[4 + j], -1);
    }
    EXPECT_EQ(data.cornerNormals.x[1], 1);   // padding (1, 0, 0)
    EXPECT_EQ(data.cornerNormals.y[1], 0);
}

TEST(FaceTree, AFlatShapeGetsAThinBox)
{
    Universe universe;
    Shape* shape = row(universe, 3);   // x from 0 to 5, y from 0 to 1, z = 0
    FTNode* leaf = treeOf(shape);
    float diagonal = std::sqrt(25.0f + 1.0f);
    EXPECT_NEAR(leaf->box.max.z - leaf->box.min.z, 2e-4f * diagonal, 1e-7f);
    EXPECT_NEAR(leaf->box.min.x, -1e-4f * diagonal, 1e-7f);
    EXPECT_FLOAT_EQ(leaf->centre.x, 2.5f);
}

TEST(FaceTree, ClusteredFacesKeepTheTreeShallow)
{
    Universe universe;
    // Faces clustered so that every cut by space would peel off ten of them.
    Shape* shape = quads(universe, 20000, [](int i) { return std::pair{std::ldexp(1.0f, -(i / 10)), 0.0f}; });
    FTNode* root = treeOf(shape);
    int deepest = 0;
    std::vector<std::pair<FTNode*, int>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (!node->isLeaf()) {
            pending.push_back({static_cast<FTParent*>(node)->first.get(), depth + 1});
            pending.push_back({static_cast<FTParent*>(node)->second.get(), depth + 1});
        }
    }
    EXPECT_LE(deepest, kMaxFaceTreeCutDepth + 10);
}

} // namespace
} // namespace vn::e3d
