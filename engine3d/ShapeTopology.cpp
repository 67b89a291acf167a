// Topology preparation of shapes: cutting large faces, face and vertex normals, edges.
#include "core/FatalLog.h"
#include "engine3d/Shape.h"
#include "engine3d/Universe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vn::e3d {

// ---- faces -------------------------------------------------------------------------------

void ShapeFace::computeNormal()
{
    double nx = 0, ny = 0, nz = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ShapeVertex* a = items[i];
        const ShapeVertex* b = items[i + 1 < count ? i + 1 : 0];
        nx += double(a->y - b->y) * double(a->z + b->z);
        ny += double(a->z - b->z) * double(a->x + b->x);
        nz += double(a->x - b->x) * double(a->y + b->y);
    }
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0)
        normal = {float(nx / length), float(ny / length), float(nz / length)};
    else
        normal = {};
}

void ShapeFace::computeVertexNormals()
{
    int32_t stamp = nextVertexStamp();
    if (!vertexNormals || normalsCapacity < count) {
        heapFree(vertexNormals);
        vertexNormals = static_cast<Vect4*>(sceneHeap().allocate(unsigned(std::max(count, 1)) * sizeof(Vect4)));
        normalsCapacity = vertexNormals ? std::max(count, 1) : 0;
        if (!vertexNormals)
            return;
    }
    for (int32_t i = 0; i < count; ++i) {
        vertexNormals[i] = {normal.x, normal.y, normal.z, 0};
        items[i]->scratch = &vertexNormals[i];
        items[i]->stamp = stamp;
    }
    for (FaceNeighbour* n = firstNeighbour; n; n = n->next) {
        const ShapeFace* other = n->face;
        for (int32_t j = 0; j < other->count; ++j) {
            ShapeVertex* v = other->items[j];
            if (v->stamp != stamp)
                continue;
            auto* sum = static_cast<Vect4*>(v->scratch);
            sum->x += other->normal.x;
            sum->y += other->normal.y;
            sum->z += other->normal.z;
        }
    }
}

// ---- shapes ------------------------------------------------------------------------------

// Each face of more than four vertices P0 .. Pn-1 gives up its last three vertices to a new
// face (P0, Pn-3, Pn-2, Pn-1) linked right after it, until at most four remain: a fan of
// quadrilaterals around P0, taken from the end.
void Shape::splitPolygons()
{
    for (ShapeFace* face = firstFace; face;) {
        ShapeFace* following = face->next;
        while (face->count > 4) {
            int32_t n = face->count;
            std::unique_ptr<ShapeFace> made(new ShapeFace());
            if (!made->items) {
                fatalLog("Shape::splitPolygons : out of memory");
                return;
            }
            ShapeFace* cut = made.release();
            cut->addVertex(face->items[0]);
            cut->addVertex(face->items[n - 3]);
            cut->addVertex(face->items[n - 2]);
            cut->addVertex(face->items[n - 1]);
            cut->next = face->next;
            face->next = cut;
            if (lastFace == face)
                lastFace = cut;
            ++m_faceCount;
            face->truncate(n - 2);
        }
        face = following;
    }
}

void Shape::ensureNormals()
{
    if (normalsValid)
        return;
    numberVertices();
    computeFaceNormals();
    computeVertexNormals();
    normalsValid = true;
}

int32_t Shape::numberVertices()
{
    int32_t i = 0;
    for (ShapeVertex* v = firstVertex; v; v = v->next)
        v->index = i++;
    return i;
}

void Shape::computeFaceNormals()
{
    for (ShapeFace* face = firstFace; face; face = face->next)
        face->computeNormal();
}

void Shape::computeVertexNormals()
{
    for (ShapeFace* face = firstFace; face; face = face->next)
        if (face->hasNeighbours())
            face->computeVertexNormals();
}

// Each undirected pair of vertices joined by a face side becomes one edge, first seen direction
// first, in face order. Adjacency is looked up in per-vertex lists (one chain of links per
// vertex in a shared pool), never by comparing pairs of faces.
void Shape::buildEdges()
{
    deleteEdges();
    int32_t n = numberVertices();
    struct Link {
        const ShapeVertex* other;
        int32_t next;
    };
    std::vector<int32_t> heads(std::size_t(n), -1);
    std::vector<Link> links;
    links.reserve(std::size_t(m_faceCount) * 4);
    auto joined = [&](const ShapeVertex* a, const ShapeVertex* b) {
        for (int32_t k = heads[std::size_t(a->index)]; k >= 0; k = links[std::size_t(k)].next)
            if (links[std::size_t(k)].other == b)
                return true;
        return false;
    };
    auto link = [&](const ShapeVertex* from, const ShapeVertex* to) {
        links.push_back({to, heads[std::size_t(from->index)]});
        heads[std::size_t(from->index)] = int32_t(links.size() - 1);
    };
    for (ShapeFace* face = firstFace; face; face = face->next) {
        for (int32_t i = 0; i < face->count; ++i) {
            ShapeVertex* a = face->items[i];
            ShapeVertex* b = face->items[i + 1 < face->count ? i + 1 : 0];
            if (joined(a, b))
                continue;
            ShapeEdge* edge = addEdge();
            edge->first = a;
            edge->second = b;
            link(b, a);
            link(a, b);
        }
    }
}

void prepareShape(Shape& shape, bool withEdges)
{
    shape.splitPolygons();
    shape.ensureNormals();
    if (withEdges)
        shape.buildEdges();
}

void prepareUniverseShapes(Universe& universe)
{
    for (Shape* shape : NodesOf<Shape>(*universe.shapes))
        prepareShape(*shape, true);
}

} // namespace vn::e3d
