#include "engine3d/FaceTree.h"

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

// The box from lo to hi widened on every side by 1e-4 of its diagonal.
BoundingBox paddedBox(const float lo[3], const float hi[3])
{
    float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    float pad = 1e-4f * std::sqrt(dx * dx + dy * dy + dz * dz);
    BoundingBox box;
    box.min = {lo[0] - pad, lo[1] - pad, lo[2] - pad, 0};
    box.max = {hi[0] + pad, hi[1] + pad, hi[2] + pad, 0};
    box.valid = 1;
    return box;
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

// The distinct corner normals of a leaf: a point takes the index of the first entry within 1e-4
// on each coordinate, else it is appended. Entries are filed in cells of twice the tolerance
// (an open-addressing table of cell keys), so a match lies in the point's cell or in the
// neighbour on the side of the cell the point is nearer to; the lowest matching index wins, as
// a search of the table in order would find.
class CornerNormalTable {
public:
    explicit CornerNormalTable(int32_t capacity)
    {
        std::size_t slots = 16;
        while (slots < std::size_t(capacity) * 2)
            slots *= 2;
        m_keys.assign(slots, 0);
        m_heads.assign(slots, -1);
        m_mask = slots - 1;
        points.reserve(std::size_t(capacity));
        m_chain.reserve(std::size_t(capacity));
    }

    int32_t indexOf(const Vect3& p)
    {
        const float scaled[3] = {scale(p.x), scale(p.y), scale(p.z)};
        int64_t cell[3], from[3], to[3];
        for (int axis = 0; axis < 3; ++axis) {
            cell[axis] = int64_t(std::floor(scaled[axis]));
            float within = scaled[axis] - float(cell[axis]);
            from[axis] = cell[axis] - (within < 0.6f ? 1 : 0);
            to[axis] = cell[axis] + (within > 0.4f ? 1 : 0);
        }
        int32_t best = -1;
        for (int64_t x = from[0]; x <= to[0]; ++x)
            for (int64_t y = from[1]; y <= to[1]; ++y)
                for (int64_t z = from[2]; z <= to[2]; ++z)
                    for (int32_t k = headOf(keyOf(x, y, z)); k >= 0; k = m_chain[std::size_t(k)])
                        if ((best < 0 || k < best) && nearlyEquals(points[std::size_t(k)], p, kTolerance))
                            best = k;
        if (best >= 0)
            return best;
        auto index = int32_t(points.size());
        points.push_back(p);
        std::size_t slot = slotOf(keyOf(cell[0], cell[1], cell[2]));
        m_keys[slot] = keyOf(cell[0], cell[1], cell[2]);
        m_chain.push_back(m_heads[slot]);
        m_heads[slot] = index;
        return index;
    }

    std::vector<Vect3> points;

private:
    static constexpr float kTolerance = 1e-4f;

    static float scale(float v)
    {
        float scaled = v / (2 * kTolerance);
        return scaled == scaled ? std::clamp(scaled, -1e9f, 1e9f) : 0;
    }
    static uint64_t keyOf(int64_t x, int64_t y, int64_t z)
    {
        auto bits = [](int64_t v) { return uint64_t(v) & 0x1FFFFF; };
        return (bits(x) << 42 | bits(y) << 21 | bits(z)) + 1;
    }
    // The slot of a key: its own, or the free one where it would go. The table holds at most
    // half as many cells as slots, so a free slot always ends the probe.
    std::size_t slotOf(uint64_t key) const
    {
        std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & m_mask;
        while (m_keys[slot] != key && m_keys[slot] != 0)
            slot = (slot + 1) & m_mask;
        return slot;
    }
    int32_t headOf(uint64_t key) const { return m_heads[slotOf(key)]; }

    std::vector<uint64_t> m_keys;   // 0: free
    std::vector<int32_t> m_heads;   // the newest entry of the slot's cell
    std::vector<int32_t> m_chain;   // the next older entry of the same cell
    std::size_t m_mask = 0;
};

} // namespace

