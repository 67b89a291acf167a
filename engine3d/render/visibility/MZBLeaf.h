// The leaves of the depth quadtree and the records that samples point at. A leaf holds its
// samples as 16-byte aligned arrays padded to a multiple of four, so that every kernel works on
// four samples at a time without a tail: the padding repeats sample 0 (x, y, depth, sampled face),
// is null in the transparency array, points at the leaf's scratch bytes in the target array and
// repeats entry 0 in the index array. Three kinds of leaves exist: from a list of sample points
// with back references (sample trees), from caller arrays, and the 8 x 8 pixel block of a tile.
#pragma once

#include "engine3d/render/visibility/MZBNode.h"

#include <cstdint>

namespace vn {
class Picture24;
}

namespace vn::e3d {

struct InterpolationFrame;

// A face that received samples: its camera-space plane with the observer on the positive side.
// The drawing areas fill the record of the current face and take a fresh one only when the face
// got a sample.
struct alignas(16) SampledFace {
    float plane[4] = {0, 0, 0, 0};
    int32_t hit = 0;
    int32_t* ownerVisible = nullptr;   // the drawn object's record: set to 1 when seen
    InterpolationFrame* frame = nullptr;
    void* colourRecord = nullptr;      // kept by the flat shading pass
};

// A transparent face in front of a sample; each sample's list is pushed at its head.
struct TransparentHit {
    TransparentHit* next;
    SampledFace* face;
    float depth;
};

// Where a sample of an irregular set comes from: an object of the caller (a lighting bunch) that
// keeps the sample's depth in `depths` at `index`.
struct SampleBackRef {
    void* object = nullptr;
    int32_t index = 0;
    float* depths = nullptr;
    // FarWithTargets leaves: where direct shading writes the sample's position record (x, y, z
    // in the shown object's frame, camera depth; 16-byte aligned), or null for none.
    float* record = nullptr;
};

// One sample of an irregular set: a point of the picture plane and its back reference.
struct SamplePoint {
    SamplePoint* next = nullptr;
    float x = 0;
    float y = 0;
    SampleBackRef* ref = nullptr;
};

// A list of sample points and the box (form A) that holds them.
struct SampleList {
    alignas(16) float boxA[4] = {kBoxInfinity, kBoxInfinity, kBoxInfinity, kBoxInfinity};
    SamplePoint* head = nullptr;
    int32_t count = 0;

    // Pushes the point at the head and widens the box.
    void push(SamplePoint* point);
};

// How a leaf built from sample points starts its samples.
enum class SampleLeafKind : uint8_t {
    // Each sample's depth is read through its back reference, which the sampled-face slot keeps.
    DepthFromReference = 1,
    // Every sample starts at the far depth; the reference's object and index go to the two
    // optional arrays, its position-record address to the records array.
    FarWithTargets = 2,
};

class MZBLeaf : public MZBNode, public ArenaObject {
public:
    // The leaf comes from `nodes`, its sample arrays from `arrays`.
    // From `count` points of a list (kind as above); the greatest depth is stored plainly into
    // the parent's slot. No points: an empty leaf that leaves the slot alone.
    static MZBLeaf* fromPoints(OneShotHeap& nodes, OneShotHeap& arrays, MZBNodeParent* parent, int index, const SamplePoint* first,
                               int32_t count, SampleLeafKind kind);
    // From caller arrays: every sample at `depth`; the box (form C) and the least depth as given.
    static MZBLeaf* fromArrays(OneShotHeap& nodes, OneShotHeap& arrays, MZBNodeParent* parent, int index, int32_t count,
                               const float* xs, const float* ys, void* const* targets, const float boxC[4],
                               float leastDepth, float depth);
    // The 8 x 8 pixel block at (x0, y0) in 2 x 2 quads; targets are the pixels from (px, py) of
    // the picture (null targets without a picture).
    static MZBLeaf* pixelBlock(OneShotHeap& nodes, OneShotHeap& arrays, MZBNodeParent* parent, int index, float x0, float y0,
                               Picture24* picture, int16_t px, int16_t py, float depth, float leastDepth);
    // An empty leaf: no samples, no arrays, its slot left at -1e30.
    static MZBLeaf* empty(OneShotHeap& arena, MZBNodeParent* parent, int index);

    // Drops the samples whose depth is the removed mark, keeping the order of the others.
    void compact();
    // Depth padding, least and greatest depth; the greatest goes to the parent by the change
    // rule. No refresh of the parent.
    void recomputeBounds();
    // compact (when asked) and recomputeBounds, then the parent's refresh when it is not clean.
    void refreshBounds(bool compactFirst);
    // The padding entries of the depth array repeat depth 0.
    void padDepths();
    int32_t paddedCount() const { return (count + 3) & ~3; }
    // The reference that a DepthFromReference leaf keeps in the sampled-face slot of sample i.
    SampleBackRef* backReference(int32_t i) const { return reinterpret_cast<SampleBackRef*>(faces[i]); }

    float leastDepth = kRemovedDepth;
    int32_t count = 0;
    float* x = nullptr;
    float* y = nullptr;
    float* depth = nullptr;
    SampledFace** faces = nullptr;
    TransparentHit** transparency = nullptr;
    int32_t hasTransparency = 0;
    // The samples are the 8 x 8 pixel block from (boxC[0], boxC[1]) in its 2 x 2 quads, so
    // that a kernel can find the quads that a small face reaches (cleared by a compaction
    // that removes samples).
    bool pixelBlock8 = false;
    void** targets = nullptr;    // pixel addresses or back-reference objects (optional)
    int32_t* indexes = nullptr;  // back-reference indexes (optional)
    float** records = nullptr;   // position-record addresses (optional; null entries write none)
    alignas(16) uint8_t scratch[16] = {};   // what the padding targets point at

private:
    MZBLeaf(MZBNodeParent* parentNode, int indexInParent);
    // Arrays for the count (padded), null transparency heads.
    void allocateArrays(OneShotHeap& arena, bool withTargets, bool withIndexes);
    // Padding of x, y, depth, faces, targets and indexes from entry 0 (records: none).
    void padArrays();
    void boxFromSamples();
};

// The least and greatest of `count` floats (a multiple of 4, 16-byte aligned).
void depthBounds(const float* depths, int32_t count, float* least, float* greatest);

} // namespace vn::e3d
