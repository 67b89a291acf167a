#include "engine3d/render/visibility/FacesSampler.h"

#include "engine3d/AlignedMemory.h"

#include <algorithm>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// The faces of a box whose corners are numbered 0 = (max x, min y, min z), 1 = (max x, max y,
// min z), 2 = (min x, max y, min z), 3 = (min x, min y, min z), 4..7 the same at max z; each
// turns counter-clockwise about its outward normal. Two padding faces make eight.
constexpr int kBoxFaces = 6;
constexpr int16_t kBoxFaceQuads[8][4] = {{0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3},
                                         {4, 5, 6, 7}, {0, 3, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
constexpr float kBoxFaceNormals[8][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                                         {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {1, 0, 0}};

float* ownedFloats(int count) { return static_cast<float*>(alignedAlloc16(sizeof(float) * std::size_t(count))); }

int16_t* ownedQuads(int faces)
{
    return static_cast<int16_t*>(alignedAlloc16(sizeof(int16_t) * 4 * std::size_t(faces)));
}

bool allocateFaces(FaceArrays& faces, int count)
{
    faces.normalX = ownedFloats(count);
    faces.normalY = ownedFloats(count);
    faces.normalZ = ownedFloats(count);
    faces.quads = ownedQuads(count);
    return faces.normalX && faces.normalY && faces.normalZ && faces.quads;
}

void freeFaces(FaceArrays& faces)
{
    alignedFree(faces.normalX);
    alignedFree(faces.normalY);
    alignedFree(faces.normalZ);
    alignedFree(faces.quads);
    faces = FaceArrays{};
}

VectorArrays arenaVectors(OneShotHeap& arena, int count)
{
    return {arenaArray<float>(arena, count), arenaArray<float>(arena, count), arenaArray<float>(arena, count)};
}

// (x, y, z) rotated by the rows of m and scaled to about unit length by the hardware estimate of
// the reciprocal square root, four at a time; count is a multiple of 4.
void rotateNormals(const Matrix3& m, const float* xs, const float* ys, const float* zs, int count, float* outX,
                   float* outY, float* outZ)
{
    const __m128 m00 = _mm_set1_ps(m.m[0][0]), m01 = _mm_set1_ps(m.m[0][1]), m02 = _mm_set1_ps(m.m[0][2]);
    const __m128 m10 = _mm_set1_ps(m.m[1][0]), m11 = _mm_set1_ps(m.m[1][1]), m12 = _mm_set1_ps(m.m[1][2]);
    const __m128 m20 = _mm_set1_ps(m.m[2][0]), m21 = _mm_set1_ps(m.m[2][1]), m22 = _mm_set1_ps(m.m[2][2]);
    for (int i = 0; i < count; i += 4) {
        const __m128 x = _mm_load_ps(xs + i), y = _mm_load_ps(ys + i), z = _mm_load_ps(zs + i);
        const __m128 nx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m00, x), _mm_mul_ps(m01, y)), _mm_mul_ps(m02, z));
        const __m128 ny = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m10, x), _mm_mul_ps(m11, y)), _mm_mul_ps(m12, z));
        const __m128 nz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(m20, x), _mm_mul_ps(m21, y)), _mm_mul_ps(m22, z));
        const __m128 length2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, nx), _mm_mul_ps(ny, ny)), _mm_mul_ps(nz, nz));
        const __m128 scale = _mm_rsqrt_ps(length2);
        _mm_store_ps(outX + i, _mm_mul_ps(nx, scale));
        _mm_store_ps(outY + i, _mm_mul_ps(ny, scale));
        _mm_store_ps(outZ + i, _mm_mul_ps(nz, scale));
    }
}

// Camera planes of the faces: rotated normals, and d = -(n . p0) with p0 the face's first
// vertex.
void planesOf(const FaceArrays& faces, const Matrix3& normalRotation, const VectorArrays& vertices, FacePlanes& out)
{
    const int padded = paddedToFour(faces.count);
    for (int g = 0; g < padded; g += 4) {
        float* abc = out.abc + 3 * g;
        rotateNormals(normalRotation, faces.normalX + g, faces.normalY + g, faces.normalZ + g, 4, abc, abc + 4,
                      abc + 8);
        const int16_t* quads = faces.quads + 4 * g;
        auto firstVertices = [&](const float* v) { return _mm_setr_ps(v[quads[0]], v[quads[4]], v[quads[8]], v[quads[12]]); };
        const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(abc), firstVertices(vertices.x)),
                                                 _mm_mul_ps(_mm_load_ps(abc + 4), firstVertices(vertices.y))),
                                      _mm_mul_ps(_mm_load_ps(abc + 8), firstVertices(vertices.z)));
        _mm_store_ps(out.d + g, _mm_xor_ps(dot, _mm_set1_ps(-0.0f)));
    }
}

