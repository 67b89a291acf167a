// Render workers ask for the derived data of shapes and objects at the same time; each is built
// once, under the universe lock.
#include "engine3d/PartTree.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/Universe.h"
#include "engine3d/FaceTree.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vn::e3d {
namespace {

TEST(DerivedData, WorkersAskingTogetherGetOneBuild)
{
    Universe universe;
    Shape* shape = universe.newShape("GRID", false);
    for (int i = 0; i < 1000; ++i) {
        ShapeFace* face = shape->addFace();
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            face->addVertex(shape->addVertex(float(i % 40 + dx), float(i / 40 + dy), 0));
    }
    prepareShape(*shape, true);
    objet* tile = universe.newObject("TILE", false);
    tile->setShape(shape);
    objet* floor = universe.newObject("FLOOR", false);
    for (int i = 0; i < 50; ++i)
        floor->createPlacedSO({float(i) * 50, 0, 0}, {}, {1, 1, 1}, 1, tile);

    constexpr int kWorkers = 4;
    struct Seen {
        FaceTreeHolder* tree = nullptr;
        ShapeVertexArrays* arrays = nullptr;
        SORefBinNode* parts = nullptr;
    };
    std::vector<Seen> seen(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            shape->ensureTopology();
            shape->ensureVertexArrays();
            floor->buildPartTree();
            seen[std::size_t(w)] = {shape->topology.get(), shape->vertexArrays.get(), floor->partTree.get()};
        });
    for (std::thread& worker : workers)
        worker.join();
    for (const Seen& s : seen) {
        EXPECT_EQ(s.tree, seen[0].tree);
        EXPECT_EQ(s.arrays, seen[0].arrays);
        EXPECT_EQ(s.parts, seen[0].parts);
    }
    ASSERT_NE(seen[0].tree, nullptr);
    EXPECT_FALSE(seen[0].tree->root->isLeaf());
    EXPECT_EQ(seen[0].arrays->edgeCount, shape->edgeCount());
    EXPECT_EQ(seen[0].parts->inner, 1);
}

} // namespace
} // namespace vn::e3d
