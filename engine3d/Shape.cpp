#include "engine3d/Shape.h"

#include "core/CriticalSection.h"
#include "core/FatalLog.h"
#include "engine3d/AlignedMemory.h"
#include "engine3d/FaceTree.h"
#include "engine3d/Limits.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace vn::e3d {

namespace {

std::atomic<int32_t> s_vertexStamp{0};


// Appends a record to a singly linked list kept by its first and last records.
template <class T>
void appendRecord(T*& first, T*& last, T* record)
{
    if (last)
        last->next = record;
    else
        first = record;
    last = record;
}

// The box of the vertices; empty (valid 0) without vertices.
BoundingBox boxOfVertices(const ShapeVertex* first)
{
    BoundingBox box;
    for (const ShapeVertex* v = first; v; v = v->next) {
        if (!box.valid) {
            box.min = {v->x, v->y, v->z, 0};
            box.max = box.min;
            box.valid = 1;
            continue;
        }
        box.min.x = std::min(box.min.x, v->x);
        box.min.y = std::min(box.min.y, v->y);
        box.min.z = std::min(box.min.z, v->z);
        box.max.x = std::max(box.max.x, v->x);
        box.max.y = std::max(box.max.y, v->y);
        box.max.z = std::max(box.max.z, v->z);
    }
    return box;
}

ShapeVertex** allocateItems(int32_t capacity)
{
    return static_cast<ShapeVertex**>(sceneHeap().allocate(unsigned(capacity) * sizeof(ShapeVertex*)));
}

} // namespace

int32_t nextVertexStamp() { return ++s_vertexStamp; }

// ---- ShapeFace ---------------------------------------------------------------------------

ShapeFace::ShapeFace() : capacity(4), items(allocateItems(4))
{
    if (!items)
        capacity = 0;
}

ShapeFace::~ShapeFace()
{
    heapFree(items);
    heapFree(vertexNormals);
    for (FaceNeighbour* n = firstNeighbour; n;) {
        FaceNeighbour* following = n->next;
        delete n;
        n = following;
    }
}

bool ShapeFace::addVertex(ShapeVertex* vertex)
{
    if (count >= 2 && items[count - 1] == vertex)
        return true;
    if (count >= kMaxListItems) {
        fatalLog("ShapeFace::addVertex : too many vertices in one face");
        return false;
    }
    if (count == capacity) {
        int32_t grown = std::max(4, capacity * 2);
        ShapeVertex** larger = allocateItems(grown);
        if (!larger)
            return false;
        if (count)
            std::memcpy(larger, items, std::size_t(count) * sizeof(ShapeVertex*));
        heapFree(items);
        items = larger;
        capacity = grown;
    }
    items[count++] = vertex;
    return true;
}

bool ShapeFace::addNeighbour(ShapeFace* face)
{
    if (neighbourCount >= kMaxListItems) {
        fatalLog("ShapeFace::addNeighbour : too many neighbours");
        return false;
    }
    auto* node = new FaceNeighbour();
    node->face = face;
    appendRecord(firstNeighbour, lastNeighbour, node);
    ++neighbourCount;
    return true;
}

void ShapeFace::truncate(int32_t remaining)
{
    if (remaining < count)
        count = std::max(remaining, 0);
}

// ---- ShapeVertexArrays -------------------------------------------------------------------

ShapeVertexArrays::~ShapeVertexArrays()
{
    alignedFree(x);
    alignedFree(y);
    alignedFree(z);
    alignedFree(edges);
}

// ---- Shape -------------------------------------------------------------------------------

Shape::Shape(UniNodeList* ownerList) : UniNode(ownerList) {}