// ---- lists and boxes ---------------------------------------------------------------------

void FaceList::appendFace(ShapeFace* face)
{
    if (face && (face->count == 3 || face->count == 4))
        m_faces.push_back(face);
}

BoundingBox faceListBox(const ShapeFace* const* faces, int32_t count)
{
    float lo[3] = {1e20f, 1e20f, 1e20f};
    float hi[3] = {-1e20f, -1e20f, -1e20f};
    for (int32_t f = 0; f < count; ++f)
        for (int32_t i = 0; i < faces[f]->count; ++i) {
            const ShapeVertex* v = faces[f]->items[i];
            const float p[3] = {v->x, v->y, v->z};
            for (int axis = 0; axis < 3; ++axis) {
                lo[axis] = std::min(lo[axis], p[axis]);
                hi[axis] = std::max(hi[axis], p[axis]);
            }
        }
    return paddedBox(lo, hi);
}

// ---- the build ---------------------------------------------------------------------------

namespace {

// What the cuts need of a face, gathered once so that each level reads compact records rather
// than chasing vertex pointers: the box of its vertices and its first vertex.
struct FaceExtent {
    float lo[3];
    float hi[3];
    float first[3];
};

FaceExtent extentOf(const ShapeFace* face)
{
    FaceExtent e{};
    const ShapeVertex* v0 = face->items[0];
    e.first[0] = e.lo[0] = e.hi[0] = v0->x;
    e.first[1] = e.lo[1] = e.hi[1] = v0->y;
    e.first[2] = e.lo[2] = e.hi[2] = v0->z;
    for (int32_t i = 1; i < face->count; ++i) {
        const ShapeVertex* v = face->items[i];
        const float p[3] = {v->x, v->y, v->z};
        for (int axis = 0; axis < 3; ++axis) {
            e.lo[axis] = std::min(e.lo[axis], p[axis]);
            e.hi[axis] = std::max(e.hi[axis], p[axis]);
        }
    }
    return e;
}

// faceListBox of the faces with these extents.
BoundingBox extentsBox(const std::vector<FaceExtent>& extents, const std::vector<int32_t>& members)
{
    float lo[3] = {1e20f, 1e20f, 1e20f};
    float hi[3] = {-1e20f, -1e20f, -1e20f};
    for (int32_t m : members) {
        const FaceExtent& e = extents[std::size_t(m)];
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], e.lo[axis]);
            hi[axis] = std::max(hi[axis], e.hi[axis]);
        }
    }
    return paddedBox(lo, hi);
}

bool firstInBox(const BoundingBox& box, const FaceExtent& e)
{
    return e.first[0] >= box.min.x && e.first[0] <= box.max.x && e.first[1] >= box.min.y &&
           e.first[1] <= box.max.y && e.first[2] >= box.min.z && e.first[2] <= box.max.z;
}

} // namespace