// The picture records (x, y, -x, -y) of four projected points, at `record` (16 floats).
inline void storeRecords(float* record, __m128 px, __m128 py, __m128 negate)
{
    const __m128 low = _mm_unpacklo_ps(px, py);
    const __m128 high = _mm_unpackhi_ps(px, py);
    const __m128 negativeLow = _mm_xor_ps(low, negate);
    const __m128 negativeHigh = _mm_xor_ps(high, negate);
    _mm_store_ps(record, _mm_movelh_ps(low, negativeLow));
    _mm_store_ps(record + 4, _mm_movehl_ps(negativeLow, low));
    _mm_store_ps(record + 8, _mm_movelh_ps(high, negativeHigh));
    _mm_store_ps(record + 12, _mm_movehl_ps(negativeHigh, high));
}

// Picture records (x f/z, y f/z, -x f/z, -y f/z) and depths -(f / z) of count points (a
// multiple of 4).
void projectPerspective(const VectorArrays& points, int count, float focal, ProjectedVertices& out)
{
    const __m128 f = _mm_set1_ps(focal);
    const __m128 negate = _mm_set1_ps(-0.0f);
    for (int i = 0; i < count; i += 4) {
        const __m128 r = _mm_div_ps(f, _mm_load_ps(points.z + i));
        const __m128 px = _mm_mul_ps(_mm_load_ps(points.x + i), r);
        const __m128 py = _mm_mul_ps(_mm_load_ps(points.y + i), r);
        _mm_store_ps(out.depths + i, _mm_xor_ps(r, negate));
        storeRecords(out.records + 4 * i, px, py, negate);
    }
}

// Picture records (x s, y s, -x s, -y s) and depths z - z0 of count points (a multiple of 4).
void projectOrthographic(const VectorArrays& points, int count, float scale, float depthOrigin,
                         ProjectedVertices& out)
{
    const __m128 s = _mm_set1_ps(scale);
    const __m128 origin = _mm_set1_ps(depthOrigin);
    const __m128 negate = _mm_set1_ps(-0.0f);
    for (int i = 0; i < count; i += 4) {
        const __m128 px = _mm_mul_ps(_mm_load_ps(points.x + i), s);
        const __m128 py = _mm_mul_ps(_mm_load_ps(points.y + i), s);
        _mm_store_ps(out.depths + i, _mm_sub_ps(_mm_load_ps(points.z + i), origin));
        storeRecords(out.records + 4 * i, px, py, negate);
    }
}

} // namespace

// ---- FSamplerStuff -----------------------------------------------------------------------

FSamplerStuff::FSamplerStuff(OneShotPool& pool) : arena(pool, "fsampler arrays") {}

FSamplerStuff* FSamplerStuff::create(OneShotPool& pool)
{
    std::unique_ptr<FSamplerStuff> stuff(new FSamplerStuff(pool));
    FSamplerStuff& s = *stuff;
    s.cameraVertices = arenaVectors(s.arena, kSamplerVertices);
    s.boxCorners = arenaVectors(s.arena, 8);
    s.projected.records = ownedFloats(4 * kSamplerVertices);
    s.projected.depths = ownedFloats(kSamplerVertices);
    s.projectedCorners.records = arenaArray<float>(s.arena, 32);
    s.projectedCorners.depths = arenaArray<float>(s.arena, 8);
    s.planes.abc = arenaArray<float>(s.arena, 12 * kSamplerPlaneGroups);
    s.planes.d = arenaArray<float>(s.arena, 4 * kSamplerPlaneGroups);
    s.cameraCornerNormals = arenaVectors(s.arena, kSamplerCornerNormals);
    s.clippedCornerQuads = arenaArray<int16_t>(s.arena, 4 * kSamplerClippedFaces);
    s.unclippedQuads = arenaArray<int16_t>(s.arena, 4 * kSamplerClippedFaces);
    if (!s.projected.records || !s.projected.depths || !allocateFaces(s.clippedFaces, kSamplerClippedFaces) ||
        !allocateFaces(s.unitBoxFaces, 8))
        throw std::bad_alloc();
    s.unitBoxFaces.count = kBoxFaces;
    for (int f = 0; f < 8; ++f) {
        std::copy(kBoxFaceQuads[f], kBoxFaceQuads[f] + 4, s.unitBoxFaces.quads + 4 * f);
        s.unitBoxFaces.normalX[f] = kBoxFaceNormals[f][0];
        s.unitBoxFaces.normalY[f] = kBoxFaceNormals[f][1];
        s.unitBoxFaces.normalZ[f] = kBoxFaceNormals[f][2];
    }
    return stuff.release();
}

