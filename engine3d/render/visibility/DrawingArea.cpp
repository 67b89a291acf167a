#include "engine3d/render/visibility/DrawingArea.h"

#include "engine3d/render/visibility/InterpolationFrame.h"

#include <new>

namespace vn::e3d {

SampledFace* newSampledFace(OneShotHeap& arena)
{
    return new (arenaAllocate(arena, sizeof(SampledFace), 16)) SampledFace();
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
