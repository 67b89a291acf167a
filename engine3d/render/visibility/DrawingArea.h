// Drawing areas: where the face sampler draws a batch of projected faces. MZBDwgArea draws into
// the samples of a whole tile (its depth quadtree), BunchDwgArea into a flat bunch of selected
// samples. Both set every face up the same way (setUpFace): its depth over the picture plane,
// its box and four edges, the orientation that makes the edges run counter-clockwise on the
// picture; and both finish the record of a face that got samples the same way
// (finishSampledFace).
#pragma once

#include "engine3d/render/visibility/FaceSamplers.h"

#include <algorithm>
#include <cstdint>
#include <emmintrin.h>
#include <limits>
#include <xmmintrin.h>

namespace vn::e3d {

// One face-tree leaf's faces, projected.
struct FaceBatch {
    const int16_t* quads = nullptr;      // four vertex indices per face
    int32_t count = 0;
    const float* projected = nullptr;    // (x, y, -x, -y) per vertex, picture coordinates
    const float* depths = nullptr;       // -(f / z) per vertex (orthographic: z - depthOrigin)
    const float* planesABC = nullptr;    // per group of four faces: a0..a3, b0..b3, c0..c3
    const float* planesD = nullptr;      // per group of four faces: d0..d3
    const float* focal = nullptr;        // orthographic: the view's scale
    uint8_t orientation = 0;             // the pass byte: the camera transform mirrors
    uint8_t oneSided = 0;                // faces seen from the back are skipped
    uint8_t orthographic = 0;            // projected without perspective (ViewRecord, VisiSolver.h)
    float depthOrigin = 0;               // orthographic: the camera z of depth 0
};

// Where the faces that get samples are recorded.
struct SampleRecords {
    SampledFace** faceSlot = nullptr;    // the current record; replaced when its face got a sample
    int32_t* ownerFlag = nullptr;        // the drawn object was seen
    OneShotHeap* arena = nullptr;        // records, frames and transparency hits
    const int32_t* mode = nullptr;       // 0 opaque, 1 transparent, anything else draws nothing
};

// What smooth shading needs of a batch: the faces' original vertex quads and corner quads
// (the first -1 for a face without corner data), camera vertices and corner normals.
struct SmoothingData {
    const int16_t* vertexQuads = nullptr;
    const int16_t* cornerQuads = nullptr;
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    const float* normalX = nullptr;
    const float* normalY = nullptr;
    const float* normalZ = nullptr;
};

class DrawingArea {
public:
    virtual void sampleFaces(const FaceBatch& batch, SampleRecords& records) = 0;
    virtual void sampleFacesInterpolated(const FaceBatch& batch, SampleRecords& records,
                                         const SmoothingData& smoothing) = 0;
    virtual void removeFaces(const FaceBatch& batch) = 0;

protected:
    ~DrawingArea() = default;
};

// Which faces a drawing operation takes.
enum class FaceSides : uint8_t {
    // Faces seen from the back are skipped when the batch is one-sided.
    AsBatch,
    // Faces seen from the back are always skipped (selection).
    FrontOnly,
};

// A face's equations and how it was oriented.
struct FaceSetUp {
    FaceEquations equations;
    bool negated;       // seen from the back: its stored plane is negated
    int32_t corners[4]; // its vertices in drawing order
};

// The depth planes of one group of four faces, set up together (one four-lane division), and
// which of them are drawn.
struct alignas(16) FaceGroup {
    float a[4];
    float b[4];
    float c[4];
    int drawn = 0;   // bit per lane: not skipped (seen from the back where that skips it, or
                     // edge-on: its depth over the picture is not finite), and a face of the batch
    int back = 0;    // bit per lane: its plane's d has its sign bit set