FSamplerStuff::~FSamplerStuff()
{
    alignedFree(projected.records);
    alignedFree(projected.depths);
    freeFaces(clippedFaces);
    freeFaces(unitBoxFaces);
}

// ---- FacesSampler ------------------------------------------------------------------------

namespace {

ObjectRecord* newObjectRecord(OneShotHeap& arena)
{
    return new (arenaAllocate(arena, sizeof(ObjectRecord), 16)) ObjectRecord();
}

// The window's corners divided by the scale (an orthographic view's window in camera units).
Window2 windowOf(const float window[4], float scale = 1)
{
    Window2 w;
    w.xmin = window[0] / scale;
    w.ymin = window[1] / scale;
    w.xmax = window[2] / scale;
    w.ymax = window[3] / scale;
    return w;
}

} // namespace

FacesSampler::FacesSampler(OneShotPool& pool, MZBNode* treeRoot, const float (&projection)[4], float nearDistance,
                           const float window[4], bool transparency, bool smoothing, bool removal,
                           FSamplerStuff& stuff, OneShotHeap& renderArena)
    : m_stuff(stuff),
      m_face(newSampledFace(renderArena)),
      m_object(newObjectRecord(renderArena)),
      m_projection{projection[0], projection[1], projection[2] != 0 ? 1.0f : 0.0f, projection[3]},
      m_transparency(transparency ? 1 : 0),
      m_smoothing(smoothing ? 1 : 0),
      m_removal(removal ? 1 : 0),
      m_renderArena(renderArena)
{
    if (m_projection[2] != 0)
        m_volume = &m_box.emplace(windowOf(window, projection[0]), nearDistance);
    else
        m_volume = &m_pyramid.emplace(kZeroVect4, windowOf(window), projection[0], nearDistance);
    m_scan = std::make_unique<ScanConv>(pool, treeRoot, removal);
}

void FacesSampler::projectPoints(const VectorArrays& points, int count, ProjectedVertices& out) const
{
    if (m_projection[2] != 0)
        projectOrthographic(points, count, m_projection[0], m_projection[3], out);
    else
        projectPerspective(points, count, m_projection[0], out);
}

void FacesSampler::setProjection(FaceBatch& batch) const
{
    batch.focal = &m_projection[0];
    batch.orthographic = m_projection[2] != 0 ? 1 : 0;
    batch.depthOrigin = m_projection[3];
}

bool FacesSampler::enterBox(const BoundingBox& box, int32_t* clipState, const FaceTreeQuery& query, int32_t* cookie)
{
    const auto& walk = *static_cast<const FaceWalkRecord*>(query.context);
    return enterObjectBox(walk.toCamera, walk.pass, walk.normalRotation, box, clipState, cookie);
}

