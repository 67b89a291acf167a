#include "engine3d/render/visibility/BunchDrawingArea.h"

#include <algorithm>
#include <cstring>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// A face reaches a record of the bunch only when its box (form A) lies strictly below the
// bunch's box (form B) in every lane: the records' box test is strict.
struct ReachesBox {
    static constexpr bool walksTree = false;   // records are tested one by one
    const float* box;
    bool operator()(const float* faceBoxA) const
    {
        return _mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(faceBoxA), _mm_loadu_ps(box))) == 15;
    }
};

} // namespace

// Sorted as keys that hold a sample's y (as ordered bits) above its place in the selection, so
// that equal y keep their selection order as in a stable sort, without a buffer from the heap.
void BunchDwgArea::takeSelection(const SelectionBuffer& selection)
{
    const int32_t n = selection.size();
    uint64_t keys[kSelectionCapacity];
    for (int32_t i = 0; i < n; ++i) {
        const SampleRef& ref = selection.start[i];
        const float y = ref.leaf->y[ref.index] == 0.0f ? 0.0f : ref.leaf->y[ref.index];   // -0 sorts as 0
        uint32_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
        keys[i] = (uint64_t(bits) << 32) | uint32_t(i);
    }
    std::sort(keys, keys + n);
    cursor = start;
    for (int32_t i = 0; i < n; ++i) {
        const SampleRef& ref = selection.start[uint32_t(keys[i])];
        MZBLeaf* leaf = ref.leaf;
        const float x = leaf->x[ref.index], y = leaf->y[ref.index];
        *cursor++ = BunchSample{{x, y, -x, -y}, leaf, ref.index, 0, leaf->depth + ref.index};
    }
}

bool BunchDwgArea::computeBox()
{
    if (cursor == start)
        return false;
    float a[4] = {kBoxInfinity, kBoxInfinity, kBoxInfinity, kBoxInfinity};
    for (const BunchSample* record = start; record != cursor; ++record)
        for (int c = 0; c < 4; ++c)
            a[c] = std::min(a[c], record->point[c]);
    box[0] = -a[2];
    box[1] = -a[3];
    box[2] = -a[0];
    box[3] = -a[1];
    return true;
}

template <class Act>
void BunchDwgArea::forCoveredRecords(const FaceEquations& face, Act act)
{
    const DepthPlane& plane = face.plane;
    // The records are in increasing y: only those from the first whose y is greater than the
    // face's least y (found by halving without branches) to the last whose y is less than its
    // greatest y can lie in its box.
    const float low = face.boxA[1];
    BunchSample* first = start;
    for (int32_t n = size(); n > 1;) {
        const int32_t half = n >> 1;
        first = low < first[half].point[1] ? first : first + half;
        n -= half;
    }
    if (first != cursor && !(low < first->point[1]))
        ++first;
    const __m128 faceBox = _mm_load_ps(face.boxA);
    const __m128 edgeX = _mm_load_ps(face.edgeX);
    const __m128 edgeY = _mm_load_ps(face.edgeY);
    const __m128 edgeLimit = _mm_load_ps(face.edgeLimit);
    for (BunchSample* record = first; record != cursor; ++record) {
        // Lane i: the face box's lane i is strictly less than the point's (x, y, -x, -y).
        const int inBox = _mm_movemask_ps(_mm_cmplt_ps(faceBox, _mm_load_ps(record->point)));
        if (!(inBox & 8))
            break;   // at or beyond the face's greatest y, as every record after it
        if ((inBox & 5) != 5)
            continue;
        const float x = record->point[0], y = record->point[1];
        const __m128 inside = _mm_cmple_ps(
            _mm_add_ps(_mm_mul_ps(edgeX, _mm_set1_ps(x)), _mm_mul_ps(edgeY, _mm_set1_ps(y))), edgeLimit);
        if (_mm_movemask_ps(inside) == 15)
            act(*record, plane.a * x + plane.b * y + plane.c);
    }
}

void BunchDwgArea::sample(const FaceBatch& batch, SampleRecords& records, const SmoothingData* smoothing)
{
    sampleEachFace(batch, records, smoothing, ReachesBox{box}, [&](const FaceEquations& face, SampledFace* current,
                                                                int32_t mode) {
        forCoveredRecords(face, [&](BunchSample& record, float faceDepth) {
            if (!(faceDepth < *record.depth))
                return;
            MZBLeaf& leaf = *record.leaf;
            if (mode == 0) {
                *record.depth = faceDepth;
                leaf.faces[record.index] = current;
            } else {
                auto* hit = arenaArray<TransparentHit>(*records.arena, 1, alignof(TransparentHit));
                hit->face = current;
                hit->depth = faceDepth;
                hit->next = leaf.transparency[record.index];
                leaf.transparency[record.index] = hit;
                leaf.hasTransparency = 1;
            }
            current->hit = 1;
        });
    });
}

void BunchDwgArea::sampleFaces(const FaceBatch& batch, SampleRecords& records) { sample(batch, records, nullptr); }

void BunchDwgArea::sampleFacesInterpolated(const FaceBatch& batch, SampleRecords& records,
                                           const SmoothingData& smoothing)
{
    sample(batch, records, &smoothing);
}

void BunchDwgArea::removeFaces(const FaceBatch& batch)
{
    forEachFace(batch, FaceSides::AsBatch, ReachesBox{box}, [&](int32_t, const FaceSetUp& face) {
        forCoveredRecords(face.equations, [](BunchSample& record, float faceDepth) {
            if (faceDepth < *record.depth)
                *record.depth = kRemovedDepth;
        });
        return true;
    });
}

void BunchDwgArea::selectInBunch(const FaceBatch& batch, BunchDwgArea& next)
{
    for (BunchSample* record = start; record != cursor; ++record)
        record->selected = 0;
    forEachFace(batch, FaceSides::FrontOnly, ReachesBox{box}, [&](int32_t, const FaceSetUp& face) {
        forCoveredRecords(face.equations, [&](BunchSample& record, float faceDepth) {
            if (!(*record.depth > faceDepth) || (removal && *record.depth == kRemovedDepth))
                return;
            record.selected = 1;
        });
        return true;
    });
    // Taken in this bunch's order, so the next one is in increasing y as well.
    for (const BunchSample* record = start; record != cursor; ++record)
        if (record->selected)
            *next.cursor++ = *record;
}

} // namespace vn::e3d
