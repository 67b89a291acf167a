// Shapes: the polygon meshes of a universe. A Shape is a node of the universe's shape list that
// owns three singly linked lists of plain records from the scene heap: vertices, edges (each
// undirected vertex pair once) and faces (vertex pointers in the order that gives the face its
// orientation, a normal, optional smoothed per-corner normals and a list of neighbour faces that
// take part in the smoothing). Objects refer to a shape and may share it; the objects that use
// one shape form a chain that starts at the shape (firstUser) and goes on through each object's
// nextShapeUser.
//
// A shape is filled by the universe text reader or a generator, then prepared (ShapeTopology.cpp:
// faces of more than four vertices cut into quadrilaterals, Newell face normals, summed vertex
// normals of faces with neighbours, edges). Two derived structures are built on first use under
// the universe lock, because render workers ask for them: the face tree (FaceTree.h) and
// the vertex arrays (x, y, z as separate aligned arrays, and the edges as index pairs). Every
// change of geometry ends in a refresh, which drops the cached counts, bounds, normals,
// neighbourhood answer and face tree; the vertex arrays survive until setBoxCorners or the
// destructor.
#pragma once

#include "engine3d/UniNode.h"
#include "engine3d/VectMath.h"

#include <cstdint>
#include <memory>

namespace vn::e3d {

class FaceTreeHolder;
class TovColor;
class objet;

// The bounding part of shapes and objects.
class Boundable {
public:
    virtual ~Boundable() = default;
    // A shape from its vertices, an object from its parts and shape.
    virtual void computeBounds() = 0;

    BoundingBox bounds;      // valid = not empty
    bool computed = false;   // the bounds hold for the current geometry
};

struct ShapeVertex : SceneHeapObject {
    ShapeVertex* next = nullptr;
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    int32_t index = 0;       // position in the vertex list, numbered with the normals
    int32_t stamp = 0;       // scratch of the vertex-normal computation and of face-tree leaves
    int32_t leafIndex = 0;   // leaf-local number given by the face-tree leaf build
    void* scratch = nullptr; // per-operation pointer of the topology operations
};

struct ShapeEdge : SceneHeapObject {
    ShapeEdge* next = nullptr;
    ShapeVertex* first = nullptr;
    ShapeVertex* second = nullptr;
};

struct ShapeFace;

struct FaceNeighbour : SceneHeapObject {
    FaceNeighbour* next = nullptr;
    ShapeFace* face = nullptr;
};

struct ShapeFace : SceneHeapObject {
    ShapeFace();
    ~ShapeFace();
    ShapeFace(const ShapeFace&) = delete;
    ShapeFace& operator=(const ShapeFace&) = delete;

    // Appends the vertex unless the face holds two or more vertices and the last one is this
    // vertex; the array doubles when full. False (nothing appended, one log line) beyond
    // kMaxListItems vertices or when memory runs out.
    bool addVertex(ShapeVertex* vertex);
    // Appends a neighbour (no duplicate test); false beyond kMaxListItems neighbours.
    bool addNeighbour(ShapeFace* face);
    bool hasNeighbours() const { return firstNeighbour != nullptr; }
    // Drops the last vertices until `count` remain.
    void truncate(int32_t count);

    // Newell's normal of the vertices, scaled to length 1 (0, 0, 0 when degenerate).
    void computeNormal();
    // For a face with neighbours: each corner normal = this face's normal plus the normals of
    // the neighbours that share that corner's vertex (sums, not normalised).
    void computeVertexNormals();

    ShapeFace* next = nullptr;
    Vect4* vertexNormals = nullptr;   // one per vertex when smoothed, else null
    int32_t normalsCapacity = 0;      // entries allocated in vertexNormals
    int32_t count = 0;
    int32_t capacity = 0;
    ShapeVertex** items = nullptr;
    Vect3 normal;
    FaceNeighbour* firstNeighbour = nullptr;
    FaceNeighbour* lastNeighbour = nullptr;
    int32_t neighbourCount = 0;
    int32_t number = 0;   // scratch of the file writer (faces numbered from 1)
};

// The vertex coordinates for four-lane code and the edges as index pairs.
struct ShapeVertexArrays {
    ShapeVertexArrays() = default;
    ~ShapeVertexArrays();
    ShapeVertexArrays(const ShapeVertexArrays&) = delete;
    ShapeVertexArrays& operator=(const ShapeVertexArrays&) = delete;

