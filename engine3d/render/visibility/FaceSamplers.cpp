#include "engine3d/render/visibility/FaceSamplers.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// Which edges a kernel tests.
enum class Edges { All, One, None };

// Calls act(group, laneMask, faceDepths) for every group of four samples with a lane inside the
// tested edges and behind the face; true when some lane passed.
template <Edges tested, class Act>
bool forPassingLanes(const MZBAFaceSampler& s, MZBLeaf& leaf, int edge, Act act)
{
    const __m128 pa = _mm_load_ps(s.depthX);
    const __m128 pb = _mm_load_ps(s.depthY);
    const __m128 pc = _mm_load_ps(s.depthC);
    // Samples inside the face lie in its (widened) box: a cheap test that skips most groups of a
    // leaf when the face is small.
    const __m128 box = _mm_load_ps(s.filterBox);
    const __m128 minX = _mm_shuffle_ps(box, box, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 minY = _mm_shuffle_ps(box, box, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 negMaxX = _mm_shuffle_ps(box, box, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 negMaxY = _mm_shuffle_ps(box, box, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 negate = _mm_set1_ps(-0.0f);
    bool any = false;
    const int32_t padded = leaf.paddedCount();
    for (int32_t g = 0; g < padded && !s.stopped; g += 4) {
        const __m128 x = _mm_load_ps(leaf.x + g);
        const __m128 y = _mm_load_ps(leaf.y + g);
        int mask = 15;
        if constexpr (tested != Edges::None) {
            const __m128 inBox = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(minX, x), _mm_cmple_ps(minY, y)),
                                            _mm_and_ps(_mm_cmple_ps(negMaxX, _mm_xor_ps(x, negate)),
                                                       _mm_cmple_ps(negMaxY, _mm_xor_ps(y, negate))));
            if (!_mm_movemask_ps(inBox))
                continue;
        }
        if constexpr (tested == Edges::All) {
            __m128 inside = _mm_cmple_ps(
                _mm_add_ps(_mm_mul_ps(_mm_load_ps(s.edgeXs[0]), x), _mm_mul_ps(_mm_load_ps(s.edgeYs[0]), y)),
                _mm_load_ps(s.edgeLimits[0]));
            for (int i = 1; i < 4; ++i)
                inside = _mm_and_ps(inside, _mm_cmple_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(s.edgeXs[i]), x),
                                                                    _mm_mul_ps(_mm_load_ps(s.edgeYs[i]), y)),
                                                         _mm_load_ps(s.edgeLimits[i])));
            mask = _mm_movemask_ps(inside);
        } else if constexpr (tested == Edges::One) {
            mask = _mm_movemask_ps(_mm_cmple_ps(
                _mm_add_ps(_mm_mul_ps(_mm_load_ps(s.edgeXs[edge]), x), _mm_mul_ps(_mm_load_ps(s.edgeYs[edge]), y)),
                _mm_load_ps(s.edgeLimits[edge])));
        }
        if (!mask)
            continue;
        const __m128 faceDepth = _mm_add_ps(_mm_add_ps(_mm_mul_ps(pa, x), _mm_mul_ps(pb, y)), pc);
        mask &= _mm_movemask_ps(_mm_cmplt_ps(faceDepth, _mm_load_ps(leaf.depth + g)));
        if (!mask)
            continue;
        any = true;
        act(g, mask, faceDepth);
    }
    return any;
}

// The lanes of the mask take the face's depth.
inline void storeDepths(MZBLeaf& leaf, int32_t g, int mask, __m128 faceDepth)
{
    alignas(16) static constexpr uint32_t kLaneBits[16][4] = {
        {0, 0, 0, 0}, {~0u, 0, 0, 0}, {0, ~0u, 0, 0}, {~0u, ~0u, 0, 0},
        {0, 0, ~0u, 0}, {~0u, 0, ~0u, 0}, {0, ~0u, ~0u, 0}, {~0u, ~0u, ~0u, 0},
        {0, 0, 0, ~0u}, {~0u, 0, 0, ~0u}, {0, ~0u, 0, ~0u}, {~0u, ~0u, 0, ~0u},
        {0, 0, ~0u, ~0u}, {~0u, 0, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u}};
    const __m128 lanes = _mm_load_ps(reinterpret_cast<const float*>(kLaneBits[mask]));
    const __m128 old = _mm_load_ps(leaf.depth + g);
    _mm_store_ps(leaf.depth + g, _mm_or_ps(_mm_and_ps(lanes, faceDepth), _mm_andnot_ps(lanes, old)));
}

