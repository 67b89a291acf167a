// The camera of a render as the visibility solver, the face sampler and the shaders see it.
#pragma once

#include <cstdint>

namespace vn::e3d {

// The camera: focal value, its negative, orthographic flag (0 = perspective), and the depth
// origin of an orthographic view.
//
// Perspective: a camera point (x, y, z) is drawn at (x f / z, y f / z) with the depth -(f / z).
// Orthographic: the focal value is the view's scale (pixels per camera unit); the point is drawn
// at (x f, y f) with the depth z - depthOrigin, the depth origin lying beyond everything drawn
// (orthographicDepthOrigin, RenderParams.h), so that depths are negative as in perspective and
// grow with z: over the picture plane both are affine on a face's plane.
struct ViewRecord {
    float focal = 0;
    float negativeFocal = 0;
    int32_t orthographic = 0;
    float depthOrigin = 0;
};

} // namespace vn::e3d