bool FacesSampler::enterObjectBox(const Transform3& toCamera, uint8_t pass, const Matrix3& normalRotation,
                                  const BoundingBox& box, int32_t* clipState, int32_t* cookie)
{
    *cookie = 0;
    Vect4 corners[8];
    box.corners(toCamera, corners);
    VectorArrays& c = m_stuff.boxCorners;
    for (int i = 0; i < 8; ++i) {
        c.x[i] = corners[i].x;
        c.y[i] = corners[i].y;
        c.z[i] = corners[i].z;
    }
    int mask = *clipState;
    if (mask)
        m_volume->narrowMask(c.x, c.y, c.z, 8, mask);
    *clipState = mask;
    if (mask & 1) {
        if (m_volume->rejects(c.x, c.y, c.z, 8, mask)) {
            *cookie = kBoxHidden;
            return false;
        }
        *cookie = kBoxClipped;
        return true;
    }
    projectPoints(c, 8, m_stuff.projectedCorners);
    planesOf(m_stuff.unitBoxFaces, normalRotation, c, m_stuff.planes);
    FaceBatch batch;
    batch.quads = m_stuff.unitBoxFaces.quads;
    batch.count = kBoxFaces;
    batch.projected = m_stuff.projectedCorners.records;
    batch.depths = m_stuff.projectedCorners.depths;
    batch.planesABC = m_stuff.planes.abc;
    batch.planesD = m_stuff.planes.d;
    setProjection(batch);
    batch.orientation = pass;
    batch.oneSided = 1;
    m_scan->select(batch);
    if (m_scan->pushBunch()) {
        *cookie = kBoxBunched;
        return true;
    }
    *cookie = kBoxHidden;
    return false;
}

int32_t FacesSampler::leaveBox(int32_t cookie)
{
    if (cookie == kBoxBunched)
        m_scan->popBunch();
    return cookie;
}

void FacesSampler::transformVertices(const PointArrays& vertices, const FaceWalkRecord& walk)
{
    const VectorArrays& out = m_stuff.cameraVertices;
    walk.toCamera.applyToArrays(vertices.x, vertices.y, vertices.z, paddedToFour(vertices.count), out.x, out.y,
                                out.z);
}

void FacesSampler::project(int32_t count)
{
    projectPoints(m_stuff.cameraVertices, paddedToFour(count), m_stuff.projected);
}

void FacesSampler::facePlanes(const FaceArrays& faces, const Matrix3& normalRotation)
{
    planesOf(faces, normalRotation, m_stuff.cameraVertices, m_stuff.planes);
}

int32_t FacesSampler::sampleLeaf(const LeafFaceData& data, int32_t* clipState, const FaceTreeQuery& query)
{
    const auto& walk = *static_cast<const FaceWalkRecord*>(query.context);
    const int32_t transparency = (m_transparency && walk.transparent) ? 1 : 0;
    if (data.vertices.count > kSamplerVertices || data.faces.count > kFaceTreeLeafFaces)
        return 0;
    transformVertices(data.vertices, walk);
    if (!(*clipState & 1)) {
        project(data.vertices.count);
        drawFaces(data.faces, data.cornerNormals, data.faces.quads, data.cornerQuads, transparency, walk);
        return 0;
    }
    if (clipFaces(data, *clipState) > 0)
        drawFaces(m_stuff.clippedFaces, data.cornerNormals, m_stuff.unclippedQuads, m_stuff.clippedCornerQuads,
                  transparency, walk);
    return 0;
}