// ---- opaque ------------------------------------------------------------------------------

template <Edges tested>
void sampleOpaque(OpaqueFaceSampler& s, MZBLeaf& leaf, int edge)
{
    SampledFace* face = s.face;
    const bool any = forPassingLanes<tested>(s, leaf, edge, [&](int32_t g, int mask, __m128 faceDepth) {
        storeDepths(leaf, g, mask, faceDepth);
        for (int lane = 0; lane < 4; ++lane)
            if (mask & (1 << lane))
                leaf.faces[g + lane] = face;
    });
    if (!any)
        return;
    face->hit = 1;
    leaf.recomputeBounds();
}

// ---- transparent -------------------------------------------------------------------------

void pushHit(MZBLeaf& leaf, int32_t i, TransparentHit* hit, SampledFace* face, float depth)
{
    hit->face = face;
    hit->depth = depth;
    hit->next = leaf.transparency[i];
    leaf.transparency[i] = hit;
}

template <Edges tested>
void sampleTransparent(TransparentFaceSampler& s, MZBLeaf& leaf, int edge)
{
    const bool any = forPassingLanes<tested>(s, leaf, edge, [&](int32_t g, int mask, __m128 faceDepth) {
        alignas(16) float depths[4];
        _mm_store_ps(depths, faceDepth);
        for (int lane = 0; lane < 4; ++lane)
            if (mask & (1 << lane))
                pushHit(leaf, g + lane, arenaArray<TransparentHit>(*s.arena, 1, alignof(TransparentHit)), s.face,
                        depths[lane]);
    });
    if (!any)
        return;
    s.face->hit = 1;
    leaf.hasTransparency = 1;
}

// ---- remover -----------------------------------------------------------------------------

template <Edges tested>
void sampleRemoving(FaceRemover& s, MZBLeaf& leaf, int edge)
{
    const __m128 removed = _mm_set1_ps(kRemovedDepth);
    const bool any = forPassingLanes<tested>(s, leaf, edge, [&](int32_t g, int mask, __m128) {
        storeDepths(leaf, g, mask, removed);
    });
    if (!any)
        return;
    leaf.compact();
    leaf.recomputeBounds();
}

// ---- selector ----------------------------------------------------------------------------

// False (nothing written) when the buffer is full.
inline bool appendRef(SelectionBuffer& buffer, MZBLeaf* leaf, int32_t index)
{
    if (buffer.cursor > buffer.end)
        return false;
    *buffer.cursor++ = SampleRef{leaf, index};
    return true;
}

inline void touch(TouchedLeaves& touched, MZBLeaf* leaf) { touched.leaves[touched.count++] = leaf; }

template <Edges tested>
void sampleSelecting(FaceSmpSelector& s, MZBLeaf& leaf, int edge)
{
    const bool any = forPassingLanes<tested>(s, leaf, edge, [&](int32_t g, int mask, __m128) {
        for (int lane = 0; lane < 4 && !s.stopped; ++lane)
            if ((mask & (1 << lane)) && g + lane < leaf.count && !appendRef(*s.buffer, &leaf, g + lane))
                s.stopped = true;
    });
    if (any && !s.stopped)
        touch(*s.touched, &leaf);
}

} // namespace

void MZBAFaceSampler::setUp(const FaceEquations& e)
{
    for (int lane = 0; lane < 4; ++lane) {
        boxA[lane] = e.boxA[lane];
        nearCodes[lane] = e.nearCodes[lane];
        edgeX[lane] = e.edgeX[lane];
        edgeY[lane] = e.edgeY[lane];
        edgeLimit[lane] = e.edgeLimit[lane];
        for (int i = 0; i < 4; ++i) {
            edgeXs[i][lane] = e.edgeX[i];
            edgeYs[i][lane] = e.edgeY[i];
            edgeLimits[i][lane] = e.edgeLimit[i];
        }
        depthX[lane] = e.plane.a;
        depthY[lane] = e.plane.b;
        depthC[lane] = e.plane.c;
        leastDepth[lane] = e.plane.leastDepth;
    }
    float largest = 0;
    for (float lane : e.boxA)
        largest = std::max(largest, std::fabs(lane));
    const float margin = 1e-4f * (largest + 1);
    for (int lane = 0; lane < 4; ++lane)
        filterBox[lane] = e.boxA[lane] - margin;
    depthPlane = &e.plane;
}

