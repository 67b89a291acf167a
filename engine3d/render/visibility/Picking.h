// Picking: the part of a scene object under a point of the picture, found by drawing the object
// into a tree of one sample with the visibility solver; each part whose drawing brings the
// sample nearer is offered to the pick result, which keeps the nearest acceptable one.
#pragma once

#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

class SO;
class objet;
struct ViewRecord;

struct PickResult {
    // The pick starts over in the root object: nothing hit, depths far.
    void init(objet* rootObject, bool catchers);
    // The part becomes the hit when it is acceptable (a part of the root object, or a catcher
    // when catchers are accepted) and nearer than the best so far.
    void offer(SO* part, float depth, const Transform3& transform);
    // Whether a part was hit; its transform (its object's coordinates to camera space).
    bool hitPart(Transform3* transform) const;
    // No plane is ever recorded.
    bool hitPlane() const { return false; }
    // Whether the pick reached a surface; its depth (-(f / z)).
    bool depth(float* out) const;

    objet* root = nullptr;
    uint8_t catcher = 0;
    SO* part = nullptr;
    Transform3 partTransform = kIdentityTransform;
    float bestDepth = -1e-30f;
    float finalDepth = -1e-30f;
    uint8_t finalValid = 0;
};

// Picks in the root object at the picture point (x, y) (picture coordinates centred on the
// picture, rows counted up), seen through the camera transform; runs in the caller's chunk pool
// (pool 0).
void pickCheck(PickResult& result, objet* rootObject, const ViewRecord& view, const Transform3& camera,
               float nearDistance, const float point[2], bool catchers);

} // namespace vn::e3d
