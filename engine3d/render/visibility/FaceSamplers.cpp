#include "engine3d/render/visibility/FaceSamplers.h"

#include <algorithm>
#include <cmath>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// Which edges a kernel tests.
enum class Edges { All, One, None };

// Lane i of v in all four lanes.
template <int i>
inline __m128 spread(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i));
}

// Edge i's x coefficient, y coefficient and limit, each in all four lanes.
struct SpreadEdge {
    __m128 x, y, limit;

    // True in the lanes whose sample (x, y) lies inside the edge: a x + b y <= c.
    __m128 inside(__m128 px, __m128 py) const
    {
        return _mm_cmple_ps(_mm_add_ps(_mm_mul_ps(x, px), _mm_mul_ps(y, py)), limit);
    }
};

template <int i>
inline SpreadEdge spreadEdge(const FaceEquations& e)
{
    return {spread<i>(_mm_load_ps(e.edgeX)), spread<i>(_mm_load_ps(e.edgeY)), spread<i>(_mm_load_ps(e.edgeLimit))};
}

inline SpreadEdge spreadEdge(const FaceEquations& e, int i)
{
    return {_mm_set1_ps(e.edgeX[i]), _mm_set1_ps(e.edgeY[i]), _mm_set1_ps(e.edgeLimit[i])};
}

// The 2-sample steps [first, last] of an 8 x 8 pixel block (0..3) whose samples may lie in
// [low, high], given relative to the block's first sample. The samples sit at whole steps from
// it; the subtraction that made the bounds relative, and the additions here, round by far less
// than the 0.05 allowed.
inline void quadSpan(float low, float high, int& first, int& last)
{
    if (!(low <= high)) {   // an empty or not-a-number interval reaches nothing
        first = 0;
        last = -1;
        return;
    }
    // Clamped to [-2, 9], so that truncation of the value + 16 is its floor.
    low = std::clamp(low - 0.05f, -2.0f, 9.0f);
    high = std::clamp(high + 0.05f, -2.0f, 9.0f);
    const int firstSample = 16 - int(16.0f - low);   // ceil(low)
    const int lastSample = int(high + 16.0f) - 16;   // floor(high)
    first = std::max(0, firstSample) >> 1;
    last = lastSample < 0 ? -1 : std::min(7, lastSample) >> 1;
}

// The groups of four samples of the leaf that a kernel visits: every group, or for a pixel
// block whose samples a box limits, the groups of the quads that the box reaches (group
// 4 r + j holds the quad of columns 2 j, 2 j + 1 and rows 2 r, 2 r + 1).
struct Groups {
    int32_t count = 0;
    int32_t offsets[16];
    bool listed = false;

    Groups(const MZBLeaf& leaf, const float* box)
    {
        if (!box || !leaf.pixelBlock8) {
            count = leaf.paddedCount() >> 2;
            return;
        }
        listed = true;
        int firstColumn, lastColumn, firstRow, lastRow;
        quadSpan(box[0] - leaf.boxC[0], -box[2] - leaf.boxC[0], firstColumn, lastColumn);
        quadSpan(box[1] - leaf.boxC[1], -box[3] - leaf.boxC[1], firstRow, lastRow);
        for (int r = firstRow; r <= lastRow; ++r)
            for (int j = firstColumn; j <= lastColumn; ++j)
                offsets[count++] = 4 * (4 * r + j);
    }
    int32_t operator[](int32_t i) const { return listed ? offsets[i] : 4 * i; }
};

