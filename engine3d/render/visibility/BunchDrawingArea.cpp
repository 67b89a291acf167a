#include "engine3d/render/visibility/BunchDrawingArea.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <limits>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// A face reaches a record of the bunch only when its box (form A) lies at most at the bunch's
// box (form B) in every lane: the records' box test takes the box's edges, as the tree's walk
// and the kernels do, so that a sample on a face's box gets the same answer in a bunch as in
// the tree.
struct ReachesBox {
    static constexpr bool walksTree = false;   // records are tested one by one
    const float* box;
    bool operator()(const float* faceBoxA) const
    {
        return _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(faceBoxA), _mm_loadu_ps(box))) == 15;
    }
};

// A float's bits as an unsigned number in the float's order (-0 as 0).
inline uint32_t orderedBits(float v)
{
    v = v == 0.0f ? 0.0f : v;
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

} // namespace

// Sorted by y with a stable radix sort, so equal y keep their selection order. Only the bits in
// which the selection's y differ are sorted on: the samples of a bunch lie on a few rows, so one
// pass over 8-bit digits usually does, without the unpredictable branches of comparisons.
void BunchDwgArea::takeSelection(const SelectionBuffer& selection)
{
    const int32_t n = selection.size();
    uint32_t keys[kSelectionCapacity];
    uint32_t least = ~0u, greatest = 0, differing = 0;
    for (int32_t i = 0; i < n; ++i) {
        const SampleRef& ref = selection.start[i];
        keys[i] = orderedBits(ref.leaf->y[ref.index]);
        least = std::min(least, keys[i]);
        greatest = std::max(greatest, keys[i]);
        differing |= keys[i] ^ keys[0];
    }
    uint8_t order[2][kSelectionCapacity];
    static_assert(kSelectionCapacity <= 256, "a selection's places fit in a byte");
    for (int32_t i = 0; i < n; ++i)
        order[0][i] = uint8_t(i);
    int from = 0;
    if (differing) {
        // The bits below the lowest differing one are the same in every key.
        const int shift = __builtin_ctz(differing);
        for (int32_t i = 0; i < n; ++i)
            keys[i] = (keys[i] - least) >> shift;
        const uint32_t range = (greatest - least) >> shift;
        for (int digit = 0; digit < 32 && (range >> digit); digit += 8) {
            const uint32_t buckets = std::min<uint32_t>(256, (range >> digit) + 1);
            uint16_t first[257] = {};
            for (int32_t i = 0; i < n; ++i)
                ++first[((keys[i] >> digit) & 255) + 1];
            for (uint32_t b = 1; b < buckets; ++b)
                first[b] += first[b - 1];
            const uint8_t* in = order[from];
            uint8_t* out = order[from ^ 1];
            for (int32_t i = 0; i < n; ++i)
                out[first[(keys[in[i]] >> digit) & 255]++] = in[i];
            from ^= 1;
        }
    }
    cursor = start;
    for (int32_t i = 0; i < n; ++i) {
        const SampleRef& ref = selection.start[order[from][i]];
        MZBLeaf* leaf = ref.leaf;
        const float x = leaf->x[ref.index], y = leaf->y[ref.index];
        *cursor++ = BunchSample{{x, y, -x, -y}, leaf, ref.index, 0, leaf->depth + ref.index};
    }
}

bool BunchDwgArea::computeBox()
{
    if (cursor == start)
        return false;
    indexYs();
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

void BunchDwgArea::indexYs()
{
    const int32_t n = size();
    for (int32_t i = 0; i < n; ++i)
        ys[i] = start[i].point[1];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::fill(ys + n, ys + 16 * (n / 16 + 1), nan);
    for (int k = 0; k < kBunchBlockLastRoom; ++k)
        blockLast[k] = 16 * k + 15 < n ? ys[16 * k + 15] : nan;
}

namespace {

// The lanes of `vectors` groups of four at v that are below `low` (NaN lanes are not).
template <int vectors>
inline int32_t countBelow(const float* v, __m128 low)
{
    __m128i count = _mm_setzero_si128();
    for (int i = 0; i < vectors; ++i)
        count = _mm_sub_epi32(count, _mm_castps_si128(_mm_cmplt_ps(_mm_load_ps(v + 4 * i), low)));
    count = _mm_add_epi32(count, _mm_shuffle_epi32(count, _MM_SHUFFLE(1, 0, 3, 2)));
    count = _mm_add_epi32(count, _mm_shuffle_epi32(count, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(count);
}

} // namespace

// The whole blocks whose last y is below `low`, then the y below `low` in the next block:
// two steps of a few comparisons in place of a chain of dependent halvings.
int32_t BunchDwgArea::countYsBelow(float low) const
{
    const __m128 bound = _mm_set1_ps(low);
    const int32_t blocks = countBelow<kBunchBlockLastRoom / 4>(blockLast, bound);
    return 16 * blocks + countBelow<4>(ys + 16 * blocks, bound);
}

template <class Act>
void BunchDwgArea::forCoveredRecords(const FaceEquations& face, Act act)
{
    const DepthPlane& plane = face.plane;
    // The records are in increasing y: only those from the first whose y is at least the
    // face's least y to the last whose y is at most its greatest y can lie in its box.
    BunchSample* first = start + countYsBelow(face.boxA[1]);
    const __m128 faceBox = _mm_load_ps(face.boxA);
    const __m128 edgeX = _mm_load_ps(face.edgeX);
    const __m128 edgeY = _mm_load_ps(face.edgeY);
    const __m128 edgeLimit = _mm_load_ps(face.edgeLimit);
    for (BunchSample* record = first; record != cursor; ++record) {
        // Lane i: the face box's lane i is at most the point's (x, y, -x, -y).
        const int inBox = _mm_movemask_ps(_mm_cmple_ps(faceBox, _mm_load_ps(record->point)));
        if (!(inBox & 8))
            break;   // beyond the face's greatest y, as every record after it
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
