#include "engine3d/render/visibility/BunchDrawingArea.h"

#include <algorithm>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// A face reaches a record of the bunch only when its box (form A) lies strictly below the
// bunch's box (form B) in every lane: the records' box test is strict.
struct ReachesBox {
    const float* box;
    bool operator()(const float* faceBoxA) const
    {
        return _mm_movemask_ps(_mm_cmplt_ps(_mm_load_ps(faceBoxA), _mm_loadu_ps(box))) == 15;
    }
};

} // namespace

// An insertion sort that keeps the order of equal y (as a stable sort): a bunch is small and its
// records come in runs of rising y, and it needs no buffer from the heap.
void BunchDwgArea::sortByY()
{
    for (BunchSample* record = start + 1; record < cursor; ++record) {
        if (!(record->point[1] < record[-1].point[1]))
            continue;
        const BunchSample moved = *record;
        BunchSample* place = std::upper_bound(start, record, moved.point[1],
                                              [](float y, const BunchSample& other) { return y < other.point[1]; });
        std::move_backward(place, record, record + 1);
        *place = moved;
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
    // The records are in increasing y: only those strictly between the face's least and
    // greatest y can lie in its box.
    BunchSample* first = std::upper_bound(start, cursor, face.boxA[1],
                                          [](float low, const BunchSample& record) { return low < record.point[1]; });
    for (BunchSample* record = first; record != cursor && face.boxA[3] < record->point[3]; ++record) {
        const float* p = record->point;
        if (!(face.boxA[0] < p[0] && face.boxA[2] < p[2]))
            continue;
        const float x = p[0], y = p[1];
        bool inside = true;
        for (int i = 0; i < 4 && inside; ++i)
            inside = face.edgeX[i] * x + face.edgeY[i] * y <= face.edgeLimit[i];
        if (inside)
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
            if (record.selected == 1)
                return;
            record.selected = 1;
            *next.cursor++ = record;
        });
        return true;
    });
}

} // namespace vn::e3d
