// The viewpoint commands: the initial view, the three orthographic views and the eight corner
// views, each ending with the fit that brings the whole shown object into the window.
#include "components/scene3d/commands/ViewCommands.h"

#include "engine3d/SceneObject.h"
#include "engine3d/render/ViewState.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

constexpr float kDegreeFactor = 0.0174532924f;   // pi / 180
constexpr float kCornerElevation = 35.264f;       // the cube diagonal's angle above the ground
// How much of the pane the fitted object's bounding sphere leaves free: its picture spans the
// pane's smaller side divided by the margin.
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

// The fit frames what the object shows: the ball of its extent (objet::extent, centre c and
// radius R in the object's coordinates), seen from the command's direction. The observer looks
// at the ball's centre, turned with the object, and the ball's picture spans k / m pixels, k the
// pane's smaller side and m 1.1 in perspective, 1.4 in orthographic projection.
// - Orthographic: the scale is k / (m D), D = 2 R; the observer stands D from the centre,
//   outside the ball.
// - Perspective (projection factor P): seen from a distance L > R the ball's outline is the
//   cone of half-angle a with sin a = R / L, which the projection turns into a circle of radius
//   P tan a. That radius is k / (2 m) when L = sqrt((m P D / k)^2 + R^2): always beyond R.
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
    const float radius = ball.radius;
    const float diameter = 2.0f * radius;
    float distance = diameter;
    if (state.perspective) {
        const float across = margin * state.projectionFactor(client) * diameter / k;
        distance = std::sqrt(across * across + radius * radius);
    }
    const e3d::Vect4 centre = state.objectRotation().apply(e3d::toVect4(ball.centre));
    const e3d::Matrix3 rotation = state.observerRotation();
    state.setObserverPosition({centre.x - distance * rotation.at(0, 2), centre.y - distance * rotation.at(1, 2),
                               centre.z - distance * rotation.at(2, 2)});
    if (!state.perspective && diameter > 0)
        state.setScale(k / (margin * diameter));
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