// Calls act(group, laneMask, faceDepths) for every group of four samples with a lane inside the
// tested edges and behind the face; true when some lane passed.
template <Edges tested, class Act>
bool forPassingLanes(const MZBAFaceSampler& s, MZBLeaf& leaf, int edge, Act act)
{
    const FaceEquations& e = *s.equations;
    const __m128 pa = _mm_set1_ps(e.plane.a);
    const __m128 pb = _mm_set1_ps(e.plane.b);
    const __m128 pc = _mm_set1_ps(e.plane.c);
    // Samples inside the face lie in its (widened) box: a cheap test that skips most groups of a
    // leaf when the face is small.
    const __m128 box = _mm_load_ps(s.filterBox);
    const __m128 minX = spread<0>(box);
    const __m128 minY = spread<1>(box);
    const __m128 negMaxX = spread<2>(box);
    const __m128 negMaxY = spread<3>(box);
    const __m128 negate = _mm_set1_ps(-0.0f);
    SpreadEdge edges[4];
    if constexpr (tested == Edges::All) {
        edges[0] = spreadEdge<0>(e);
        edges[1] = spreadEdge<1>(e);
        edges[2] = spreadEdge<2>(e);
        edges[3] = spreadEdge<3>(e);
    } else if constexpr (tested == Edges::One) {
        edges[0] = spreadEdge(e, edge);
    }
    const Groups groups(leaf, tested == Edges::None ? nullptr : s.filterBox);
    bool any = false;
    for (int32_t i = 0; i < groups.count && !s.stopped; ++i) {
        const int32_t g = groups[i];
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
            const __m128 inside = _mm_and_ps(_mm_and_ps(edges[0].inside(x, y), edges[1].inside(x, y)),
                                             _mm_and_ps(edges[2].inside(x, y), edges[3].inside(x, y)));
            mask = _mm_movemask_ps(inside);
        } else if constexpr (tested == Edges::One) {
            mask = _mm_movemask_ps(edges[0].inside(x, y));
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
        for (int lanes = mask; lanes; lanes &= lanes - 1)
            leaf.faces[g + __builtin_ctz(unsigned(lanes))] = face;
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
    SelectionBuffer& buffer = *s.buffer;
    const bool any = forPassingLanes<tested>(s, leaf, edge, [&](int32_t g, int mask, __m128) {
        if (leaf.count - g < 4)
            mask &= (1 << (leaf.count - g)) - 1;   // not the padding
        if (buffer.end - buffer.cursor >= 3) {   // room for four: each lane written, kept when it passed
            SampleRef* cursor = buffer.cursor;
            for (int lane = 0; lane < 4; ++lane) {
                *cursor = SampleRef{&leaf, g + lane};
                cursor += (mask >> lane) & 1;
            }
            buffer.cursor = cursor;
            return;
        }
        for (int lanes = mask; lanes; lanes &= lanes - 1)
            if (!appendRef(buffer, &leaf, g + __builtin_ctz(unsigned(lanes)))) {
                s.stopped = true;
                return;
            }
    });
    if (any && !s.stopped)
        touch(*s.touched, &leaf);
}

} // namespace

void MZBAFaceSampler::setUp(const FaceEquations& face)
{
    equations = &face;
    // Widened by 1e-4 x (the largest magnitude of the box's four lanes + 1).
    const __m128 box = _mm_load_ps(face.boxA);
    __m128 largest = _mm_andnot_ps(_mm_set1_ps(-0.0f), box);
    largest = _mm_max_ps(largest, _mm_shuffle_ps(largest, largest, _MM_SHUFFLE(1, 0, 3, 2)));
    largest = _mm_max_ps(largest, _mm_shuffle_ps(largest, largest, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 margin = _mm_mul_ps(_mm_set1_ps(1e-4f), _mm_add_ps(largest, _mm_set1_ps(1.0f)));
    _mm_store_ps(filterBox, _mm_sub_ps(box, margin));
}

// ---- OpaqueFaceSampler -------------------------------------------------------------------

void OpaqueFaceSampler::sampleClipped(MZBLeaf& leaf) { sampleOpaque<Edges::All>(*this, leaf, 0); }
void OpaqueFaceSampler::sampleOneEdge(MZBLeaf& leaf, int edge) { sampleOpaque<Edges::One>(*this, leaf, edge); }
void OpaqueFaceSampler::sampleInside(MZBLeaf& leaf) { sampleOpaque<Edges::None>(*this, leaf, 0); }

void OpaqueFaceSampler::sampleCovered(MZBLeaf& leaf)
{
    const DepthPlane& plane = equations->plane;
    const __m128 pa = _mm_set1_ps(plane.a);
    const __m128 pb = _mm_set1_ps(plane.b);
    const __m128 pc = _mm_set1_ps(plane.c);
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
    const DepthPlane& plane = equations->plane;
    for (int32_t i = 0; i < padded; ++i)
        pushHit(leaf, i, hits + i, face, plane.a * leaf.x[i] + plane.b * leaf.y[i] + plane.c);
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
    leaf.pixelBlock8 = false;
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
