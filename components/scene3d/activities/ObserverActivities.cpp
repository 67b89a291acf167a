// The observer and view-parameter activities. Drags set the view state from the snapshot taken
// when the drag began plus the offset; clicks pick the shown object under the mouse (perspective
// views only find a point) and move or aim the observer at it.
#include "components/scene3d/activities/ObserverActivities.h"

#include "engine3d/EngineText.h"
#include "engine3d/render/ViewState.h"

#include <cmath>

namespace vn {

namespace {

e3d::Vect4 plus(const e3d::Vect4& a, const e3d::Vect4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0}; }

// The observer moves by a vector of its own frame (x right, y up, z forward).
void moveObserver(e3d::ViewState& state, const e3d::Vect4& from, const e3d::Vect4& observerVector)
{
    state.setObserverPosition(e3d::toVect3(plus(from, state.observerRotation().apply(observerVector))));
}

// The point of the shown object under the view point, in the observer frame.
bool pickPoint(ITovekView& view, const float viewPoint[2], Vect3& point)
{
    e3d::SO* part = nullptr;
    Vect3 normal;
    return view.pick(viewPoint, false, &part, &point, &normal) != 0;
}

} // namespace

void orthoPanTo(ITovekView& view, const float viewPoint[2])
{
    e3d::ViewState& state = view.getViewState();
    const float s = 1.0f / state.scale;
    moveObserver(state, state.observerPosition, {viewPoint[0] * s, viewPoint[1] * s, 0, 0});
}

// --- moving --------------------------------------------------------------------------------------

void ObsMove::click(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::ViewState& state = view.getViewState();
    Vect3 point;
    if (!state.perspective || !pickPoint(view, viewPoint, point))
        return;
    view.saveStartState();
    moveObserver(state, state.observerPosition, {0.5f * point.x, 0.5f * point.y, 0.5f * point.z, 0});
}

void ObsMove::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    moveObserver(view.getViewState(), view.getStartViewState().observerPosition, {0, 0, offset[1], 0});
}

void ObsFrontMove::click(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    e3d::ViewState& state = view.getViewState();
    if (!state.perspective) {
        orthoPanTo(view, viewPoint);
        return;
    }
    Vect3 point;
    if (!pickPoint(view, viewPoint, point))
        return;
    view.saveStartState();
    moveObserver(state, state.observerPosition, {point.x, point.y, point.z, 0});
}

void ObsFrontMove::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    moveObserver(view.getViewState(), view.getStartViewState().observerPosition, {offset[0], offset[1], 0, 0});
}

// --- orbiting ------------------------------------------------------------------------------------

void ObsOrbit::click(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    Vect3 point;
    if (!pickPoint(view, viewPoint, point)) {
        orbitCentre = {};
        return;
    }
    e3d::Transform3 toWorld;
    e3d::Transform3::inverse(e3d::worldToObserverTransform(view.getViewState()), &toWorld);
    orbitCentre = toWorld.apply(e3d::toVect4(point));
}

void ObsOrbit::startAction(Ref<ITovekView> view) { requireView(view).getViewState().setObjectAttitude({0, 0, 0}); }

void ObsOrbit::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    const e3d::ViewState& saved = view.getStartViewState();
    e3d::ViewState& state = view.getViewState();
    const float dx = saved.observerPosition.x - orbitCentre.x, dy = saved.observerPosition.y - orbitCentre.y,
                dz = saved.observerPosition.z - orbitCentre.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float a = saved.observerAttitude.x + offset[0];
    const float e = saved.observerAttitude.y + offset[1];
    state.setObserverPosition({orbitCentre.x + d * std::cos(e) * std::cos(a),
                               orbitCentre.y + d * std::cos(e) * std::sin(a), orbitCentre.z + d * std::sin(e)});
    const e3d::Vect4 centre = e3d::worldToObserverTransform(state).apply(orbitCentre);
    state.turnObserverTowards(e3d::toVect3(centre), false, false);
}

// --- turning -------------------------------------------------------------------------------------

void ObsTurnBase::click(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    Vect3 point;
    if (!pickPoint(view, viewPoint, point))
        return;
    view.saveStartState();
    // Turning only sideways keeps the elevation, turning only up and down the azimuth.
    view.getViewState().turnObserverTowards(point, !m_elevation, !m_azimuth);
}

void ObsTurnBase::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    const e3d::ViewState& saved = view.getStartViewState();
    e3d::ViewState& state = view.getViewState();
    if (m_azimuth)
        state.setObserverAttitudeAxis(0, e3d::wrapAngle(saved.observerAttitude.x - offset[0]));
    if (m_elevation)
        state.setObserverAttitudeAxis(1, e3d::wrapAngle(saved.observerAttitude.y - offset[1]));
}

void ObsTilt::click(Ref<ITovekView> view, const float[2]) { requireView(view).getViewState().setObserverAttitudeAxis(2, 0); }

void ObsTilt::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    view.getViewState().setObserverAttitudeAxis(2, e3d::wrapAngle(view.getStartViewState().observerAttitude.z - offset[0]));
}

// --- view parameters -----------------------------------------------------------------------------

void RatioActivity::applyOffset(Ref<ITovekView> viewRef, const float offset[2])
{
    ITovekView& view = requireView(viewRef);
    const float from = view.getStartViewState().*m_field;
    (view.getViewState().*m_setter)(from * std::exp(m_horizontal ? offset[0] : offset[1]));
}

FocalDist::FocalDist() : RatioActivity(&e3d::ViewState::focalDistance, &e3d::ViewState::setFocalDistance, false) {}

ClipPlane::ClipPlane() : RatioActivity(&e3d::ViewState::clipDistance, &e3d::ViewState::setClipDistance, false) {}

DetailLevel::DetailLevel() : RatioActivity(&e3d::ViewState::detailLevel, &e3d::ViewState::setDetailLevel, true) {}

OrthoScale::OrthoScale() : RatioActivity(&e3d::ViewState::scale, &e3d::ViewState::setScale, false) {}

void ClipPlane::click(Ref<ITovekView> viewRef, const float viewPoint[2])
{
    ITovekView& view = requireView(viewRef);
    Vect3 point;
    if (pickPoint(view, viewPoint, point))
        view.getViewState().setClipDistance(point.z * kBehindFactor);
}

} // namespace vn
