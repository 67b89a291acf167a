#include "engine3d/Shape.h"

#include "engine3d/Limits.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"
#include "engine3d/TableShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace vn::e3d {
namespace {

// The vertex positions of a face, as indices into the shape's vertex list.
std::vector<int> faceIndices(const ShapeFace* face)
{
    std::vector<int> out;
    for (int32_t i = 0; i < face->count; ++i)
        out.push_back(face->items[i]->index);
    return out;
}

std::vector<std::vector<int>> allFaces(Shape& shape)
{
    shape.numberVertices();
    std::vector<std::vector<int>> out;
    for (ShapeFace* face = shape.firstFace; face; face = face->next)
        out.push_back(faceIndices(face));
    return out;
}

// A shape with `n` vertices on a circle and one face through all of them in order.
Shape* polygon(Universe& universe, int n)
{
    Shape* shape = universe.newShape("POLY", false);
    ShapeFace* face = shape->addFace();
    for (int i = 0; i < n; ++i)
        face->addVertex(shape->addVertex(float(i), float(i * i), 0));
    return shape;
}

const Vect4 kCube[8] = {{1, -1, 1, 0},  {-1, -1, 1, 0},  {-1, 1, 1, 0},  {1, 1, 1, 0},
                        {1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, 1, -1, 0}, {1, 1, -1, 0}};
const int16_t kCubeFaces[] = {1, 4, 3, 2, -1, 1, 5, 8, 4, -1, 4, 8, 7, 3, -1,
                              2, 3, 7, 6, -1, 1, 2, 6, 5, -1, 6, 7, 8, 5, -1, -2};

TEST(Shape, AFaceDropsARepeatedVertexOnlyOnceItHoldsTwo)
{
    Universe universe;
    Shape* shape = universe.newShape("S", false);
    ShapeVertex* v[3] = {shape->addVertex(0, 0, 0), shape->addVertex(1, 0, 0), shape->addVertex(0, 1, 0)};
    ShapeFace* a = shape->addFace();
    for (ShapeVertex* vertex : {v[0], v[1], v[1], v[2]})
        a->addVertex(vertex);
    ShapeFace* b = shape->addFace();
    for (ShapeVertex* vertex : {v[0], v[0], v[1]})
        b->addVertex(vertex);
    EXPECT_EQ(allFaces(*shape), (std::vector<std::vector<int>>{{0, 1, 2}, {0, 0, 1}}));
}

TEST(Shape, AFaceGrowsItsVertexArrayBeyondFour)
{
    Universe universe;
    Shape* shape = polygon(universe, 5);
    EXPECT_EQ(shape->firstFace->count, 5);
    EXPECT_EQ(shape->firstFace->capacity, 8);
}

TEST(Shape, LargeFacesAreCutIntoAFanOfQuadrilateralsFromTheEnd)
{
    const std::vector<std::pair<int, std::vector<std::vector<int>>>> cases = {
        {4, {{0, 1, 2, 3}}},
        {6, {{0, 1, 2, 3}, {0, 3, 4, 5}}},
        {7, {{0, 1, 2}, {0, 2, 3, 4}, {0, 4, 5, 6}}},
        {8, {{0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6, 7}}},
    };
    for (const auto& [n, expected] : cases) {
        Universe universe;
        Shape* shape = polygon(universe, n);
        shape->addFace()->addVertex(shape->firstVertex);   // a face after it stays last
        shape->splitPolygons();
        auto faces = allFaces(*shape);
        ASSERT_EQ(faces.size(), expected.size() + 1) << n;
        faces.pop_back();
        EXPECT_EQ(faces, expected) << n;
        EXPECT_EQ(shape->faceCount(), int32_t(expected.size() + 1));
        EXPECT_EQ(shape->lastFace->count, 1);
    }
}

TEST(Shape, NewellNormalsFollowTheVertexOrder)
{
    Universe universe;
    Shape* shape = universe.newShape("S", false);
    ShapeVertex* v[4] = {shape->addVertex(0, 0, 0), shape->addVertex(2, 0, 0), shape->addVertex(2, 2, 0),
                         shape->addVertex(0, 2, 0)};
    ShapeFace* up = shape->addFace();
    for (ShapeVertex* vertex : v)
        up->addVertex(vertex);
    ShapeFace* down = shape->addFace();
    for (int i = 3; i >= 0; --i)
        down->addVertex(v[i]);
    ShapeFace* line = shape->addFace();
    line->addVertex(v[0]);
    line->addVertex(v[1]);
    shape->ensureNormals();
    EXPECT_EQ(up->normal, (Vect3{0, 0, 1}));
    EXPECT_EQ(down->normal, (Vect3{0, 0, -1}));
    EXPECT_EQ(line->normal, (Vect3{0, 0, 0}));
    EXPECT_TRUE(shape->normalsValid);
}

TEST(Shape, VertexNormalsSumTheNeighboursThatShareEachCorner)
{
    Universe universe;
    Shape* shape = universe.newShape("S", false);
    // Two faces meeting at the edge x = 0: one in the plane z = 0, one in the plane x = 0.
    ShapeVertex* a = shape->addVertex(0, 0, 0);
    ShapeVertex* b = shape->addVertex(0, 1, 0);
    ShapeVertex* c = shape->addVertex(1, 1, 0);
    ShapeVertex* d = shape->addVertex(0, 1, 1);
    ShapeFace* flat = shape->addFace();
    for (ShapeVertex* v : {a, c, b})
        flat->addVertex(v);
    ShapeFace* wall = shape->addFace();
    for (ShapeVertex* v : {a, b, d})
        wall->addVertex(v);
    flat->addNeighbour(wall);
    shape->ensureNormals();
    ASSERT_NE(flat->vertexNormals, nullptr);
    EXPECT_EQ(wall->vertexNormals, nullptr);   // no neighbours of its own
    Vect3 n = flat->normal, m = wall->normal;
    const Vect4 shared{n.x + m.x, n.y + m.y, n.z + m.z, 0};
    for (int corner : {0, 2}) {   // a and b
        EXPECT_FLOAT_EQ(flat->vertexNormals[corner].x, shared.x);
        EXPECT_FLOAT_EQ(flat->vertexNormals[corner].z, shared.z);
    }
    EXPECT_FLOAT_EQ(flat->vertexNormals[1].x, n.x);   // c is not on the wall
    EXPECT_FLOAT_EQ(flat->vertexNormals[1].z, n.z);
}

TEST(Shape, EdgesJoinEachPairOfVerticesOnce)
{
    Universe universe;
    Shape* cube = shapeFromTables(universe, kCube, 8, kCubeFaces, "CUBE");
    cube->buildEdges();
    EXPECT_EQ(cube->edgeCount(), 12);
    EXPECT_EQ(cube->firstEdge->first->index, 0);    // 1-4, first seen direction first
    EXPECT_EQ(cube->firstEdge->second->index, 3);

    Shape* quad = polygon(universe, 4);
    ShapeFace* repeat = quad->addFace();   // repeats the side 1-2 backwards
    repeat->addVertex(quad->vertexAt(2));
    repeat->addVertex(quad->vertexAt(1));
    quad->buildEdges();
    EXPECT_EQ(quad->edgeCount(), 4);
    quad->buildEdges();   // rebuilding starts afresh
    EXPECT_EQ(quad->edgeCount(), 4);
}

TEST(Shape, VertexArraysArePaddedToFourAndIndexTheEdges)
{
    Universe universe;
    Shape* shape = polygon(universe, 5);
    shape->buildEdges();
    shape->ensureVertexArrays();
    ShapeVertexArrays* arrays = shape->vertexArrays.get();
    ASSERT_NE(arrays, nullptr);
    EXPECT_EQ(arrays->paddedCount, 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arrays->x) % 16, 0u);
    EXPECT_EQ(arrays->x[4], 4);
    EXPECT_EQ(arrays->y[4], 16);
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(arrays->x[i] + arrays->y[i] + arrays->z[i], 0);
    ASSERT_EQ(arrays->edgeCount, 5);
    EXPECT_EQ(arrays->edges[8], 4);   // the closing edge 4-0
    EXPECT_EQ(arrays->edges[9], 0);

