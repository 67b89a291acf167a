#include "engine3d/render/visibility/DrawingArea.h"

#include "engine3d/render/visibility/InterpolationFrame.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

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
bool setUpFace(const FaceBatch& batch, int32_t k, FaceSides sides, FaceSetUp& out)
{
    const int32_t group = k >> 2;
    const int32_t lane = k & 3;
    const float A = batch.planesABC[group * 12 + lane];
    const float B = batch.planesABC[group * 12 + 4 + lane];
    const float C = batch.planesABC[group * 12 + 8 + lane];
    const float D = batch.planesD[group * 4 + lane];
    const bool back = std::signbit(D);
    if (back && (sides == FaceSides::FrontOnly || batch.oneSided))
        return false;
    const float r = 1.0f / D;
    DepthPlane& plane = out.equations.plane;
    plane.a = A * r;
    plane.b = B * r;
    plane.c = (C * *batch.focal) * r;
    if (!std::isfinite(plane.a) || !std::isfinite(plane.b) || !std::isfinite(plane.c))
        return false;
    const bool reversed = (batch.orientation != 0) == back;
    int16_t quad[4] = {batch.quads[4 * k], batch.quads[4 * k + 1], batch.quads[4 * k + 2], batch.quads[4 * k + 3]};
    if (reversed)
        std::swap(quad[0], quad[2]);
    const float* v[4];
    float least = kBoxInfinity;
    for (int i = 0; i < 4; ++i) {
        v[i] = batch.projected + 4 * quad[i];
        least = std::min(least, batch.depths[quad[i]]);
    }
    FaceEquations& e = out.equations;
    for (int c = 0; c < 4; ++c)
        e.boxA[c] = std::min(std::min(v[0][c], v[1][c]), std::min(v[2][c], v[3][c]));
    for (int i = 0; i < 4; ++i) {
        const float* p = v[i];
        const float* q = v[(i + 1) & 3];
        e.edgeX[i] = q[1] - p[1];
        e.edgeY[i] = p[0] - q[0];
        e.edgeLimit[i] = p[0] * q[1] - q[0] * p[1];
        e.nearCodes[i] = int16_t((std::signbit(e.edgeX[i]) ? 1 : 0) | (std::signbit(e.edgeY[i]) ? 2 : 0));
    }
    plane.leastDepth = least;
    plane.nearCode = (plane.a <= 0 ? 1 : 0) + (plane.b < 0 ? 2 : 0);
    plane.farCode = 3 - plane.nearCode;
    out.plane[0] = A;
    out.plane[1] = B;
    out.plane[2] = C;
    out.plane[3] = D;
    out.negated = back;
    return true;
}

void finishSampledFace(const FaceBatch&, int32_t k, const FaceSetUp& face, SampleRecords& records,
                       const SmoothingData* smoothing)
{
    SampledFace* sampled = *records.faceSlot;
    if (!sampled->hit)
        return;
    const float sign = face.negated ? -1.0f : 1.0f;
    for (int c = 0; c < 4; ++c)
        sampled->plane[c] = face.plane[c] * sign;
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