int32_t FacesSampler::clipFaces(const LeafFaceData& data, int32_t clipState)
{
    VectorArrays& v = m_stuff.cameraVertices;
    FaceArrays& out = m_stuff.clippedFaces;
    out.count = 0;
    int32_t next = data.vertices.count;
    const FaceArrays& faces = data.faces;
    for (int32_t f = 0; f < faces.count; ++f) {
        const int16_t* quad = faces.quads + 4 * f;
        ClipPolygon polygon;
        polygon.count = 4;
        for (int j = 0; j < 4; ++j)
            polygon.points[j] = {v.x[quad[j]], v.y[quad[j]], v.z[quad[j]], 0};
        bool clipped = false;
        if (!m_volume->clipPolygon(polygon, clipState, clipped))
            continue;
        // The pieces of the face, as vertex index quads.
        int16_t pieces[4][4];
        int pieceCount = 0;
        if (!clipped) {
            std::copy(quad, quad + 4, pieces[0]);
            pieceCount = 1;
        } else {
            int k = polygon.count;
            if (k < 3)
                continue;
            if (next + 4 * ((k - 1) / 2) > kSamplerVertices || out.count + (k - 1) / 2 > kSamplerClippedFaces)
                break;
            auto addPiece = [&](int a, int b, int c, int d) {
                int16_t* piece = pieces[pieceCount++];
                const int corners[4] = {a, b, c, d};
                for (int j = 0; j < 4; ++j) {
                    if (j == 3 && d == c) {
                        piece[3] = piece[2];
                        break;
                    }
                    const Vect4& p = polygon.points[corners[j]];
                    v.x[next] = p.x;
                    v.y[next] = p.y;
                    v.z[next] = p.z;
                    piece[j] = int16_t(next++);
                }
            };
            while (k > 4) {
                addPiece(0, k - 3, k - 2, k - 1);
                k -= 2;
            }
            if (k == 4)
                addPiece(0, 1, 2, 3);
            else
                addPiece(0, 1, 2, 2);
        }
        for (int p = 0; p < pieceCount && out.count < kSamplerClippedFaces; ++p) {
            const int32_t n = out.count++;
            std::copy(pieces[p], pieces[p] + 4, out.quads + 4 * n);
            std::copy(quad, quad + 4, m_stuff.unclippedQuads + 4 * n);
            std::copy(data.cornerQuads + 4 * f, data.cornerQuads + 4 * f + 4, m_stuff.clippedCornerQuads + 4 * n);
            out.normalX[n] = faces.normalX[f];
            out.normalY[n] = faces.normalY[f];
            out.normalZ[n] = faces.normalZ[f];
        }
    }
    for (; next & 3; ++next)
        v.x[next] = v.y[next] = v.z[next] = 1;
    for (int32_t n = out.count; n < paddedToFour(out.count); ++n) {
        std::fill(out.quads + 4 * n, out.quads + 4 * n + 4, int16_t(0));
        std::fill(m_stuff.unclippedQuads + 4 * n, m_stuff.unclippedQuads + 4 * n + 4, int16_t(0));
        std::fill(m_stuff.clippedCornerQuads + 4 * n, m_stuff.clippedCornerQuads + 4 * n + 4, int16_t(-1));
        out.normalX[n] = 1;
        out.normalY[n] = out.normalZ[n] = 0;
    }
    project(next);
    return out.count;
}

void FacesSampler::drawFaces(const FaceArrays& faces, const PointArrays& cornerNormals, const int16_t* vertexQuads,
                             const int16_t* cornerQuads, int32_t transparency, const FaceWalkRecord& walk)
{
    facePlanes(faces, walk.normalRotation);
    FaceBatch batch;
    batch.quads = faces.quads;
    batch.count = faces.count;
    batch.projected = m_stuff.projected.records;
    batch.depths = m_stuff.projected.depths;
    batch.planesABC = m_stuff.planes.abc;
    batch.planesD = m_stuff.planes.d;
    setProjection(batch);
    batch.orientation = walk.pass;
    DrawingArea& area = m_scan->currentArea();
    if (m_removal && transparency == 0) {
        batch.oneSided = walk.backFaceCulling;
        area.removeFaces(batch);
        return;
    }
    batch.oneSided = transparency ? 0 : walk.backFaceCulling;
    m_mode = transparency;
    SampleRecords records;
    records.faceSlot = &m_face;
    records.ownerFlag = &m_object->visible;
    records.arena = &m_renderArena;
    records.mode = &m_mode;
    if (m_smoothing && walk.smoothing && cornerNormals.count > 0 && cornerNormals.count <= kSamplerCornerNormals) {
        const VectorArrays& normals = m_stuff.cameraCornerNormals;
        rotateNormals(walk.normalRotation, cornerNormals.x, cornerNormals.y, cornerNormals.z,
                      paddedToFour(cornerNormals.count), normals.x, normals.y, normals.z);
        const VectorArrays& vertices = m_stuff.cameraVertices;
        SmoothingData smoothing{vertexQuads, cornerQuads, vertices.x, vertices.y, vertices.z,
                                normals.x,   normals.y,   normals.z};
        area.sampleFacesInterpolated(batch, records, smoothing);
    } else {
        area.sampleFaces(batch, records);
    }
}

void FacesSampler::endObject(const ObjectShading& shading, TovColor* colour, bool smoothing, bool highlight)
{
    if (!m_object->visible)
        return;
    m_object->shading = shading;
    m_object->colour = colour;
    m_object->highlight = highlight ? 1 : 0;
    m_object->smoothing = smoothing ? 1 : 0;
    m_object = newObjectRecord(m_renderArena);
}

} // namespace vn::e3d