    float* x = nullptr;   // 16-byte aligned, paddedCount entries, padding 0
    float* y = nullptr;
    float* z = nullptr;
    int32_t paddedCount = 0;
    int32_t* edges = nullptr;   // 2 x edgeCount vertex indices
    int32_t edgeCount = 0;
};

class Shape : public UniNode, public Boundable {
public:
    explicit Shape(UniNodeList* owner);
    // The face tree, the vertex arrays, every face, edge and vertex.
    ~Shape() override;

    // A vertex at the tail; the vertex count becomes unknown. Null (one log line) when the shape
    // already holds kMaxListItems vertices or memory runs out.
    ShapeVertex* addVertex(float x, float y, float z);
    ShapeEdge* addEdge();
    // An empty face at the tail; null beyond kMaxListItems faces or without memory.
    ShapeFace* addFace();

    bool isInUse() override { return firstUser != nullptr; }
    // Every object that uses this shape takes `other` when it is a shape, else none.
    void replaceBy(UniNode* other) override;
    // Drops the derived data (not the vertex arrays) and refreshes the objects that use it.
    void refresh(int stamp) override;
    void computeBounds() override;
    // The target's shape of the same name, or a copy made there (vertices, faces, neighbours,
    // two-sidedness), prepared.
    Shape* copyInto(Universe& target) override;
    // The universe's colour scans ask every shape; shapes never use a colour.
    bool usesColour(const TovColor*) const { return false; }

    // The face tree, built once under the universe lock (faces of 3 or 4 vertices only).
    void ensureTopology();
    // The vertex arrays, built once under the universe lock.
    void ensureVertexArrays();
    // Whether some face has neighbours; the answer is kept in hasNeighbourhood.
    bool checkNeighbourhood();
    // The eight corners of the box into the first eight vertices; drops the vertex arrays.
    void setBoxCorners(const BoundingBox& box);
    // The centre of the vertices' box; the origin without vertices.
    Vect4 boxCentre() const;
    // Moves the vertices along z so that their box is centred at z = 0, then refreshes.
    void centreHeight();

    // Topology (ShapeTopology.cpp).
    void splitPolygons();
    void ensureNormals();
    int32_t numberVertices();
    void computeFaceNormals();
    void computeVertexNormals();
    void buildEdges();

    // The vertex count, counted (and kept) when unknown.
    int32_t countVertices();
    int32_t faceCount() const { return m_faceCount; }
    int32_t edgeCount() const { return m_edgeCount; }
    // The n-th vertex (1-based) by walking the list; null out of range.
    ShapeVertex* vertexAt(int32_t n) const;

    objet* firstUser = nullptr;
    ShapeVertex* firstVertex = nullptr;
    ShapeVertex* lastVertex = nullptr;
    ShapeEdge* firstEdge = nullptr;
    ShapeEdge* lastEdge = nullptr;
    ShapeFace* firstFace = nullptr;
    ShapeFace* lastFace = nullptr;
    std::unique_ptr<FaceTreeHolder> topology;
    std::unique_ptr<ShapeVertexArrays> vertexArrays;
    int32_t vertexCount = -1;
    bool normalsValid = false;
    bool twoSidedFaces = false;   // "TwoSidedFaces": the renderer draws both sides of every face
    int16_t hasNeighbourhood = -1;   // -1 unknown, 0 no face has neighbours, 1 some face has

private:
    void deleteEdges();
    void dropVertexArrays();

    int32_t m_vertexTotal = 0;   // vertices appended (the limit's count)
    int32_t m_faceCount = 0;
    int32_t m_edgeCount = 0;
};

// The stamps that mark vertices during one vertex-normal computation or one face-tree leaf
// build; one counter for both, so a stamp of one never passes for the other's.
int32_t nextVertexStamp();

// Split, normals, and edges when asked.
void prepareShape(Shape& shape, bool withEdges);
// The three steps on every shape of the universe.
void prepareUniverseShapes(Universe& universe);

} // namespace vn::e3d
