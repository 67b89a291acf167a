// The drag mechanics of the action activities and the selection of parts.
#include "components/scene3d/activities/TovekActivities.h"

#include "components/scene3d/TovekView.h"
#include "core/Exceptions.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/render/ViewState.h"
#include "ui/GdiHelpers.h"

#include <cmath>

namespace vn {

ITovekView& requireView(const Ref<ITovekView>& view)
{
    if (!view)
        throwUndefined("Undefined Supplier");
    return *view;
}

void markPartChanged(ITovekView& view) { ++view.getViewState().auxWord; }

float stepFactor(ITovekView& view, StepKind kind)
{
    switch (kind) {
    case StepKind::SceneLength:
    case StepKind::PartLength: {
        e3d::objet* shown = view.getViewState().shownObject();
        if (!shown)
            return 0;
        if (!shown->bounds.valid)
            shown->computeBounds();
        const e3d::BoundingBox& box = shown->bounds;
        if (!box.valid)
            return 0;
        const double dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
        return float(std::sqrt(dx * dx + dy * dy + dz * dz) * TovekActionActivity::kLengthStep);
    }
    case StepKind::Angle:
        return TovekActionActivity::kAngleStep;
    case StepKind::Ratio:
        return TovekActionActivity::kRatioStep;
    }
    return 1.0f;
}

bool TovekActionActivity::beginDrag(Ref<ITovekView> viewRef, const int16_t pos[2])
{
    ITovekView& view = requireView(viewRef);
    if (!view.getViewState().shownObject())
        return false;
    float viewPoint[2];
    view.toViewCoords(pos, viewPoint);
    if (!acceptStart(viewRef, viewPoint))
        return false;
    accumX = accumY = 0;
    getCursorPosition(savedCursor);
    setCursorShown(false);
    const PosDims rect = view.getWindowRect();
    centrePoint[0] = int16_t(rect.x + rect.cx / 2);
    centrePoint[1] = int16_t(rect.y + rect.cy / 2);
    setCursorPosition(centrePoint);
    view.saveStartState();
    startAction(viewRef);
    m_dragging = true;
    return true;
}

void TovekActionActivity::drag(Ref<ITovekView> viewRef, const int16_t[2])
{
    if (!m_dragging)
        return;
    ITovekView& view = requireView(viewRef);
    int16_t cursor[2];
    getCursorPosition(cursor);
    if (cursor[0] != centrePoint[0] || cursor[1] != centrePoint[1]) {
        accumX += int16_t(cursor[0] - centrePoint[0]);
        accumY -= int16_t(cursor[1] - centrePoint[1]);
        setCursorPosition(centrePoint);
    }
    const float k = stepFactor(view, stepKind);
    const float offset[2] = {float(accumX) * k, float(accumY) * k};
    applyOffset(viewRef, offset);
}

void TovekActionActivity::endDrag(Ref<ITovekView> viewRef, const int16_t[2], bool finish)
{
    const bool dragged = m_dragging;
    m_dragging = false;
    if (finish)
        endAction(viewRef);
    // An activity made current during another one's drag ends a drag it never began: it shows
    // the cursor that the other one hid, but has no position of its own to put it back to.
    if (dragged)
        setCursorPosition(savedCursor);
    setCursorShown(true);
}

void TovekSOActionActivity::click(Ref<ITovekView> view, const float viewPoint[2])
{
    requireView(view).pickPart(viewPoint);
}

bool TovekSOActionActivity::acceptStart(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    if (!view.pickPart(viewPoint))
        return false;
    if (!isShiftDown() && !isCtrlDown())
        return true;
    e3d::ViewState& state = view.getViewState();
    e3d::objet* shown = state.shownObject();
    e3d::SO* part = state.currentSO();
    if (shown && part && !part->parentAssociation)
        shown->addSO(*part);
    return true;
}

} // namespace vn
