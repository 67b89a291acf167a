#include "engine3d/render/visibility/BunchDrawingArea.h"

#include <algorithm>

namespace vn::e3d {

void BunchDwgArea::sortByY()
{
    std::stable_sort(start, cursor,
                     [](const BunchSample& a, const BunchSample& b) { return a.point[1] < b.point[1]; });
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
    for (int c = 0; c < 4; ++c)
        if (!(face.boxA[c] < box[c]))
            return;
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
    sampleEachFace(batch, records, smoothing, [&](const FaceEquations& face, SampledFace* current, int32_t mode) {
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
    forEachFace(batch, FaceSides::AsBatch, [&](int32_t, const FaceSetUp& face) {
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
    forEachFace(batch, FaceSides::FrontOnly, [&](int32_t, const FaceSetUp& face) {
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