    FaceGroup(const FaceBatch& batch, int32_t group, FaceSides sides);
};

// The first step of setting face k up (lane k & 3 of its group, which draws it): its vertices in
// drawing order (the face is reversed, vertices 0 and 2 swapped, by the rule of FaceGroup) and its
// box (form A), the lane minimum of their four records.
inline void setUpFaceBox(const FaceBatch& batch, int32_t k, const FaceGroup& group, FaceSetUp& out)
{
    const bool back = (group.back >> (k & 3)) & 1;
    const bool reversed = (batch.orientation != 0) == back;
    const int16_t* quad = batch.quads + 4 * k;
    out.negated = back;
    out.corners[0] = reversed ? quad[2] : quad[0];
    out.corners[1] = quad[1];
    out.corners[2] = reversed ? quad[0] : quad[2];
    out.corners[3] = quad[3];
    const __m128 v0 = _mm_load_ps(batch.projected + 4 * out.corners[0]);
    const __m128 v1 = _mm_load_ps(batch.projected + 4 * out.corners[1]);
    const __m128 v2 = _mm_load_ps(batch.projected + 4 * out.corners[2]);
    const __m128 v3 = _mm_load_ps(batch.projected + 4 * out.corners[3]);
    _mm_store_ps(out.equations.boxA, _mm_min_ps(_mm_min_ps(v3, v2), _mm_min_ps(v1, v0)));
}

// The scene model's faces turn counter-clockwise about their normals. Seen from the front, such
// a face turns clockwise on the picture under a direct camera transform and counter-clockwise
// under a mirroring one (the observer frame is left-handed, so the usual view transform
// mirrors); from the back it is the other way round. The edge test below holds inside a
// counter-clockwise quad, so a face is reversed (vertices 0 and 2 swapped) exactly when the
// mirror flag equals its back-side flag.
//
// The four faces of a group share one four-lane division: a = A / D, b = B / D, c = C f / D (as
// a = A x (1 / D), the same operations as one face at a time, so the same bits). A face is seen
// from the back when the eye, the camera origin, is on the negative side of its plane: D < 0.
//
// Orthographic (scale s, depth origin z0): the face's z at the picture point (X, Y) is
// -(A X / s + B Y / s + D) / C, so with E = -C its depth is a X + b Y + c with a = A / (E s),
// b = B / (E s), c = D / E - z0; the eye lies at the far negative end of the z axis, so the face
// is seen from the back when E < 0.
inline FaceGroup::FaceGroup(const FaceBatch& batch, int32_t group, FaceSides sides)
{
    const float* abc = batch.planesABC + 12 * group;
    __m128 pa, pb, pc, facing;
    if (!batch.orthographic) {
        const __m128 d = _mm_load_ps(batch.planesD + 4 * group);
        const __m128 r = _mm_div_ps(_mm_set1_ps(1.0f), d);
        pa = _mm_mul_ps(_mm_load_ps(abc), r);
        pb = _mm_mul_ps(_mm_load_ps(abc + 4), r);
        pc = _mm_mul_ps(_mm_mul_ps(_mm_load_ps(abc + 8), _mm_set1_ps(*batch.focal)), r);
        facing = d;
    } else {
        const __m128 e = _mm_xor_ps(_mm_load_ps(abc + 8), _mm_set1_ps(-0.0f));
        const __m128 r = _mm_div_ps(_mm_set1_ps(1.0f), e);
        const __m128 rs = _mm_div_ps(r, _mm_set1_ps(*batch.focal));
        pa = _mm_mul_ps(_mm_load_ps(abc), rs);
        pb = _mm_mul_ps(_mm_load_ps(abc + 4), rs);
        pc = _mm_sub_ps(_mm_mul_ps(_mm_load_ps(batch.planesD + 4 * group), r), _mm_set1_ps(batch.depthOrigin));
        facing = e;
    }
    _mm_store_ps(a, pa);
    _mm_store_ps(b, pb);
    _mm_store_ps(c, pc);
    // Finite lanes: |v| <= the largest float fails for infinities and NaN.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
    auto finite = [&](__m128 v) { return _mm_cmple_ps(_mm_and_ps(v, magnitude), largest); };
    const int finiteLanes = _mm_movemask_ps(_mm_and_ps(_mm_and_ps(finite(pa), finite(pb)), finite(pc)));
    back = _mm_movemask_ps(facing);
    const int faces = std::min(batch.count - 4 * group, 4);
    drawn = finiteLanes & ((1 << faces) - 1);
    if (sides == FaceSides::FrontOnly || batch.oneSided)
        drawn &= ~back;
}

// The rest of the set-up after setUpFaceBox: edges and depth plane from its group's depths
// (without the depth bounds, which only a tree walk reads, unless withDepthBounds).
// The edges of the quad, one per lane: with the vertices' x and y in lanes (X, Y) and those of
// the next vertices (X', Y'), edge i has x coefficient Y'i - Yi, y coefficient Xi - X'i and
// limit Xi Y'i - X'i Yi.
template <bool withDepthBounds = true>
inline void setUpFaceEquations(const FaceBatch& batch, int32_t k, const FaceGroup& group, FaceSetUp& out)
{
    const int lane = k & 3;
    const int32_t* corners = out.corners;
    const __m128 v0 = _mm_load_ps(batch.projected + 4 * corners[0]);
    const __m128 v1 = _mm_load_ps(batch.projected + 4 * corners[1]);
    const __m128 v2 = _mm_load_ps(batch.projected + 4 * corners[2]);
    const __m128 v3 = _mm_load_ps(batch.projected + 4 * corners[3]);
    FaceEquations& e = out.equations;
    const __m128 low = _mm_unpacklo_ps(v0, v1);    // x0 x1 y0 y1
    const __m128 high = _mm_unpacklo_ps(v2, v3);   // x2 x3 y2 y3
    const __m128 x = _mm_movelh_ps(low, high);
    const __m128 y = _mm_movehl_ps(high, low);
    const __m128 nextX = _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128 nextY = _mm_shuffle_ps(y, y, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128 edgeX = _mm_sub_ps(nextY, y);
    const __m128 edgeY = _mm_sub_ps(x, nextX);
    _mm_store_ps(e.edgeX, edgeX);
    _mm_store_ps(e.edgeY, edgeY);
    _mm_store_ps(e.edgeLimit, _mm_sub_ps(_mm_mul_ps(x, nextY), _mm_mul_ps(nextX, y)));
    DepthPlane& plane = e.plane;
    plane.a = group.a[lane];
    plane.b = group.b[lane];
    plane.c = group.c[lane];
    if constexpr (!withDepthBounds)
        return;
    plane.leastDepth = std::min(std::min(std::min(std::min(kBoxInfinity, batch.depths[corners[0]]),
                                                  batch.depths[corners[1]]),
                                         batch.depths[corners[2]]),
                                batch.depths[corners[3]]);
    plane.nearCode = (plane.a <= 0 ? 1 : 0) + (plane.b < 0 ? 2 : 0);
    plane.farCode = 3 - plane.nearCode;
}

// Sets face k of the batch up; false when the face is skipped.
bool setUpFace(const FaceBatch& batch, int32_t k, FaceSides sides, FaceSetUp& out);

// Calls draw(k, face) for every face of the batch that is not skipped and whose box (form A)
// `reaches` the area (reaches(boxA) is true; the faces it refuses cannot touch any of its
// samples), in order, while draw answers true. A face refused by its box is only partly set up,
// and the depth bounds of its plane (least depth, near and far codes) are set only for an area
// whose Reaches::walksTree says it walks a tree.
template <class Reaches, class Draw>
void forEachFace(const FaceBatch& batch, FaceSides sides, Reaches reaches, Draw draw)
{
    FaceSetUp face;
    for (int32_t first = 0; first < batch.count; first += 4) {
        const FaceGroup group(batch, first >> 2, sides);
        for (int lanes = group.drawn; lanes; lanes &= lanes - 1) {
            const int32_t k = first + __builtin_ctz(unsigned(lanes));
            setUpFaceBox(batch, k, group, face);
            if (!reaches(face.equations.boxA))
                continue;
            setUpFaceEquations<Reaches::walksTree>(batch, k, group, face);
            if (!draw(k, face))
                return;
        }
    }
}

// After a face of a sampling operation: when its record got a sample, the record takes the
// face's camera-space plane from the batch (observer on its positive side), the owner flag and, with smoothing data for a face
// with corners, an interpolation frame; a fresh record becomes current.
void finishSampledFace(const FaceBatch& batch, int32_t k, const FaceSetUp& face, SampleRecords& records,
                       const SmoothingData* smoothing);

// The sampling operations of both areas: each face of the batch that is not skipped is set up,
// drawn by draw(face, current record, mode) and finished. A mode other than 0 (opaque) or 1
// (transparent) draws nothing.
// A face that `reaches` refuses gets no sample, so its record stays current.
template <class Reaches, class Draw>
void sampleEachFace(const FaceBatch& batch, SampleRecords& records, const SmoothingData* smoothing, Reaches reaches,
                    Draw draw)
{
    const int32_t mode = *records.mode;
    if (mode != 0 && mode != 1)
        return;
    forEachFace(batch, FaceSides::AsBatch, reaches, [&](int32_t k, const FaceSetUp& face) {
        draw(face.equations, *records.faceSlot, mode);
        if ((*records.faceSlot)->hit)   // most faces of a fine mesh get no sample
            finishSampledFace(batch, k, face, records, smoothing);
        return true;
    });
}

// A new record from the arena, 16-byte aligned, all zero.
SampledFace* newSampledFace(OneShotHeap& arena);

} // namespace vn::e3d
