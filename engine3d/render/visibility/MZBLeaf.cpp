#include "engine3d/render/visibility/MZBLeaf.h"

#include "ui/Picture24.h"

#include <algorithm>
#include <xmmintrin.h>

namespace vn::e3d {

void SampleList::push(SamplePoint* point)
{
    point->next = head;
    head = point;
    ++count;
    boxA[0] = std::min(boxA[0], point->x);
    boxA[1] = std::min(boxA[1], point->y);
    boxA[2] = std::min(boxA[2], -point->x);
    boxA[3] = std::min(boxA[3], -point->y);
}

namespace {

// The least of the four lanes, in every lane.
__m128 laneMinimum(__m128 v)
{
    v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
}

} // namespace

void depthBounds(const float* depths, int32_t count, float* least, float* greatest)
{
    const __m128 negate = _mm_set1_ps(-0.0f);
    __m128 low = _mm_set1_ps(kBoxInfinity);
    __m128 negatedHigh = _mm_set1_ps(kBoxInfinity);
    for (int32_t i = 0; i < count; i += 4) {
        const __m128 d = _mm_load_ps(depths + i);
        low = _mm_min_ps(low, d);
        negatedHigh = _mm_min_ps(negatedHigh, _mm_xor_ps(d, negate));
    }
    *least = _mm_cvtss_f32(laneMinimum(low));
    *greatest = -_mm_cvtss_f32(laneMinimum(negatedHigh));
}

MZBLeaf::MZBLeaf(MZBNodeParent* parentNode, int indexInParent)
{
    kind = Leaf;
    parent = parentNode;
    index = indexInParent;
    setEmptyBox();
}

MZBLeaf* MZBLeaf::empty(OneShotHeap& arena, MZBNodeParent* parent, int index)
{
    return new (arena) MZBLeaf(parent, index);
}

void MZBLeaf::allocateArrays(OneShotHeap& arena, bool withTargets, bool withIndexes)
{
    const int32_t padded = paddedCount();
    x = arenaArray<float>(arena, padded);
    y = arenaArray<float>(arena, padded);
    depth = arenaArray<float>(arena, padded);
    faces = arenaArray<SampledFace*>(arena, padded);
    transparency = arenaArray<TransparentHit*>(arena, padded);
    std::fill(transparency, transparency + padded, nullptr);
    if (withTargets)
        targets = arenaArray<void*>(arena, padded);
    if (withIndexes) {
        indexes = arenaArray<int32_t>(arena, padded);
        records = arenaArray<float*>(arena, padded);
    }
}

void MZBLeaf::padArrays()
{
    for (int32_t i = count; i < paddedCount(); ++i) {
        x[i] = x[0];
        y[i] = y[0];
        depth[i] = depth[0];
        faces[i] = faces[0];
        if (targets)
            targets[i] = scratch;
        if (indexes)
            indexes[i] = indexes[0];
        if (records)
            records[i] = nullptr;
    }
}

void MZBLeaf::padDepths()
{
    for (int32_t i = count; i < paddedCount(); ++i)
        depth[i] = depth[0];
}

void MZBLeaf::boxFromSamples()
{
    __m128 a = _mm_set1_ps(kBoxInfinity);
    const __m128 negate = _mm_set1_ps(-0.0f);
    for (int32_t i = 0; i < paddedCount(); i += 4) {
        const __m128 xs = _mm_load_ps(x + i);
        const __m128 ys = _mm_load_ps(y + i);
        // (min x, min y, -max x, -max y) of this group.
        const __m128 xy = _mm_unpacklo_ps(laneMinimum(xs), laneMinimum(ys));
        const __m128 nxy = _mm_unpacklo_ps(laneMinimum(_mm_xor_ps(xs, negate)), laneMinimum(_mm_xor_ps(ys, negate)));
        a = _mm_min_ps(a, _mm_movelh_ps(xy, nxy));
    }
    _mm_storeu_ps(boxA, a);
    deriveBoxes();
}

MZBLeaf* MZBLeaf::fromPoints(OneShotHeap& nodes, OneShotHeap& arrays, MZBNodeParent* parent, int index, const SamplePoint* first,
                             int32_t count, SampleLeafKind kind)
{
    auto* leaf = new (nodes) MZBLeaf(parent, index);
    if (count <= 0 || !first)
        return leaf;
    leaf->count = count;
    const bool targets = kind == SampleLeafKind::FarWithTargets;
    leaf->allocateArrays(arrays, targets, targets);
    const SamplePoint* point = first;
    for (int32_t i = 0; i < count && point; ++i, point = point->next) {
        leaf->x[i] = point->x;
        leaf->y[i] = point->y;
        if (targets) {
            leaf->depth[i] = kFarDepth;
            leaf->faces[i] = nullptr;
            leaf->targets[i] = point->ref ? point->ref->object : nullptr;
            leaf->indexes[i] = point->ref ? point->ref->index : 0;
            leaf->records[i] = point->ref ? point->ref->record : nullptr;
        } else {
            const SampleBackRef* ref = point->ref;
            leaf->depth[i] = ref && ref->depths ? ref->depths[ref->index] : kFarDepth;
            leaf->faces[i] = reinterpret_cast<SampledFace*>(point->ref);
        }
    }
    leaf->padArrays();
    leaf->boxFromSamples();
    float greatest = 0;
    depthBounds(leaf->depth, leaf->paddedCount(), &leaf->leastDepth, &greatest);
    parent->childDepths[index] = greatest;
    return leaf;
}

MZBLeaf* MZBLeaf::fromArrays(OneShotHeap& nodes, OneShotHeap& arrays, MZBNodeParent* parent, int index, int32_t count,
                             const float* xs, const float* ys, void* const* targets, const float boxC[4],
                             float leastDepth, float depth)
{
    auto* leaf = new (nodes) MZBLeaf(parent, index);
    if (count <= 0)
        return leaf;
    leaf->count = count;
    leaf->allocateArrays(arrays, true, false);
    for (int32_t i = 0; i < count; ++i) {
        leaf->x[i] = xs[i];
        leaf->y[i] = ys[i];
        leaf->depth[i] = depth;
        leaf->faces[i] = nullptr;
        leaf->targets[i] = targets ? targets[i] : nullptr;
    }
    leaf->padArrays();
    leaf->boxA[0] = boxC[0];
    leaf->boxA[1] = boxC[1];
    leaf->boxA[2] = -boxC[2];
    leaf->boxA[3] = -boxC[3];
    leaf->deriveBoxes();
    leaf->leastDepth = leastDepth;
    writeChildDepth(parent, index, depth);
    return leaf;
}

MZBLeaf* MZBLeaf::pixelBlock(OneShotHeap& nodes, OneShotHeap& arrays, MZBNodeParent* parent, int index, float x0, float y0,
                             Picture24* picture, int16_t px, int16_t py, float depth, float leastDepth)
{
    auto* leaf = new (nodes) MZBLeaf(parent, index);
    leaf->count = 64;
    leaf->allocateArrays(arrays, true, false);
    for (int r = 0; r < 4; ++r) {
        uint8_t* rowA = nullptr;
        uint8_t* rowB = nullptr;
        if (picture) {
            rowA = picture->getPixelAddress(Point16{px, int16_t(py + 2 * r)});
            rowB = picture->getPixelAddress(Point16{px, int16_t(py + 2 * r + 1)});
        }
        for (int j = 0; j < 4; ++j) {
            const int g = 4 * (4 * r + j);
            const float qx = x0 + float(2 * j);
            const float qy = y0 + float(2 * r);
            const float xs[4] = {qx, qx + 1, qx, qx + 1};
            const float ys[4] = {qy, qy, qy + 1, qy + 1};
            for (int k = 0; k < 4; ++k) {
                leaf->x[g + k] = xs[k];
                leaf->y[g + k] = ys[k];
                leaf->depth[g + k] = depth;
                leaf->faces[g + k] = nullptr;
            }
            leaf->targets[g] = rowA ? rowA + 6 * j : nullptr;
            leaf->targets[g + 1] = rowA ? rowA + 6 * j + 3 : nullptr;
            leaf->targets[g + 2] = rowB ? rowB + 6 * j : nullptr;
            leaf->targets[g + 3] = rowB ? rowB + 6 * j + 3 : nullptr;
        }
    }
    leaf->pixelBlock8 = true;
    leaf->boxA[0] = x0;
    leaf->boxA[1] = y0;
    leaf->boxA[2] = -(x0 + 7);
    leaf->boxA[3] = -(y0 + 7);
    leaf->deriveBoxes();
    leaf->leastDepth = leastDepth;
    writeChildDepth(parent, index, depth);
    return leaf;
}

void MZBLeaf::compact()
{
    int32_t kept = 0;
    while (kept < count && depth[kept] != kRemovedDepth)
        ++kept;
    if (kept == count)
        return;
    pixelBlock8 = false;
    for (int32_t i = kept + 1; i < count; ++i) {
        if (depth[i] == kRemovedDepth)
            continue;
        x[kept] = x[i];
        y[kept] = y[i];
        depth[kept] = depth[i];
        faces[kept] = faces[i];
        transparency[kept] = transparency[i];
        if (targets)
            targets[kept] = targets[i];
        if (indexes)
            indexes[kept] = indexes[i];
        if (records)
            records[kept] = records[i];
        ++kept;
    }
    const int32_t oldPadded = paddedCount();
    count = kept;
    // The lanes past the new count repeat the new sample 0, as a fresh leaf's would.
    for (int32_t i = count; i < oldPadded; ++i)
        transparency[i] = nullptr;
    if (count > 0)
        padArrays();
}

void MZBLeaf::recomputeBounds()
{
    if (count == 0) {
        leastDepth = kRemovedDepth;
        writeChildDepth(parent, index, kRemovedDepth);
        return;
    }
    padDepths();
    float greatest = 0;
    depthBounds(depth, paddedCount(), &leastDepth, &greatest);
    writeChildDepth(parent, index, greatest);
}

void MZBLeaf::refreshBounds(bool compactFirst)
{
    if (compactFirst)
        compact();
    recomputeBounds();
    if (!parent->clean)
        parent->refresh();
}

} // namespace vn::e3d