    // A refresh keeps them; the next request does not rebuild.
    shape->notify();
    EXPECT_EQ(shape->vertexCount, -1);
    shape->ensureVertexArrays();
    EXPECT_EQ(shape->vertexArrays.get(), arrays);
}

TEST(Shape, AShapeWithoutVerticesHasEmptyArraysAndBounds)
{
    Universe universe;
    Shape* shape = universe.newShape("EMPTY", false);
    shape->ensureVertexArrays();
    EXPECT_EQ(shape->vertexArrays->paddedCount, 0);
    EXPECT_EQ(shape->vertexArrays->x, nullptr);
    shape->computeBounds();
    EXPECT_FALSE(shape->bounds.valid);
    EXPECT_FALSE(shape->checkNeighbourhood());
    EXPECT_EQ(shape->hasNeighbourhood, 0);
}

TEST(Shape, BoxCornersGoIntoTheFirstEightVertices)
{
    Universe universe;
    Shape* cube = shapeFromTables(universe, kCube, 8, kCubeFaces, "CUBE");
    cube->ensureVertexArrays();
    BoundingBox box;
    box.min = {-1, -2, -3, 0};
    box.max = {1, 2, 3, 0};
    cube->setBoxCorners(box);
    EXPECT_EQ(cube->vertexArrays.get(), nullptr);
    EXPECT_EQ(cube->vertexAt(1)->x, 1);
    EXPECT_EQ(cube->vertexAt(1)->y, -2);
    EXPECT_EQ(cube->vertexAt(1)->z, -3);
    EXPECT_EQ(cube->vertexAt(8)->x, -1);
    EXPECT_EQ(cube->vertexAt(8)->y, -2);
    EXPECT_EQ(cube->vertexAt(8)->z, 3);
}

