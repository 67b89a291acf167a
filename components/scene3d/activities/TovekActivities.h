// The mouse activities of the 3D view. The view (TovekView) makes one by its class name, holds it
// as its current activity and hands it its presses, drags and clicks (TovekActivity).
//
// Most activities derive from TovekActionActivity, which gives them the drag mechanics: when a
// drag begins it takes a snapshot of the view state (and of the selected part's placement),
// hides the cursor and holds it at the window centre; on every move it adds the cursor's motion
// to the whole offset of the drag, scales it by the class's step factor (StepKind) and hands it
// to applyOffset, which sets the values from the snapshot plus the offset (so moving back
// restores them); the drag's end puts the cursor back where it was pressed. The activities on
// the selected part derive from TovekSOActionActivity: a click selects the part under the mouse,
// a drag starts only on a part, and with Shift or Ctrl an unhooked part leaves a copy behind.
//
// The concrete classes: ObserverActivities.h (observer and view parameters, the measuring and
// zooming rectangles), PartActivities.h (the shown object and its parts). ActivityTable.cpp
// registers them, one row per class.
#pragma once

#include "components/scene3d/TovekInterfaces.h"

#include <cstdint>
#include <vector>

namespace vn {

class Type;

// What one pixel of mouse motion is worth in the offset given to applyOffset.
enum class StepKind : int32_t {
    SceneLength = 0,   // 0.0004 x the diagonal of the shown object's bounding box
    Angle = 1,         // 0.0075 radians
    Ratio = 2,         // 0.005 (the value is multiplied by e to the offset)
    PartLength = 3,    // as SceneLength
};

// The factor per pixel of the kind for the view's shown object (0 for lengths without a valid
// bounding box); 1 for any other kind.
float stepFactor(ITovekView& view, StepKind kind);

// The drag mechanics shared by almost every activity.
class TovekActionActivity : public TovekActivity {
public:
    static constexpr float kAngleStep = 0.0075f;
    static constexpr float kRatioStep = 0.005f;
    static constexpr double kLengthStep = 0.0004;

    explicit TovekActionActivity(StepKind kind) : stepKind(kind) {}

    bool beginDrag(Ref<ITovekView> view, const int16_t pos[2]) override;
    void drag(Ref<ITovekView> view, const int16_t pos[2]) override;
    void endDrag(Ref<ITovekView> view, const int16_t pos[2], bool finish) override;

    // The press point (view coordinates) may start a drag.
    virtual bool acceptStart(Ref<ITovekView> view, const float viewPoint[2]) { return true; }
    // After the snapshot, before the first offset.
    virtual void startAction(Ref<ITovekView> view) {}
    // The whole offset of the drag so far (x right, y up), already scaled by the step factor.
    virtual void applyOffset(Ref<ITovekView> view, const float offset[2]) = 0;
    // Called by endDrag when asked to finish (the view never asks).
    virtual void endAction(Ref<ITovekView> view) {}

    StepKind kind() const { return stepKind; }
    bool isDragging() const { return m_dragging; }
    int32_t accumulatedX() const { return accumX; }
    int32_t accumulatedY() const { return accumY; }

protected:
    int16_t savedCursor[2] = {0, 0};
    StepKind stepKind;
    int32_t accumX = 0;
    int32_t accumY = 0;
    int16_t centrePoint[2] = {0, 0};

private:
    bool m_dragging = false;
};

// The activities that act on the selected part of the shown object.
class TovekSOActionActivity : public TovekActionActivity {
public:
    using TovekActionActivity::TovekActionActivity;

    // Selects the part under the point; a miss keeps the selection.
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    bool usesSelectedPart() override { return true; }
    // Only on a part, which becomes selected; with Shift or Ctrl an unhooked part is copied first.
    bool acceptStart(Ref<ITovekView> view, const float viewPoint[2]) override;
};

// Raises the undefined-supplier error for an empty view reference.
ITovekView& requireView(const Ref<ITovekView>& view);
// The view state's change counter moves on, so that the view renders a changed part again.
void markPartChanged(ITovekView& view);

// The records of the activity classes in their registered order.
const std::vector<Type*>& activityTypes();

} // namespace vn
