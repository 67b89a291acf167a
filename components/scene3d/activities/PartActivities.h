// The activities on the shown object as a whole (its attitude in the view state: only how it is
// seen) and on its selected part (the part itself, in the universe). Every change to a part moves
// the view state's change counter so that the view renders again.
#pragma once

#include "components/scene3d/activities/TovekActivities.h"
#include "core/Type.h"
#include "engine3d/VectMath.h"

namespace vn {

// Turns the object about its first two attitude angles; a click resets its attitude.
class ObjTurn : public TovekActionActivity {
    VN_OBJ(ObjTurn)
public:
    ObjTurn() : TovekActionActivity(StepKind::Angle) {}
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

// Spins the object about the view's active axis with horizontal motion.
class ObjSpin : public TovekActionActivity {
    VN_OBJ(ObjSpin)
public:
    ObjSpin() : TovekActionActivity(StepKind::Angle) {}
    bool acceptStart(Ref<ITovekView> view, const float viewPoint[2]) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

    e3d::Matrix3 startRotation;
};

// A click aims the selected part's third axis at the picked point; it never drags.
class SOAimAt : public TovekActionActivity {
    VN_OBJ(SOAimAt)
public:
    SOAimAt() : TovekActionActivity(StepKind::Angle) {}
    bool usesSelectedPart() override { return true; }
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    bool acceptStart(Ref<ITovekView>, const float[2]) override { return false; }
    void applyOffset(Ref<ITovekView>, const float[2]) override {}
};

// Moves the part in the object's xy plane, the mouse motion mapped onto the axes that follow it
// on screen.
class SOMove : public TovekSOActionActivity {
    VN_OBJ(SOMove)
public:
    SOMove() : TovekSOActionActivity(StepKind::PartLength) {}
    void startAction(Ref<ITovekView> view) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

    float axisMap[4] = {0, 0, 0, 0};
};

// Moves the part along its own active axis with horizontal motion.
class SOMove1Axis : public TovekSOActionActivity {
    VN_OBJ(SOMove1Axis)
public:
    SOMove1Axis() : TovekSOActionActivity(StepKind::PartLength) {}
    void startAction(Ref<ITovekView> view) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

    e3d::Matrix3 partRotation;
};

// Turns the part's first attitude angle, or its first two.
class SOTurn : public TovekSOActionActivity {
    VN_OBJ(SOTurn)
public:
    SOTurn() : TovekSOActionActivity(StepKind::Angle) {}
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

class SOSpin : public TovekSOActionActivity {
    VN_OBJ(SOSpin)
public:
    SOSpin() : TovekSOActionActivity(StepKind::Angle) {}
    void startAction(Ref<ITovekView> view) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

    e3d::Matrix3 partRotation;
};

class SOTurn2Axes : public TovekSOActionActivity {
    VN_OBJ(SOTurn2Axes)
public:
    SOTurn2Axes() : TovekSOActionActivity(StepKind::Angle) {}
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

// Scales the part by e to the horizontal offset.
class SOSize : public TovekSOActionActivity {
    VN_OBJ(SOSize)
public:
    SOSize() : TovekSOActionActivity(StepKind::Ratio) {}
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

// Only selects (and with Shift or Ctrl copies) the part pressed on.
class SODrag : public TovekSOActionActivity {
    VN_OBJ(SODrag)
public:
    SODrag() : TovekSOActionActivity(StepKind::Angle) {}
    void applyOffset(Ref<ITovekView>, const float[2]) override {}
};

} // namespace vn
