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

// The parameters of a view of the picture size. An orthographic view's camera space is scaled
// by the view's scale (pixels per unit), its near distance with it.
RenderParams renderParamsFor(const ViewState& view, const Dims& picture);

} // namespace vn::e3d
