#include "engine3d/render/FaceTree.h"

#include "core/FatalLog.h"
#include "engine3d/AlignedMemory.h"
#include "engine3d/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vn::e3d {

namespace {

float* alignedFloats(int32_t count, float fill)
{
    auto* data = static_cast<float*>(alignedAlloc16(std::size_t(paddedToFour(std::max(count, 1))) * sizeof(float)));
    if (data)
        std::fill(data, data + paddedToFour(std::max(count, 1)), fill);
    return data;
}

int16_t* alignedQuads(int32_t faceCount, int16_t fill)
{
    std::size_t entries = std::size_t(paddedToFour(std::max(faceCount, 1))) * 4;
    auto* data = static_cast<int16_t*>(alignedAlloc16(entries * sizeof(int16_t)));
    if (data)
        std::fill(data, data + entries, fill);
    return data;
}

void freePoints(PointArrays& points)
{
    alignedFree(points.x);
    alignedFree(points.y);
    alignedFree(points.z);
    points = PointArrays{};
}

// All three arrays or none (count 0).
bool allocatePoints(PointArrays& points, int32_t count, float paddingX)
{
    points.x = alignedFloats(count, paddingX);
    points.y = alignedFloats(count, 0);
    points.z = alignedFloats(count, 0);
    if (points.x && points.y && points.z) {
        points.count = count;
        return true;
    }
    freePoints(points);
    return false;
}

bool inBoxInclusive(const BoundingBox& box, const ShapeVertex* v)
{
    return v->x >= box.min.x && v->x <= box.max.x && v->y >= box.min.y && v->y <= box.max.y && v->z >= box.min.z &&
           v->z <= box.max.z;
}

Vect4 middleOf(const BoundingBox& box)
{
    return {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f, 0};
}

float squaredDistance(const float* p, const Vect4& c)
{
    float dx = p[0] - c.x, dy = p[1] - c.y, dz = p[2] - c.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// ---- lists and boxes ---------------------------------------------------------------------

void FaceList::appendFace(ShapeFace* face)
{
    if (face && (face->count == 3 || face->count == 4))
        m_faces.push_back(face);
}

BoundingBox faceListBox(const ShapeFace* const* faces, int32_t count)
{
    BoundingBox box;
    box.min = {1e20f, 1e20f, 1e20f, 0};
    box.max = {-1e20f, -1e20f, -1e20f, 0};
    for (int32_t f = 0; f < count; ++f)
        for (int32_t i = 0; i < faces[f]->count; ++i) {
            const ShapeVertex* v = faces[f]->items[i];
            box.min.x = std::min(box.min.x, v->x);
            box.min.y = std::min(box.min.y, v->y);
            box.min.z = std::min(box.min.z, v->z);
            box.max.x = std::max(box.max.x, v->x);
            box.max.y = std::max(box.max.y, v->y);
            box.max.z = std::max(box.max.z, v->z);
        }
    float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    float pad = 1e-4f * std::sqrt(dx * dx + dy * dy + dz * dz);
    box.min.x -= pad;
    box.min.y -= pad;
    box.min.z -= pad;
    box.max.x += pad;
    box.max.y += pad;
    box.max.z += pad;
    box.valid = 1;
    return box;
}

// ---- the build ---------------------------------------------------------------------------

// Lists of more than kFaceTreeLeafFaces faces are cut in two, depth first with an explicit
// stack; the parents' boxes are unions of their children's, so they are set once every node
// below exists (the parents in reverse order of creation).
FTNode* buildFaceTree(FaceList& list)
{
    struct Task {
        std::vector<ShapeFace*> faces;
        int depth;
        FTNode** slot;
    };
    FTNode* root = nullptr;
    std::vector<FTParent*> parents;
    std::vector<Task> tasks;
    tasks.push_back({std::move(list.faces()), 0, &root});
    list.faces().clear();
    while (!tasks.empty()) {
        Task task = std::move(tasks.back());
        tasks.pop_back();
        auto& faces = task.faces;
        const auto count = int32_t(faces.size());
        if (count <= kFaceTreeLeafFaces) {
            *task.slot = new FTLeaf(faces);
            continue;
        }
        BoundingBox whole = faceListBox(faces.data(), count);
        BoundingBox upper, lower;
        whole.splitLongestAxis(&upper, &lower);
        int32_t low = 0;
        for (const ShapeFace* face : faces)
            if (inBoxInclusive(lower, face->items[0]))
                ++low;
        std::vector<ShapeFace*> first, second;
        if (low < kFaceTreeMinSide || count - low < kFaceTreeMinSide || task.depth >= kMaxFaceTreeCutDepth) {
            auto half = faces.begin() + (count / 2 + 1);
            first.assign(faces.begin(), half);
            second.assign(half, faces.end());
        } else {
            first.reserve(std::size_t(low));
            second.reserve(std::size_t(count - low));
            for (ShapeFace* face : faces)
                (inBoxInclusive(lower, face->items[0]) ? first : second).push_back(face);
        }
        faces = std::vector<ShapeFace*>();
        auto* parent = new FTParent();
        parents.push_back(parent);
        *task.slot = parent;
        tasks.push_back({std::move(second), task.depth + 1, &parent->second});
        tasks.push_back({std::move(first), task.depth + 1, &parent->first});
    }
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
        (*it)->adoptChildren((*it)->first, (*it)->second);
    return root;
}

// ---- parents -----------------------------------------------------------------------------

FTParent::~FTParent()
{
    std::vector<FTNode*> pending{first, second};
    first = second = nullptr;
    while (!pending.empty()) {
        FTNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (!node->isLeaf()) {
            auto* parent = static_cast<FTParent*>(node);
            pending.push_back(parent->first);
            pending.push_back(parent->second);
            parent->first = parent->second = nullptr;
        }
        delete node;
    }
}

void FTParent::adoptChildren(FTNode* firstChild, FTNode* secondChild)
{
    first = firstChild;
    second = secondChild;
    box = BoundingBox{};
    if (first)
        box.merge(first->box);
    if (second)
        box.merge(second->box);
    centre = middleOf(box);
}

int32_t FTParent::visit(int32_t* clipState, IFacesSampler& visitor, const FaceTreeQuery& query)
{
    int32_t local = *clipState;
    int32_t cookie = 0;
    if (!visitor.enterBox(box, &local, query, &cookie))
        return 0;
    FTNode* nearer = second;
    FTNode* farther = first;
    if (squaredDistance(query.viewpoint, first->centre) < squaredDistance(query.viewpoint, second->centre)) {
        nearer = first;
        farther = second;
    }
    nearer->visit(&local, visitor, query);
    farther->visit(&local, visitor, query);
    return visitor.leaveBox(cookie);
}

// ---- leaves ------------------------------------------------------------------------------

FTLeaf::FTLeaf(const std::vector<ShapeFace*>& faces)
{
    const auto m = int32_t(faces.size());
    if (m == 0)
        return;
    box = faceListBox(faces.data(), m);
    centre = middleOf(box);

    // Distinct vertices, numbered in order of first use.
    std::vector<const ShapeVertex*> used;
    used.reserve(std::size_t(m) * 4);
    int32_t stamp = nextVertexStamp();
    for (ShapeFace* face : faces)
        for (int32_t i = 0; i < face->count; ++i) {
            ShapeVertex* v = face->items[i];
            if (v->stamp == stamp)
                continue;
            v->stamp = stamp;
            v->leafIndex = int32_t(used.size());
            used.push_back(v);
        }
    const auto n = int32_t(used.size());
    FaceArrays& out = data.faces;
    if (!allocatePoints(data.vertices, n, 0) || !(out.normalX = alignedFloats(m, 0)) ||
        !(out.normalY = alignedFloats(m, 0)) || !(out.normalZ = alignedFloats(m, 0)) ||
        !(out.quads = alignedQuads(m, 0))) {
        fatalLog("FTLeaf : out of memory");
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        data.vertices.x[i] = used[std::size_t(i)]->x;
        data.vertices.y[i] = used[std::size_t(i)]->y;
        data.vertices.z[i] = used[std::size_t(i)]->z;
    }
    out.count = m;
    bool anyCornerNormals = false;
    for (int32_t f = 0; f < m; ++f) {
        const ShapeFace* face = faces[std::size_t(f)];
        out.normalX[f] = face->normal.x;
        out.normalY[f] = face->normal.y;
        out.normalZ[f] = face->normal.z;
        for (int32_t j = 0; j < 4; ++j)
            out.quads[4 * f + j] = int16_t(face->items[std::min(j, face->count - 1)]->leafIndex);
        anyCornerNormals = anyCornerNormals || face->vertexNormals;
    }
    if (!anyCornerNormals)
        return;

    // Distinct corner normals (within 1e-4 per coordinate), numbered in order of first use.
    data.cornerQuads = alignedQuads(m, -1);
    if (!data.cornerQuads)
        return;
    std::vector<Vect3> table;
    table.reserve(std::size_t(m) * 4);
    for (int32_t f = 0; f < m; ++f) {
        const ShapeFace* face = faces[std::size_t(f)];
        if (!face->vertexNormals)
            continue;
        for (int32_t j = 0; j < face->count; ++j) {
            const Vect4& c = face->vertexNormals[j];
            Vect3 point{c.x, c.y, c.z};
            auto found = std::find_if(table.begin(), table.end(),
                                      [&](const Vect3& t) { return nearlyEquals(t, point, 1e-4f); });
            int32_t index = int32_t(found - table.begin());
            if (found == table.end())
                table.push_back(point);
            data.cornerQuads[4 * f + j] = int16_t(index);
        }
        if (face->count == 3)
            data.cornerQuads[4 * f + 3] = data.cornerQuads[4 * f + 2];
    }
    if (table.empty())
        return;
    if (!allocatePoints(data.cornerNormals, int32_t(table.size()), 1)) {
        fatalLog("FTLeaf : out of memory");
        return;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        data.cornerNormals.x[i] = table[i].x;
        data.cornerNormals.y[i] = table[i].y;
        data.cornerNormals.z[i] = table[i].z;
    }
}

FTLeaf::~FTLeaf()
{
    freePoints(data.vertices);
    freePoints(data.cornerNormals);
    alignedFree(data.faces.normalX);
    alignedFree(data.faces.normalY);
    alignedFree(data.faces.normalZ);
    alignedFree(data.faces.quads);
    alignedFree(data.cornerQuads);
}

int32_t FTLeaf::visit(int32_t* clipState, IFacesSampler& visitor, const FaceTreeQuery& query)
{
    if (data.vertices.count == 0)
        return 0;
    if (data.faces.count < kFaceTreeMinSide)
        return visitor.sampleLeaf(data, clipState, query);
    int32_t local = *clipState;
    int32_t cookie = 0;
    if (!visitor.enterBox(box, &local, query, &cookie))
        return 0;
    visitor.sampleLeaf(data, &local, query);
    return visitor.leaveBox(cookie);
}

} // namespace vn::e3d