// Lists of more than kFaceTreeLeafFaces faces are cut in two, depth first with an explicit
// stack; the parents' boxes are unions of their children's, so they are set once every node
// below exists (the parents in reverse order of creation).
std::unique_ptr<FTNode> buildFaceTree(FaceList& list)
{
    const std::vector<ShapeFace*> faces = std::move(list.faces());
    list.faces().clear();
    std::vector<FaceExtent> extents;
    extents.reserve(faces.size());
    for (const ShapeFace* face : faces)
        extents.push_back(extentOf(face));

    struct Task {
        std::vector<int32_t> members;
        int depth;
        std::unique_ptr<FTNode>* slot;
    };
    std::unique_ptr<FTNode> root;
    std::vector<FTParent*> parents;
    std::vector<Task> tasks(1);
    tasks[0].members.resize(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
        tasks[0].members[i] = int32_t(i);
    tasks[0].depth = 0;
    tasks[0].slot = &root;
    while (!tasks.empty()) {
        Task task = std::move(tasks.back());
        tasks.pop_back();
        const auto& members = task.members;
        const auto count = int32_t(members.size());
        if (count <= kFaceTreeLeafFaces) {
            std::vector<ShapeFace*> leafFaces;
            leafFaces.reserve(members.size());
            for (int32_t m : members)
                leafFaces.push_back(faces[std::size_t(m)]);
            *task.slot = std::make_unique<FTLeaf>(leafFaces);
            continue;
        }
        BoundingBox whole = extentsBox(extents, members);
        BoundingBox upper, lower;
        whole.splitLongestAxis(&upper, &lower);
        int32_t low = 0;
        for (int32_t m : members)
            low += firstInBox(lower, extents[std::size_t(m)]) ? 1 : 0;
        std::vector<int32_t> first, second;
        if (low < kFaceTreeMinSide || count - low < kFaceTreeMinSide || task.depth >= kMaxFaceTreeCutDepth) {
            auto half = members.begin() + (count / 2 + 1);
            first.assign(members.begin(), half);
            second.assign(half, members.end());
        } else {
            first.reserve(std::size_t(low));
            second.reserve(std::size_t(count - low));
            for (int32_t m : members)
                (firstInBox(lower, extents[std::size_t(m)]) ? first : second).push_back(m);
        }
        auto made = std::make_unique<FTParent>();
        FTParent* parent = made.get();
        parents.push_back(parent);
        *task.slot = std::move(made);
        const int depth = task.depth + 1;
        tasks.push_back({std::move(second), depth, &parent->second});
        tasks.push_back({std::move(first), depth, &parent->first});
    }
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
        (*it)->fitChildren();
    return root;
}

// ---- parents -----------------------------------------------------------------------------

FTParent::~FTParent()
{
    // A node's children are taken from it before it goes, so no destructor recurses.
    std::vector<std::unique_ptr<FTNode>> pending;
    pending.push_back(std::move(first));
    pending.push_back(std::move(second));
    while (!pending.empty()) {
        std::unique_ptr<FTNode> node = std::move(pending.back());
        pending.pop_back();
        if (node && !node->isLeaf()) {
            auto* parent = static_cast<FTParent*>(node.get());
            pending.push_back(std::move(parent->first));
            pending.push_back(std::move(parent->second));
        }
    }
}

void FTParent::fitChildren()
{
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
    FTNode* nearer = second.get();
    FTNode* farther = first.get();
    if (squaredDistance(query.viewpoint, first->centre) < squaredDistance(query.viewpoint, second->centre)) {
        nearer = first.get();
        farther = second.get();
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
    data.cornerQuads = alignedQuads(m, -1);
    if (!anyCornerNormals || !data.cornerQuads)
        return;

    // Distinct corner normals (within 1e-4 per coordinate), numbered in order of first use.
    CornerNormalTable table(m * 4);
    for (int32_t f = 0; f < m; ++f) {
        const ShapeFace* face = faces[std::size_t(f)];
        if (!face->vertexNormals)
            continue;
        for (int32_t j = 0; j < face->count; ++j) {
            const Vect4& c = face->vertexNormals[j];
            data.cornerQuads[4 * f + j] = int16_t(table.indexOf(Vect3{c.x, c.y, c.z}));
        }
        if (face->count == 3)
            data.cornerQuads[4 * f + 3] = data.cornerQuads[4 * f + 2];
    }
    const std::vector<Vect3>& points = table.points;
    if (points.empty())
        return;
    if (!allocatePoints(data.cornerNormals, int32_t(points.size()), 1)) {
        fatalLog("FTLeaf : out of memory");
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        data.cornerNormals.x[i] = points[i].x;
        data.cornerNormals.y[i] = points[i].y;
        data.cornerNormals.z[i] = points[i].z;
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
