// The setting commands and the observer step objects.
#include "components/scene3d/commands/ViewCommands.h"

#include "core/Exceptions.h"
#include "engine3d/EngineText.h"
#include "engine3d/render/ViewState.h"

namespace vn {

namespace {

constexpr float kPi = 3.14159274f;
constexpr float kHalfPi = 1.57079637f;
constexpr float kThreeHalvesPi = kPi + kHalfPi;
constexpr float kTwoPi = 6.28318548f;

} // namespace

// --- step objects --------------------------------------------------------------------------------

void StdRotater::rotate(float factor, e3d::ViewState& viewState)
{
    const e3d::Vect4& attitude = viewState.observerAttitude;
    const float azimuth = e3d::wrapAngle(attitude.x + m_rate.x * factor);
    const float tilt = e3d::wrapAngle(attitude.z + m_rate.z * factor);
    // Within +-90 degrees: looking down stops at 3 pi / 2, looking up at pi / 2. The step is added
    // to the elevation taken within (-pi, pi], so that a long idle pass (a step beyond a quarter
    // turn) stops at the limit it moves towards instead of jumping to the other one.
    float reached = e3d::wrapAngle(attitude.y);
    if (reached > kPi)
        reached -= kTwoPi;
    reached += m_rate.y * factor;
    float elevation = e3d::wrapAngle(attitude.y + m_rate.y * factor);
    if (reached < -kHalfPi)
        elevation = kThreeHalvesPi;
    else if (reached > kHalfPi)
        elevation = kHalfPi;
    viewState.setObserverAttitude({azimuth, elevation, tilt});
}

void StdSpinner::rotate(float factor, e3d::ViewState& viewState)
{
    e3d::Matrix3 turn = e3d::kIdentityMatrix;
    e3d::InitRotMat(m_rate * factor, 2, &turn);
    viewState.setObjectAttitude(e3d::objectAttitudeFromMatrix(viewState.objectRotation().times(turn)));
}

void StdMover::move(float factor, e3d::ViewState& viewState)
{
    const float step = factor * m_speed;
    const e3d::Matrix3 rotation = viewState.observerRotation();
    const e3d::Vect4& p = viewState.observerPosition;
    viewState.setObserverPosition({p.x + step * rotation.at(0, 2), p.y + step * rotation.at(1, 2),
                                   p.z + step * rotation.at(2, 2)});
}

// --- commands ------------------------------------------------------------------------------------

void TogglePerspOrtho::execute(Ref<ITovekView> view) { view->setPerspective(!view->getViewState().perspective); }

void ToggleFullScreen::execute(Ref<ITovekView> view) { view->setFullScreen(!view->isFullScreen()); }

void ToggleIBRCmd::execute(Ref<ITovekView> view) { view->toggleIBR(); }

void ClearLog::execute(Ref<ITovekView> view)
{
    Ref<ILog> log = view->getLog();
    if (!log)
        throwUndefined("ClearLog: the view's debug log");
    log->clear();
}

void CenterView::execute(Ref<ITovekView> view)
{
    e3d::ViewState& state = view->getViewState();
    state.setObserverAttitude({state.observerAttitude.x, 0, 0});
}

void SetRotaterCmd::execute(Ref<ITovekView> view)
{
    view->setObsRotater(m_rotaterClass ? refCast<IObsRotater>(createObjOfType(m_rotaterClass)) : Ref<IObsRotater>());
}

void SetMoverCmd::execute(Ref<ITovekView> view)
{
    view->setObsMover(m_moverClass ? refCast<IObsMover>(createObjOfType(m_moverClass)) : Ref<IObsMover>());
}

void ScaleSpeedCmd::execute(Ref<ITovekView> view) { view->scaleSpeed(m_factor); }

void SetActAxisCmd::execute(Ref<ITovekView> view) { view->setActAxis(m_axis); }

} // namespace vn