TEST(Shape, CentreHeightCentresTheBoxOnZ)
{
    Universe universe;
    Shape* shape = universe.newShape("S", false);
    shape->addVertex(5, 1, 2);
    shape->addVertex(-3, 0, 6);
    shape->computeBounds();
    shape->centreHeight();
    EXPECT_FALSE(shape->computed);   // refreshed
    shape->computeBounds();
    EXPECT_EQ(shape->bounds.min.z, -2);
    EXPECT_EQ(shape->bounds.max.z, 2);
    EXPECT_EQ(shape->bounds.min.x, -3);
}

TEST(Shape, TableShapesSkipBadIndicesAndMayHaveNoFaces)
{
    Universe universe;
    const int16_t onlyEnd[] = {-2};
    Shape* bare = shapeFromTables(universe, kCube, 8, onlyEnd, "BARE");
    EXPECT_EQ(bare->countVertices(), 8);
    EXPECT_EQ(bare->firstFace, nullptr);
    const int16_t bad[] = {1, 9, 0, 2, -1, -2};
    Shape* skipped = shapeFromTables(universe, kCube, 8, bad, "BAD");
    EXPECT_EQ(allFaces(*skipped), (std::vector<std::vector<int>>{{0, 1}}));
    // A taken name keeps the numbered name of the creation.
    Shape* again = shapeFromTables(universe, kCube, 8, onlyEnd, "BARE");
    EXPECT_STRNE(again->getName(), "BARE");
}

TEST(Shape, TheUnitBoxHasItsCornersAtRootThree)
{
    Universe universe;
    Shape* box = makeUnitBox(universe);
    EXPECT_STREQ(box->getName(), "BB");
    EXPECT_EQ(box->countVertices(), 8);
    EXPECT_EQ(box->faceCount(), 6);
    EXPECT_EQ(box->edgeCount(), 12);
    for (ShapeVertex* v = box->firstVertex; v; v = v->next)
        EXPECT_FLOAT_EQ(v->x * v->x + v->y * v->y + v->z * v->z, 3);
    for (ShapeFace* face = box->firstFace; face; face = face->next)   // outward normals
        EXPECT_GT(face->normal.x * face->items[0]->x + face->normal.y * face->items[0]->y +
                      face->normal.z * face->items[0]->z,
                  0);
}

TEST(Shape, ReplacingAShapeSwitchesItsObjects)
{
    Universe universe;
    Shape* old = universe.newShape("OLD", false);
    Shape* replacement = universe.newShape("NEW", false);
    objet* a = universe.newObject("A", false);
    objet* b = universe.newObject("B", false);
    a->setShape(old);
    b->setShape(old);
    EXPECT_TRUE(old->isInUse());
    old->replaceBy(replacement);
    EXPECT_EQ(a->shape, replacement);
    EXPECT_EQ(b->shape, replacement);
    EXPECT_FALSE(old->isInUse());
    EXPECT_EQ(old->removeUnlessUsed(true), 0);
    EXPECT_EQ(replacement->removeUnlessUsed(true), 10);
}

TEST(Shape, TheVertexAndFaceListsStopAtTheLimit)
{
    Universe universe;
    Shape* shape = universe.newShape("BIG", false);
    ShapeVertex* v = shape->addVertex(0, 0, 0);
    ShapeFace* face = shape->addFace();
    for (int i = 1; i < kMaxListItems; ++i)
        face->addVertex(i % 2 ? nullptr : v);   // alternate, so nothing is dropped as a repeat
    EXPECT_EQ(face->count, kMaxListItems - 1);
    EXPECT_TRUE(face->addVertex(v));
    EXPECT_FALSE(face->addVertex(nullptr));
    EXPECT_EQ(face->count, kMaxListItems);
    face->truncate(0);
    for (int i = 1; i < kMaxListItems; ++i)
        shape->addVertex(0, 0, 0);
    EXPECT_EQ(shape->addVertex(0, 0, 0), nullptr);
}

} // namespace
} // namespace vn::e3d
