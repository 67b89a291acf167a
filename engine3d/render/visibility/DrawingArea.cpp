#include "engine3d/render/visibility/DrawingArea.h"

#include "engine3d/render/visibility/InterpolationFrame.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include <limits>
#include <new>

namespace vn::e3d {

SampledFace* newSampledFace(OneShotHeap& arena)
{
    return new (arenaAllocate(arena, sizeof(SampledFace), 16)) SampledFace();
}

// The scene model's faces turn counter-clockwise about their normals. Seen from the front, such
// a face turns clockwise on the picture under a direct camera transform and counter-clockwise
// under a mirroring one (the observer frame is left-handed, so the usual view transform
// mirrors); from the back it is the other way round. The edge test below holds inside a
// counter-clockwise quad, so a face is reversed (vertices 0 and 2 swapped) exactly when the
// mirror flag equals its back-side flag.
//
// The four faces of a group share one four-lane division: a = A / D, b = B / D, c = C f / D (as
// a = A x (1 / D), the same operations as one face at a time, so the same bits).
FaceGroup::FaceGroup(const FaceBatch& batch, int32_t group, FaceSides sides)
{
    const float* abc = batch.planesABC + 12 * group;
    const __m128 d = _mm_load_ps(batch.planesD + 4 * group);
    const __m128 r = _mm_div_ps(_mm_set1_ps(1.0f), d);
    const __m128 pa = _mm_mul_ps(_mm_load_ps(abc), r);
    const __m128 pb = _mm_mul_ps(_mm_load_ps(abc + 4), r);
    const __m128 pc = _mm_mul_ps(_mm_mul_ps(_mm_load_ps(abc + 8), _mm_set1_ps(*batch.focal)), r);
    _mm_store_ps(a, pa);
    _mm_store_ps(b, pb);
    _mm_store_ps(c, pc);
    // Finite lanes: |v| <= the largest float fails for infinities and NaN.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
    auto finite = [&](__m128 v) { return _mm_cmple_ps(_mm_and_ps(v, magnitude), largest); };
    const int finiteLanes = _mm_movemask_ps(_mm_and_ps(_mm_and_ps(finite(pa), finite(pb)), finite(pc)));
    back = _mm_movemask_ps(d);
    const int faces = std::min(batch.count - 4 * group, 4);
    drawn = finiteLanes & ((1 << faces) - 1);
    if (sides == FaceSides::FrontOnly || batch.oneSided)
        drawn &= ~back;
}

// The edges of the quad, one per lane: with the vertices' x and y in lanes (X, Y) and those of
// the next vertices (X', Y'), edge i has x coefficient Y'i - Yi, y coefficient Xi - X'i and
// limit Xi Y'i - X'i Yi.
void setUpFaceEquations(const FaceBatch& batch, int32_t k, const FaceGroup& group, FaceSetUp& out)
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
    plane.leastDepth = std::min(std::min(std::min(std::min(kBoxInfinity, batch.depths[corners[0]]),
                                                  batch.depths[corners[1]]),
                                         batch.depths[corners[2]]),
                                batch.depths[corners[3]]);
    plane.nearCode = (plane.a <= 0 ? 1 : 0) + (plane.b < 0 ? 2 : 0);
    plane.farCode = 3 - plane.nearCode;
}

bool setUpFace(const FaceBatch& batch, int32_t k, FaceSides sides, FaceSetUp& out)
{
    const FaceGroup group(batch, k >> 2, sides);
    if (!((group.drawn >> (k & 3)) & 1))
        return false;
    setUpFaceBox(batch, k, group, out);
    setUpFaceEquations(batch, k, group, out);
    return true;
}

void finishSampledFace(const FaceBatch& batch, int32_t k, const FaceSetUp& face, SampleRecords& records,
                       const SmoothingData* smoothing)
{
    SampledFace* sampled = *records.faceSlot;
    if (!sampled->hit)
        return;
    const float sign = face.negated ? -1.0f : 1.0f;
    const float* abc = batch.planesABC + 12 * (k >> 2) + (k & 3);
    sampled->plane[0] = abc[0] * sign;
    sampled->plane[1] = abc[4] * sign;
    sampled->plane[2] = abc[8] * sign;
    sampled->plane[3] = batch.planesD[k] * sign;
    sampled->ownerVisible = records.ownerFlag;
    if (records.ownerFlag)
        *records.ownerFlag = 1;
    if (smoothing && smoothing->cornerQuads && smoothing->cornerQuads[4 * k] != -1) {
        auto* frame = new (arenaAllocate(*records.arena, sizeof(InterpolationFrame), 16)) InterpolationFrame();
        const Vect4 normal{sampled->plane[0], sampled->plane[1], sampled->plane[2], 0};
        frame->build(normal, smoothing->x, smoothing->y, smoothing->z, smoothing->normalX, smoothing->normalY,
                     smoothing->normalZ, smoothing->vertexQuads + 4 * k, smoothing->cornerQuads + 4 * k,
                     face.negated);
        sampled->frame = frame;
    }
    *records.faceSlot = newSampledFace(*records.arena);
}

} // namespace vn::e3d
