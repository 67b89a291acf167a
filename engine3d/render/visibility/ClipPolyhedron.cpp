#include "engine3d/render/visibility/ClipPolyhedron.h"

#include "core/FatalLog.h"
#include "engine3d/render/visibility/ClipPlane.h"

namespace vn::e3d {

void heapDelete(void* block, HeapAllocator&) { heapFree(block); }

// ---- faces -------------------------------------------------------------------------------

bool CPFace::appendEdge(CPEdge* edge, HeapAllocator& allocator)
{
    CPEdgeRef* reference = new (allocator) CPEdgeRef(edge);
    if (!reference)
        return false;
    boundary.append(reference);
    return true;
}

bool CPFace::insertEdgeAfter(CPEdgeRef* after, CPEdge* edge, HeapAllocator& allocator)
{
    CPEdgeRef* reference = new (allocator) CPEdgeRef(edge);
    if (!reference)
        return false;
    boundary.insertAfter(reference, after);
    return true;
}

// ---- building ----------------------------------------------------------------------------

void ClipPolyhedron::init(HeapAllocator& heap)
{
    allocator = &heap;
    faces.clear();
    edges.clear();
    vertices.clear();
}

CPVertex* ClipPolyhedron::addVertex(const Vect4& point)
{
    CPVertex* vertex = new (*allocator) CPVertex(point.x, point.y, point.z);
    if (vertex)
        vertices.append(vertex);
    return vertex;
}

CPEdge* ClipPolyhedron::findEdge(const CPVertex* start, const CPVertex* end) const
{
    for (CPEdge* edge : NodesOf<CPEdge>(edges))
        if (edge->start == start && edge->end == end)
            return edge;
    return nullptr;
}

bool ClipPolyhedron::addFace(CPVertex* const* corners, int16_t count, bool reversed)
{
    CPFace* face = new (*allocator) CPFace();
    if (!face)
        return false;
    faces.append(face);
    for (int k = 0; k < count; ++k) {
        CPVertex* from;
        CPVertex* to;
        if (!reversed) {
            from = corners[k];
            to = corners[k + 1 < count ? k + 1 : 0];
        } else {
            const int i = count - 1 - k;
            from = corners[i];
            to = corners[i > 0 ? i - 1 : count - 1];
        }
        CPEdge* edge = findEdge(to, from);
        if (edge) {
            edge->rightFace = face;
        } else {
            edge = new (*allocator) CPEdge(from, to, face);
            if (!edge)
                return false;
            edges.append(edge);
        }
        if (!face->appendEdge(edge, *allocator))
            return false;
    }
    return true;
}

// ---- clipping ----------------------------------------------------------------------------

bool ClipPolyhedron::clipByPlane(const ClipPlane& plane)
{
    // 1. Classify the vertices.
    for (CPVertex* vertex : NodesOf<CPVertex>(vertices))
        vertex->setOutside(plane.valueAt(vertex->x, vertex->y, vertex->z) <= 0);

    // 2. Edges wholly outside go, after every reference to them.
    auto outsideEdge = [](const CPEdge* edge) { return edge->start->isOutside() && edge->end->isOutside(); };
    for (CPFace* face : NodesOf<CPFace>(faces))
        for (CPEdgeRef* reference : NodesOf<CPEdgeRef>(face->boundary))
            if (outsideEdge(reference->edge))
                delete reference;
    for (CPEdge* edge : NodesOf<CPEdge>(edges))
        if (outsideEdge(edge))
            delete edge;

    // 3, 4. Cut edges get a vertex on the plane in place of their outside end.
    if (!cutEdges(plane))
        return false;

    // 5. The outside vertices go.
    for (CPVertex* vertex : NodesOf<CPVertex>(vertices))
        if (vertex->isOutside())
            delete vertex;
    if (vertices.isEmpty())
        return false;

    // 6, 7. The cap along the cut.
    if (!buildCap())
        return false;

    // 8. Faces left with fewer than three edges go.
    for (CPFace* face : NodesOf<CPFace>(faces))
        if (face->boundary.count() < 3)
            delete face;
    return true;
}

bool ClipPolyhedron::cutEdges(const ClipPlane& plane)
{
    for (CPEdge* edge : NodesOf<CPEdge>(edges)) {
        edge->setCut(edge->start->isOutside() || edge->end->isOutside());
        edge->startReplaced = 0;
        edge->endReplaced = 0;
    }
    for (CPEdge* edge : NodesOf<CPEdge>(edges)) {
        if (!edge->isCut())
            continue;
        const CPVertex& s = *edge->start;
        const CPVertex& e = *edge->end;
        const float dx = e.x - s.x, dy = e.y - s.y, dz = e.z - s.z;
        const float m = plane.nx * dx + plane.ny * dy + plane.nz * dz;
        Vect4 cut{s.x, s.y, s.z, 0};
        if (m != 0) {
            const float t = plane.valueAt(s.x, s.y, s.z) / m;
            cut = {s.x - dx * t, s.y - dy * t, s.z - dz * t, 0};
        }
        CPVertex* vertex = addVertex(cut);
        if (!vertex) {
            fatalLog("ClipPolyhedron::clipByPlane : out of memory");
            return false;
        }
        if (edge->start->isOutside()) {
            edge->start = vertex;
            edge->startReplaced = 1;
        } else {
            edge->end = vertex;
            edge->endReplaced = 1;
        }
    }
    return true;
}

bool ClipPolyhedron::buildCap()
{
    CPFace* cap = new (*allocator) CPFace();
    if (!cap) {
        fatalLog("ClipPolyhedron::clipByPlane : out of memory");
        return false;
    }
    faces.append(cap);
    for (CPFace* face : NodesOf<CPFace>(faces)) {
        CPEdgeRef* leaving = nullptr;
        for (CPEdgeRef* reference : NodesOf<CPEdgeRef>(face->boundary)) {
            const CPEdge* edge = reference->edge;
            if (face == edge->leftFace ? edge->endReplaced : edge->startReplaced) {
                leaving = reference;
                break;
            }
        }
        if (!leaving)
            continue;
        CPEdgeRef* returning = face->refAfter(leaving);
        if (!returning)
            returning = face->firstRef();
        CPVertex* from = leaving->edge->endSeenFrom(face);
        CPVertex* to = returning->edge->startSeenFrom(face);
        CPEdge* edge = findEdge(to, from);
        if (!edge) {
            edge = new (*allocator) CPEdge(from, to, face);
            if (!edge) {
                fatalLog("ClipPolyhedron::clipByPlane : out of memory");
                return false;
            }
            edges.append(edge);
        }
        edge->rightFace = cap;
        if (!face->insertEdgeAfter(leaving, edge, *allocator) || !cap->appendEdge(edge, *allocator)) {
            fatalLog("ClipPolyhedron::clipByPlane : out of memory");
            return false;
        }
    }
    orderCap(*cap);
    return true;
}

void ClipPolyhedron::orderCap(CPFace& cap)
{
    for (CPEdgeRef* reference = cap.firstRef(); reference; reference = cap.refAfter(reference)) {
        const CPVertex* end = reference->edge->endSeenFrom(&cap);
        for (CPEdgeRef* later = cap.refAfter(reference); later; later = cap.refAfter(later)) {
            if (later->edge->startSeenFrom(&cap) == end) {
                cap.boundary.moveAfter(later, reference);
                break;
            }
        }
    }
}

// ---- reading back --------------------------------------------------------------------------

void ClipPolyhedron::exportVertices(PolyhedronPoints& out) const
{
    int count = 0;
    for (const CPVertex* vertex : NodesOf<CPVertex>(vertices)) {
        if (count == kMaxExportedVertices)
            break;
        out.points[count].x = vertex->x;
        out.points[count].y = vertex->y;
        out.points[count].z = vertex->z;
        ++count;
    }
    out.count = count;
}

void ClipPolyhedron::raiseZ(float value)
{
    for (CPVertex* vertex : NodesOf<CPVertex>(vertices))
        if (vertex->z < value)
            vertex->z = value;
}

} // namespace vn::e3d
