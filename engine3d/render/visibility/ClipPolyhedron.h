// A small convex polyhedron with shared vertices and edges, clipped plane by plane: the renderer
// builds an object's bounding box as one (eight vertices, six four-sided faces), lets a view
// volume clip it and reads the surviving vertices back to bound the box on the picture.
//
// Faces are rings of edge references. An edge is walked from start to end by its left face and
// from end to start by its right face (null until a second face claims it), so the start vertex
// of an edge as seen from a face F is the edge's start when F is its left face, else its end.
// Clipping by one plane keeps the polyhedron closed: the cut edges get a new vertex on the plane,
// every face that the plane cuts gets an edge along the cut, and those edges form a cap face.
//
// Every node comes from the polyhedron's heap allocator (the wireframe drawing's own, not
// thread-safe heap); a node whose block cannot be had is not made, and the clip that needed it
// answers false.
#pragma once

#include "engine3d/EngineHeap.h"
#include "engine3d/Node.h"
#include "engine3d/VectMath.h"

#include <cstddef>
#include <cstdint>

namespace vn::e3d {

class ClipPlane;

// The placement-delete partner of allocation from a heap allocator: gives the block back (the
// allocator argument is not used). Runs when a constructor fails after its block was taken.
void heapDelete(void* block, HeapAllocator& allocator);

// Nodes of a polyhedron: made with new (allocator), deleted through their lists.
class CPNode : public Node {
public:
    static void* operator new(std::size_t size, HeapAllocator& allocator) noexcept
    {
        return allocator.allocate(unsigned(size));
    }
    static void operator delete(void* block, HeapAllocator& allocator) { heapDelete(block, allocator); }
    static void operator delete(void* block) { heapFree(block); }
};

// The outside flag is the node's second flag byte.
class CPVertex : public CPNode {
public:
    CPVertex(float px, float py, float pz) : x(px), y(py), z(pz) {}
    bool isOutside() const { return marked != 0; }
    void setOutside(bool on) { marked = on ? 1 : 0; }

    float x;
    float y;
    float z;
};

class CPFace;

// The cut flag is the node's second flag byte.
class CPEdge : public CPNode {
public:
    CPEdge(CPVertex* from, CPVertex* to, CPFace* left) : start(from), end(to), leftFace(left) {}
    bool isCut() const { return marked != 0; }
    void setCut(bool on) { marked = on ? 1 : 0; }
    // The edge's ends as the face walks it.
    CPVertex* startSeenFrom(const CPFace* face) const { return face == leftFace ? start : end; }
    CPVertex* endSeenFrom(const CPFace* face) const { return face == leftFace ? end : start; }

    CPVertex* start;
    CPVertex* end;
    CPFace* leftFace;
    CPFace* rightFace = nullptr;
    uint8_t startReplaced = 0;
    uint8_t endReplaced = 0;
};

class CPEdgeRef : public CPNode {
public:
    explicit CPEdgeRef(CPEdge* referenced) : edge(referenced) {}

    CPEdge* edge;
};

class CPFace : public CPNode {
public:
    // A reference to the edge at the end of the boundary, or right after `reference`; false
    // when no block could be had.
    bool appendEdge(CPEdge* edge, HeapAllocator& allocator);
    bool insertEdgeAfter(CPEdgeRef* reference, CPEdge* edge, HeapAllocator& allocator);
    CPEdgeRef* firstRef() const { return static_cast<CPEdgeRef*>(boundary.first()); }
    CPEdgeRef* refAfter(const CPEdgeRef* reference) const { return static_cast<CPEdgeRef*>(boundary.after(reference)); }

    NodeList boundary;   // CPEdgeRef, in walking order
};

// The vertices a clipped polyhedron exports.
inline constexpr int kMaxExportedVertices = 50;
struct PolyhedronPoints {
    int32_t count = 0;
    Vect4 points[kMaxExportedVertices];
};

class ClipPolyhedron {
public:
    ClipPolyhedron() = default;
    explicit ClipPolyhedron(HeapAllocator& allocator) { init(allocator); }
    // The lists delete their nodes (a face its edge references first).
    ~ClipPolyhedron() = default;
    ClipPolyhedron(const ClipPolyhedron&) = delete;
    ClipPolyhedron& operator=(const ClipPolyhedron&) = delete;

    // Empties the three lists and takes the allocator.
    void init(HeapAllocator& allocator);
    // Null when no block could be had.
    CPVertex* addVertex(const Vect4& point);
    // A face whose boundary visits the vertices in array order (or the reverse); an edge
    // already walked the other way by another face is shared. False when a block was missing.
    bool addFace(CPVertex* const* vertices, int16_t count, bool reversed);
    // Keeps the part where a x + b y + c z + d > 0; false when no vertex is left (or when a
    // block was missing: the box then counts as clipped away).
    bool clipByPlane(const ClipPlane& plane);
    // The vertices in list order (at most kMaxExportedVertices).
    void exportVertices(PolyhedronPoints& out) const;
    // Every vertex z below the value becomes the value.
    void raiseZ(float value);

    int vertexCount() const { return vertices.count(); }
    int edgeCount() const { return edges.count(); }
    int faceCount() const { return faces.count(); }

    HeapAllocator* allocator = nullptr;
    NodeList vertices;   // CPVertex
    NodeList edges;      // CPEdge
    NodeList faces;      // CPFace

private:
    CPEdge* findEdge(const CPVertex* start, const CPVertex* end) const;
    bool cutEdges(const ClipPlane& plane);
    bool buildCap();
    void orderCap(CPFace& cap);
};

} // namespace vn::e3d