// ---- OpaqueFaceSampler -------------------------------------------------------------------

void OpaqueFaceSampler::sampleClipped(MZBLeaf& leaf) { sampleOpaque<Edges::All>(*this, leaf, 0); }
void OpaqueFaceSampler::sampleOneEdge(MZBLeaf& leaf, int edge) { sampleOpaque<Edges::One>(*this, leaf, edge); }
void OpaqueFaceSampler::sampleInside(MZBLeaf& leaf) { sampleOpaque<Edges::None>(*this, leaf, 0); }

void OpaqueFaceSampler::sampleCovered(MZBLeaf& leaf)
{
    const __m128 pa = _mm_load_ps(depthX);
    const __m128 pb = _mm_load_ps(depthY);
    const __m128 pc = _mm_load_ps(depthC);
    for (int32_t g = 0; g < leaf.paddedCount(); g += 4) {
        const __m128 x = _mm_load_ps(leaf.x + g);
        const __m128 y = _mm_load_ps(leaf.y + g);
        _mm_store_ps(leaf.depth + g, _mm_add_ps(_mm_add_ps(_mm_mul_ps(pa, x), _mm_mul_ps(pb, y)), pc));
        for (int lane = 0; lane < 4; ++lane)
            leaf.faces[g + lane] = face;
    }
    face->hit = 1;
    leaf.recomputeBounds();
}

// ---- TransparentFaceSampler --------------------------------------------------------------

void TransparentFaceSampler::sampleClipped(MZBLeaf& leaf) { sampleTransparent<Edges::All>(*this, leaf, 0); }
void TransparentFaceSampler::sampleOneEdge(MZBLeaf& leaf, int edge)
{
    sampleTransparent<Edges::One>(*this, leaf, edge);
}
void TransparentFaceSampler::sampleInside(MZBLeaf& leaf) { sampleTransparent<Edges::None>(*this, leaf, 0); }

void TransparentFaceSampler::sampleCovered(MZBLeaf& leaf)
{
    const int32_t padded = leaf.paddedCount();
    TransparentHit* hits = padded > 0 ? arenaArray<TransparentHit>(*arena, padded, alignof(TransparentHit)) : nullptr;
    for (int32_t i = 0; i < padded; ++i)
        pushHit(leaf, i, hits + i, face, depthX[0] * leaf.x[i] + depthY[0] * leaf.y[i] + depthC[0]);
    face->hit = 1;
    leaf.hasTransparency = 1;
}

// ---- FaceRemover -------------------------------------------------------------------------

void FaceRemover::sampleClipped(MZBLeaf& leaf) { sampleRemoving<Edges::All>(*this, leaf, 0); }
void FaceRemover::sampleOneEdge(MZBLeaf& leaf, int edge) { sampleRemoving<Edges::One>(*this, leaf, edge); }
void FaceRemover::sampleInside(MZBLeaf& leaf) { sampleRemoving<Edges::None>(*this, leaf, 0); }

void FaceRemover::sampleCovered(MZBLeaf& leaf)
{
    leaf.count = 0;
    leaf.leastDepth = kRemovedDepth;
    writeChildDepth(leaf.parent, leaf.index, kRemovedDepth);
}

// ---- FaceSmpSelector ---------------------------------------------------------------------

void FaceSmpSelector::sampleClipped(MZBLeaf& leaf) { sampleSelecting<Edges::All>(*this, leaf, 0); }
void FaceSmpSelector::sampleOneEdge(MZBLeaf& leaf, int edge) { sampleSelecting<Edges::One>(*this, leaf, edge); }
void FaceSmpSelector::sampleInside(MZBLeaf& leaf) { sampleSelecting<Edges::None>(*this, leaf, 0); }

void FaceSmpSelector::sampleCovered(MZBLeaf& leaf)
{
    if (leaf.count > 0 && (buffer->cursor - buffer->start) + (leaf.count - 1) > buffer->end - buffer->start) {
        stopped = true;
        return;
    }
    for (int32_t i = 0; i < leaf.count; ++i)
        *buffer->cursor++ = SampleRef{&leaf, i};
    touch(*touched, &leaf);
}

} // namespace vn::e3d