Shape::~Shape()
{
    for (objet* user = firstUser; user;) {
        objet* following = user->nextShapeUser;
        user->shape = nullptr;
        user->nextShapeUser = nullptr;
        user = following;
    }
    topology.reset();
    vertexArrays.reset();
    for (ShapeFace* face = firstFace; face;) {
        ShapeFace* following = face->next;
        delete face;
        face = following;
    }
    deleteEdges();
    for (ShapeVertex* vertex = firstVertex; vertex;) {
        ShapeVertex* following = vertex->next;
        delete vertex;
        vertex = following;
    }
}

ShapeVertex* Shape::addVertex(float x, float y, float z)
{
    if (m_vertexTotal >= kMaxListItems) {
        fatalLog("Shape::addVertex : too many vertices");
        return nullptr;
    }
    auto* vertex = new ShapeVertex();
    vertex->x = x;
    vertex->y = y;
    vertex->z = z;
    appendRecord(firstVertex, lastVertex, vertex);
    ++m_vertexTotal;
    vertexCount = -1;
    return vertex;
}

ShapeEdge* Shape::addEdge()
{
    auto* edge = new ShapeEdge();
    appendRecord(firstEdge, lastEdge, edge);
    ++m_edgeCount;
    return edge;
}

ShapeFace* Shape::addFace()
{
    if (m_faceCount >= kMaxListItems) {
        fatalLog("Shape::addFace : too many faces");
        return nullptr;
    }
    std::unique_ptr<ShapeFace> face(new ShapeFace());
    if (!face->items)
        return nullptr;
    appendRecord(firstFace, lastFace, face.get());
    ++m_faceCount;
    return face.release();
}

void Shape::deleteEdges()
{
    for (ShapeEdge* edge = firstEdge; edge;) {
        ShapeEdge* following = edge->next;
        delete edge;
        edge = following;
    }
    firstEdge = lastEdge = nullptr;
    m_edgeCount = 0;
}

void Shape::dropVertexArrays() { vertexArrays.reset(); }

void Shape::replaceBy(UniNode* other)
{
    if (Universe* u = universe())
        u->replaceShape(this, dynamic_cast<Shape*>(other));
}

void Shape::refresh(int stampValue)
{
    vertexCount = -1;
    computed = false;
    normalsValid = false;
    hasNeighbourhood = -1;
    topology.reset();
    for (objet* user = firstUser; user;) {
        objet* following = user->nextShapeUser;
        notifyChain(user, stampValue);
        if (user->proxy)
            user->ensureLoaded();
        user = following;
    }
}

void Shape::computeBounds()
{
    bounds = boxOfVertices(firstVertex);
    computed = true;
}

Shape* Shape::copyInto(Universe& target)
{
    if (Node* same = target.shapes->findByName(getName(), true))
        return static_cast<Shape*>(same);
    Shape* copy = target.newShape(nullptr, true);
    if (name && copy->rename(target.shapes.get(), getName()) != 0) {
        delete copy;
        return nullptr;
    }
    copy->twoSidedFaces = twoSidedFaces;
    std::vector<ShapeVertex*> vertices;
    int32_t n = numberVertices();
    vertices.reserve(std::size_t(n));
    for (ShapeVertex* v = firstVertex; v; v = v->next)
        vertices.push_back(copy->addVertex(v->x, v->y, v->z));
    std::vector<ShapeFace*> faces;
    for (ShapeFace* face = firstFace; face; face = face->next) {
        ShapeFace* made = copy->addFace();
        for (int32_t i = 0; made && i < face->count; ++i)
            made->addVertex(vertices[std::size_t(face->items[i]->index)]);
        faces.push_back(made);
        face->number = int32_t(faces.size() - 1);
    }
    std::size_t f = 0;
    for (ShapeFace* face = firstFace; face; face = face->next, ++f)
        for (FaceNeighbour* neighbour = face->firstNeighbour; faces[f] && neighbour; neighbour = neighbour->next)
            if (ShapeFace* other = faces[std::size_t(neighbour->face->number)])
                faces[f]->addNeighbour(other);
    prepareShape(*copy, true);
    target.notify();
    return copy;
}

