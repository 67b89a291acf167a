// The per-face kernels that the multi-z-buffer drawing area applies to the leaves of the depth
// quadtree. The area sets one sampler up per face (its edges, its depth plane, the record that
// stands for it) and, while it walks the tree, calls one of four operations on every leaf it
// reaches, chosen by how the leaf lies against the face: sampleClipped (two or more edges cross
// the leaf), sampleOneEdge (exactly one does), sampleInside (inside every edge) and sampleCovered
// (inside every edge and wholly behind the face: no test at all).
//
// A sample (x, y) is inside the face when a_i x + b_i y <= c_i for the four edges (inclusive, so
// a sample on a shared edge belongs to both faces); the face is in front of it when its depth
// a x + b y + c there is strictly less than the stored depth.
#pragma once

#include "engine3d/render/visibility/MZBLeaf.h"

#include <cstdint>

namespace vn::e3d {

// The depth of a face over the picture plane, and the corners of a box (form C) where it is
// least (near) and greatest (far): code bit 0 takes max x, bit 1 max y.
struct DepthPlane {
    float a = 0;
    float b = 0;
    float c = 0;
    float leastDepth = 0;   // the least vertex depth
    int32_t nearCode = 0;   // 1 when a <= 0, plus 2 when b < 0
    int32_t farCode = 3;

    float depthAt(int32_t code, const float boxC[4]) const
    {
        return a * boxC[(code & 1) ? 2 : 0] + b * boxC[(code & 2) ? 3 : 1] + c;
    }
};

// A selected sample.
struct SampleRef {
    MZBLeaf* leaf;
    int32_t index;
};

inline constexpr int kSelectionCapacity = 150;

// Room for kSelectionCapacity refs: `end` is the position of the last one.
struct SelectionBuffer {
    SampleRef* cursor = nullptr;
    SampleRef* start = nullptr;
    SampleRef* end = nullptr;

    int32_t size() const { return int32_t(cursor - start); }
};

// The leaves that gave selected samples (a leaf may appear more than once).
struct TouchedLeaves {
    int32_t count = 0;
    MZBLeaf** leaves = nullptr;
};

// What the face set-up computes once per face.
struct alignas(16) FaceEquations {
    float boxA[4];        // of the face's projected vertices
    float edgeX[4];       // edge i in lane i
    float edgeY[4];
    float edgeLimit[4];
    DepthPlane plane;
};

class MZBAFaceSampler {
public:
    virtual void sampleClipped(MZBLeaf& leaf) = 0;
    virtual void sampleOneEdge(MZBLeaf& leaf, int edge) = 0;
    virtual void sampleInside(MZBLeaf& leaf) = 0;
    virtual void sampleCovered(MZBLeaf& leaf) = 0;

    // The face to draw next; its equations must stay in place while it is drawn. The kernels
    // read them as they are and spread a coefficient over four lanes where a test needs it.
    void setUp(const FaceEquations& face);

    const FaceEquations* equations = nullptr;
    // The face's box widened by far more than the rounding of the edge tests: a sample outside
    // it cannot pass them, so the kernels skip such groups without the edge arithmetic.
    alignas(16) float filterBox[4];
    // Set by a kernel that ends the drawing at once (the selector, when its buffer is full); the
    // drawing area's walk then returns without visiting anything more.
    bool stopped = false;

protected:
    ~MZBAFaceSampler() = default;
};

// Keeps the nearest face per sample.
class OpaqueFaceSampler : public MZBAFaceSampler {
public:
    void sampleClipped(MZBLeaf& leaf) override;
    void sampleOneEdge(MZBLeaf& leaf, int edge) override;
    void sampleInside(MZBLeaf& leaf) override;
    void sampleCovered(MZBLeaf& leaf) override;

    SampledFace* face = nullptr;
};

// Collects the transparent faces in front of each sample; depths stay.
class TransparentFaceSampler : public MZBAFaceSampler {
public:
    void sampleClipped(MZBLeaf& leaf) override;
    void sampleOneEdge(MZBLeaf& leaf, int edge) override;
    void sampleInside(MZBLeaf& leaf) override;
    void sampleCovered(MZBLeaf& leaf) override;

    SampledFace* face = nullptr;
    OneShotHeap* arena = nullptr;
};

// Deletes the samples the face hides.
class FaceRemover : public MZBAFaceSampler {
public:
    void sampleClipped(MZBLeaf& leaf) override;
    void sampleOneEdge(MZBLeaf& leaf, int edge) override;
    void sampleInside(MZBLeaf& leaf) override;
    void sampleCovered(MZBLeaf& leaf) override;
};

// Collects the samples the face could still reach. When they do not fit in the buffer it stops
// the drawing (stopped): an append past the last place stops before writing, and a covered leaf
// that does not fit whole stops before appending any of its samples.
class FaceSmpSelector : public MZBAFaceSampler {
public:
    void sampleClipped(MZBLeaf& leaf) override;
    void sampleOneEdge(MZBLeaf& leaf, int edge) override;
    void sampleInside(MZBLeaf& leaf) override;
    void sampleCovered(MZBLeaf& leaf) override;

    SelectionBuffer* buffer = nullptr;
    TouchedLeaves* touched = nullptr;
};

} // namespace vn::e3d
