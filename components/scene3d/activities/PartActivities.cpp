// The object and part activities: values from the snapshot of the drag's start plus the offset.
#include "components/scene3d/activities/PartActivities.h"

#include "engine3d/EngineText.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/render/ViewState.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

e3d::Matrix3 rotationAbout(float angle, int axis)
{
    e3d::Matrix3 m = e3d::kIdentityMatrix;
    e3d::InitRotMat(angle, uint8_t(axis), &m);
    return m;
}

Vect3 placementPosition(const e3d::PartPlacement& snap) { return {snap.position[0], snap.position[1], snap.position[2]}; }

// The part's origin in the observer frame.
e3d::Vect4 originSeenFrom(ITovekView& view, e3d::SO& part)
{
    e3d::Transform3 partToView;
    partToView.compose(part.upToDatePlacement(), view.getViewState().objectToViewTransform());
    return partToView.t;
}

// How the part's origin moves in the observer frame when its position grows by the axis.
e3d::Vect4 partAxisDelta(ITovekView& view, e3d::SO& part, const Vect3& axis)
{
    const e3d::Vect4 before = originSeenFrom(view, part);
    const Vect3 position = e3d::toVect3(part.position);
    part.setPosition({position.x + axis.x, position.y + axis.y, position.z + axis.z});
    const e3d::Vect4 after = originSeenFrom(view, part);
    part.setPosition(position);
    return {after.x - before.x, after.y - before.y, after.z - before.z, 0};
}

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

} // namespace

// --- the shown object ----------------------------------------------------------------------------

void ObjTurn::click(Ref<ITovekView> view, const float[2]) { requireView(view).getViewState().setObjectAttitude({0, 0, 0}); }

void ObjTurn::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    const e3d::ViewState& saved = view.getStartViewState();
    e3d::ViewState& state = view.getViewState();
    state.setObjectAttitudeAxis(0, e3d::wrapAngle(saved.objectAttitude.x + offset[0]));
    state.setObjectAttitudeAxis(1, e3d::wrapAngle(saved.objectAttitude.y + offset[1]));
}

bool ObjSpin::acceptStart(Ref<ITovekView> view, const float[2])
{
    startRotation = requireView(view).getViewState().objectRotation();
    return true;
}

void ObjSpin::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    const e3d::Matrix3 m = startRotation.times(rotationAbout(offset[0], view.getActAxis()));
    view.getViewState().setObjectAttitude(e3d::objectAttitudeFromMatrix(m));
}

// --- aiming a part -------------------------------------------------------------------------------

void SOAimAt::click(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::ViewState& state = view.getViewState();
    e3d::SO* part = state.currentSO();
    if (!part)
        return;
    e3d::SO* hit = nullptr;
    Vect3 point, normal;
    if (!view.pick(viewPoint, false, &hit, &point, &normal))
        return;
    e3d::Transform3 viewToObject;
    e3d::Transform3::inverse(state.objectToViewTransform(), &viewToObject);
    const e3d::Vect4 target = viewToObject.apply(e3d::toVect4(point));
    Vect3 d{target.x - part->position.x, target.y - part->position.y, target.z - part->position.z};
    const auto normalise = [](Vect3& v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (length > 0)
            v = {v.x / length, v.y / length, v.z / length};
    };
    normalise(d);
    Vect3 q{-d.y, d.x, 0};
    normalise(q);
    const Vect3 r{d.y * q.z - d.z * q.y, d.z * q.x - d.x * q.z, d.x * q.y - d.y * q.x};
    e3d::Matrix3 axes;
    axes.setColumn(0, q);
    axes.setColumn(1, r);
    axes.setColumn(2, d);
    part->setAttitude(e3d::objectAttitudeFromMatrix(axes));
    markPartChanged(view);
}

// --- moving parts --------------------------------------------------------------------------------

void SOMove::startAction(Ref<ITovekView> viewRef)
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    const e3d::Vect4 x = partAxisDelta(view, *part, {1, 0, 0});
    const e3d::Vect4 y = partAxisDelta(view, *part, {0, 1, 0});
    const float m1 = std::max(std::fabs(x.x), std::fabs(x.y));
    const float m2 = std::max(std::fabs(y.x), std::fabs(y.y));
    const bool direct = m1 > m2 ? std::fabs(x.x) > std::fabs(x.y) : std::fabs(y.x) < std::fabs(y.y);
    if (direct) {
        axisMap[0] = sign(x.x), axisMap[1] = 0, axisMap[2] = 0, axisMap[3] = sign(y.y);
    } else {
        axisMap[0] = 0, axisMap[1] = sign(x.y), axisMap[2] = sign(y.x), axisMap[3] = 0;
    }
}

void SOMove::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    const e3d::PartPlacement& snap = view.getStartPlacement();
    part->setPosition({snap.position[0] + axisMap[0] * offset[0] + axisMap[1] * offset[1],
                       snap.position[1] + axisMap[2] * offset[0] + axisMap[3] * offset[1], snap.position[2]});
    markPartChanged(view);
}

void SOMove1Axis::startAction(Ref<ITovekView> view)
{
    e3d::SO* part = requireView(view).getViewState().currentSO();
    partRotation = part ? e3d::objectAttitudeMatrix(part->attitude) : e3d::kIdentityMatrix;
}

void SOMove1Axis::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    const int axis = view.getActAxis();
    const Vect3 from = placementPosition(view.getStartPlacement());
    const e3d::Vect4 along = partRotation.apply({axis == 0 ? offset[0] : 0, axis == 1 ? offset[0] : 0,
                                                 axis == 2 ? offset[0] : 0, 0});
    part->setPosition({from.x + along.x, from.y + along.y, from.z + along.z});
    markPartChanged(view);
}

// --- turning and sizing parts --------------------------------------------------------------------

void SOTurn::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    part->setAttitudeAxis(0, e3d::wrapAngle(view.getStartPlacement().attitude[0] + offset[0]));
    markPartChanged(view);
}

void SOTurn2Axes::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    const e3d::PartPlacement& snap = view.getStartPlacement();
    part->setAttitudeAxis(0, e3d::wrapAngle(snap.attitude[0] + offset[0]));
    part->setAttitudeAxis(1, e3d::wrapAngle(snap.attitude[1] + offset[1]));
    markPartChanged(view);
}

void SOSpin::startAction(Ref<ITovekView> view)
{
    e3d::SO* part = requireView(view).getViewState().currentSO();
    partRotation = part ? e3d::objectAttitudeMatrix(part->attitude) : e3d::kIdentityMatrix;
}

void SOSpin::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    part->setAttitude(e3d::objectAttitudeFromMatrix(partRotation.times(rotationAbout(offset[0], view.getActAxis()))));
    markPartChanged(view);
}

void SOSize::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::SO* part = view.getViewState().currentSO();
    if (!part)
        return;
    part->setScale(view.getStartPlacement().scale * std::exp(offset[0]));
    markPartChanged(view);
}

} // namespace vn