void Shape::ensureTopology()
{
    std::optional<CriticalSectionLock> hold;   // the universe's lock, when the shape has one
    if (Universe* u = universe())
        hold.emplace(u->lock());
    if (topology)
        return;
    FaceList list;
    for (ShapeFace* face = firstFace; face; face = face->next)
        list.appendFace(face);
    topology = std::make_unique<FaceTreeHolder>(buildFaceTree(list));
}

void Shape::ensureVertexArrays()
{
    std::optional<CriticalSectionLock> hold;
    if (Universe* u = universe())
        hold.emplace(u->lock());
    if (vertexArrays)
        return;
    auto arrays = std::make_unique<ShapeVertexArrays>();
    int32_t n = countVertices();
    if (n > 0) {
        arrays->paddedCount = paddedToFour(n);
        std::size_t bytes = std::size_t(arrays->paddedCount) * sizeof(float);
        arrays->x = static_cast<float*>(alignedAlloc16(bytes));
        arrays->y = static_cast<float*>(alignedAlloc16(bytes));
        arrays->z = static_cast<float*>(alignedAlloc16(bytes));
        if (!arrays->x || !arrays->y || !arrays->z) {
            fatalLog("Shape::ensureVertexArrays : out of memory");
            return;
        }
        int32_t i = 0;
        for (ShapeVertex* v = firstVertex; v; v = v->next, ++i) {
            // The edges below index the vertices by their list position.
            v->index = i;
            arrays->x[i] = v->x;
            arrays->y[i] = v->y;
            arrays->z[i] = v->z;
        }
        for (; i < arrays->paddedCount; ++i)
            arrays->x[i] = arrays->y[i] = arrays->z[i] = 0;
        if (m_edgeCount > 0) {
            arrays->edges = static_cast<int32_t*>(alignedAlloc16(std::size_t(m_edgeCount) * 2 * sizeof(int32_t)));
            if (arrays->edges) {
                int32_t e = 0;
                for (ShapeEdge* edge = firstEdge; edge; edge = edge->next, ++e) {
                    arrays->edges[2 * e] = edge->first ? edge->first->index : 0;
                    arrays->edges[2 * e + 1] = edge->second ? edge->second->index : 0;
                }
                arrays->edgeCount = m_edgeCount;
            }
        }
    }
    vertexArrays = std::move(arrays);
}

bool Shape::checkNeighbourhood()
{
    hasNeighbourhood = 1;
    for (ShapeFace* face = firstFace; face; face = face->next)
        if (face->hasNeighbours())
            return true;
    hasNeighbourhood = 0;
    return false;
}

void Shape::setBoxCorners(const BoundingBox& box)
{
    const float x0 = box.min.x, y0 = box.min.y, z0 = box.min.z;
    const float x1 = box.max.x, y1 = box.max.y, z1 = box.max.z;
    const float corners[8][3] = {{x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0},
                                 {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}};
    int i = 0;
    for (ShapeVertex* v = firstVertex; v && i < 8; v = v->next, ++i) {
        v->x = corners[i][0];
        v->y = corners[i][1];
        v->z = corners[i][2];
    }
    dropVertexArrays();
}

Vect4 Shape::boxCentre() const
{
    BoundingBox box = boxOfVertices(firstVertex);
    return {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f, 0};
}

void Shape::centreHeight()
{
    float dz = boxCentre().z;
    for (ShapeVertex* v = firstVertex; v; v = v->next)
        v->z -= dz;
    notify();
}

int32_t Shape::countVertices()
{
    if (vertexCount < 0) {
        int32_t n = 0;
        for (ShapeVertex* v = firstVertex; v; v = v->next)
            ++n;
        vertexCount = n;
    }
    return vertexCount;
}

ShapeVertex* Shape::vertexAt(int32_t n) const
{
    if (n < 1)
        return nullptr;
    ShapeVertex* v = firstVertex;
    while (v && --n > 0)
        v = v->next;
    return v;
}

} // namespace vn::e3d
