// The viewpoint commands: the initial view, the three orthographic views and the eight corner
// views, each ending with the fit that brings the whole shown object into the window.
#include "components/scene3d/commands/ViewCommands.h"

#include "components/scene3d/commands/PictureOutline.h"

#include "engine3d/DrawnPoints.h"
#include "engine3d/SceneObject.h"
#include "engine3d/render/ViewState.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vn {

namespace {

constexpr float kDegreeFactor = 0.0174532924f;   // pi / 180
constexpr float kCornerElevation = 35.264f;       // the cube diagonal's angle above the ground
// How much of the pane the fit leaves free: the object's measure spans the pane's smaller side
// divided by the margin.
constexpr float kPerspectiveMargin = 1.1f;
constexpr float kOrthographicMargin = 1.4f;

e3d::Matrix3 transposed(const e3d::Matrix3& m)
{
    e3d::Matrix3 t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = m.m[c][r];
    return t;
}

} // namespace

// The fit frames what the object draws (its drawn points, DrawnPoints.h), seen from the
// command's direction: the picture is centred and its larger side spans k / m pixels, k the
// pane's smaller side and m 1.1 in perspective, 1.4 in orthographic projection, as the picture of
// a ball of the object's size would.
// - Orthographic: the observer aims at the middle of the points' extent across the view, and the
//   scale makes the larger of its width and height k / m pixels; the observer stands D (the
//   diameter of the object's ball, objet::extent) in front of the ball's centre, outside it.
// - Perspective (projection factor P): the observer stands where the points' picture spans
//   k / m pixels, centred (PictureOutline), but never nearer than the ball's radius R to its
//   centre: outside the ball, all of the object in front of it.
// An object that draws nothing puts the observer at the origin.
void fitViewToObject(ITovekView& view)
{
    e3d::ViewState& state = view.getViewState();
    e3d::objet* shown = state.shownObject();
    if (!shown)
        return;
    Dims client;
    view.getClientSize(client.width, client.height);
    const float k = std::max(float(std::min(client.width, client.height)), 1.0f);
    const float margin = state.perspective ? kPerspectiveMargin : kOrthographicMargin;
    e3d::BoundingSphere ball = shown->extent();
    if (ball.isEmpty())
        ball = {{0, 0, 0}, 0};
    const double radius = ball.radius;
    // The points in the view's axes (across, up, depth); the observer's place in them.
    const e3d::Matrix3 toView = state.observerRotationMatrix().times(state.objectRotation());
    const e3d::Vect4 centre = toView.apply(e3d::toVect4(ball.centre));
    PictureOutline outline;
    e3d::visitDrawnPoints(*shown, [&](const double p[3]) {
        double at[3];
        for (int axis = 0; axis < 3; ++axis)
            at[axis] = toView.m[axis][0] * p[0] + toView.m[axis][1] * p[1] + toView.m[axis][2] * p[2];
        outline.add(at[0], at[1], at[2]);
    });
    std::array<double, 3> stand = {centre.x, centre.y, centre.z - 2 * radius};
    double span = 0;
    if (!outline.isEmpty() && state.perspective) {
        const double size = k / (margin * double(state.projectionFactor(client)));
        stand = outline.perspectiveStand(size, centre.z - radius * (1 + 1e-4));
    } else if (!outline.isEmpty()) {
        stand[0] = (outline.low(0) + outline.high(0)) / 2;
        stand[1] = (outline.low(1) + outline.high(1)) / 2;
        span = std::max(outline.high(0) - outline.low(0), outline.high(1) - outline.low(1));
    }
    const e3d::Vect4 at =
        state.observerRotation().apply(e3d::Vect4{float(stand[0]), float(stand[1]), float(stand[2]), 0});
    state.setObserverPosition({at.x, at.y, at.z});
    if (!state.perspective && span > 0)
        state.setScale(float(k / (margin * span)));
    state.updateClipFromObject();
}

void cornerViewPoint(ITovekView& view, float degrees, bool top)
{
    e3d::ViewState& state = view.getViewState();
    const float elevation = kCornerElevation * kDegreeFactor;
    const float x = top ? -elevation : elevation;
    state.setObserverAttitude({0, 0, 0});
    state.setObjectAttitude({degrees * kDegreeFactor, 0, 0});
    view.setPerspective(true);
    state.setFocalDistance(250);
    const e3d::Matrix3 a = e3d::observerAttitudeMatrix(toVect3(state.observerAttitude));
    const e3d::Matrix3 b = e3d::objectAttitudeMatrix(toVect3(state.objectAttitude));
    e3d::Matrix3 turn;
    e3d::InitRotMat(x, 0, &turn);
    state.setObjectAttitude(e3d::objectAttitudeFromMatrix(transposed(a).times(turn).times(a).times(b)));
    fitViewToObject(view);
}

void InitViewPt::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    const int32_t mode = state.renderingMode;
    state.reset();
    fitViewToObject(*view);
    state.renderingMode = mode;
    // The reset turned perspective on: the view tells it on its output, as for every switch.
    view->setPerspective(true);
}

void SetPiViewPointCmd::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    state.setObserverAttitude(m_attitude);
    state.setObjectAttitude({0, 0, 0});
    view->setPerspective(false);
    fitViewToObject(*view);
}

} // namespace vn
