// The camera of one render as the render jobs hand it to every tile: read-only for the workers.
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/VectMath.h"
#include "engine3d/render/visibility/VisiSolver.h"

#include <cstdint>

namespace vn::e3d {

class ViewState;

struct RenderParams {
    Transform3 viewTransform;     // the shown object's frame to the observer frame, t.w = 0
    Matrix3 observerRotation;     // world to observer
    ViewRecord view;              // projection factor, its negative, orthographic flag
    float nearDistance = 0;
    float farDistance = 0;
    uint8_t options[2] = {0, 0};  // view-flag bytes handed to the render tree unchanged
    // The background of the work-lighting modes when the caller chooses it (the 3D view's own
    // colour); otherwise the universe's work lighting's.
    bool ownWorkBackground = false;
    float workBackground[3] = {0, 0, 0};
};

// The depth origin of an orthographic view (ViewRecord, VisiSolver.h): a camera z beyond every
// point of the shown object, twice the observer's distance from the world origin plus the
// object's bounding radius (about the origin, where the object stands), plus 1. Reads the shown
// object's bounds (computed on demand): call it where the scene may be read, not while it is
// changed. 0 without a shown object.
float orthographicDepthOrigin(const ViewState& view);

// The view record of a view of the picture size: perspective (projection factor), or
// orthographic (the view's scale as focal value, the depth origin given, or
// orthographicDepthOrigin when it is negative).
ViewRecord viewRecordFor(const ViewState& view, const Dims& picture, float depthOrigin = -1);

// The parameters of a view of the picture size, with the view record of viewRecordFor. Camera
// space is the observer frame in both projections: an orthographic view keeps the view
// transform and the near distance as they are and draws through its scale.
RenderParams renderParamsFor(const ViewState& view, const Dims& picture, float depthOrigin = -1);

} // namespace vn::e3d
