// The 3D view's commands and observer step objects. A network sends a command's class name to
// the view's execCmd input; the view makes an object of that type and, when it is a TovekCmd,
// executes it once on itself and drops it (TovekView::executeCommand). Every class here that can
// be made by name is a row of the table in ViewCommandTable.h.
//
// How they fit together:
// - Setting commands (SimpleViewCommands.cpp) flip a view setting, clear the log, change the
//   move speed, level the observer or choose the active axis. The Set... commands install a new
//   rotater or mover on the view (SetRotaterCmd / SetMoverCmd over the step type); the view steps
//   it at every idle pass. StdRotater and StdMover are the step objects' one behaviour each, the
//   named ones only fix their rate or speed.
// - Viewpoint commands (ViewpointCommands.cpp) place the observer relative to the shown object
//   and end with fitViewToObject, which moves the observer back until the object fits.
// - Scene-object commands (SceneObjectCommands.cpp) copy, delete or enter the selected part,
//   make an object or a part, take an object out of the universe, or capture a panorama.
// - Benchmark commands (BenchmarkCommands.cpp) record the start and end of a flight in the
//   universe's settings and fly it, showing the frame rate in the status text.
// Every command does nothing, silently, when what it needs (a shown object, a selected part, a
// universe, a name) is missing.
#pragma once

#include "components/scene3d/TovekInterfaces.h"
#include "core/Type.h"

#include <type_traits>

namespace vn {

namespace e3d {
struct UniverseSettings;
}

// --- observer step objects -----------------------------------------------------------------------

// Turns the observer by rate x factor per step; the elevation stays within +-90 degrees.
class StdRotater : public IObsRotater {
public:
    explicit StdRotater(const Vect3& rate) : m_rate(rate) {}
    void rotate(float factor, e3d::ViewState& viewState) override;
    const Vect3& rate() const { return m_rate; }

private:
    Vect3 m_rate;
};

class LeftRotater : public StdRotater {
    VN_OBJ(LeftRotater)
public:
    LeftRotater() : StdRotater({1, 0, 0}) {}
};

class RightRotater : public StdRotater {
    VN_OBJ(RightRotater)
public:
    RightRotater() : StdRotater({-1, 0, 0}) {}
};

class DownRotater : public StdRotater {
    VN_OBJ(DownRotater)
public:
    DownRotater() : StdRotater({0, 1, 0}) {}
};

class UpRotater : public StdRotater {
    VN_OBJ(UpRotater)
public:
    UpRotater() : StdRotater({0, -1, 0}) {}
};

// Moves the observer along its viewing axis by speed x factor per step.
class StdMover : public IObsMover {
public:
    explicit StdMover(float speed) : m_speed(speed) {}
    void move(float factor, e3d::ViewState& viewState) override;
    float speed() const { return m_speed; }

private:
    float m_speed;
};

class ForwardMover : public StdMover {
    VN_OBJ(ForwardMover)
public:
    ForwardMover() : StdMover(1.0f) {}
};

class BackwardMover : public StdMover {
    VN_OBJ(BackwardMover)
public:
    BackwardMover() : StdMover(-1.0f) {}
};

// --- setting commands ----------------------------------------------------------------------------

class TogglePerspOrtho : public TovekCmd {
    VN_OBJ(TogglePerspOrtho)
public:
    void execute(Ref<ITovekView> view) override;
};

class ToggleFullScreen : public TovekCmd {
    VN_OBJ(ToggleFullScreen)
public:
    void execute(Ref<ITovekView> view) override;
};

class ToggleIBRCmd : public TovekCmd {
    VN_OBJ(ToggleIBRCmd)
public:
    void execute(Ref<ITovekView> view) override;
};

class ClearLog : public TovekCmd {
    VN_OBJ(ClearLog)
public:
    void execute(Ref<ITovekView> view) override;
};

// Installs a new rotater of type R (none for void): the view's previous one goes.
template <class R>
class SetRotaterCmd : public TovekCmd {
public:
    void execute(Ref<ITovekView> view) override
    {
        if constexpr (std::is_void_v<R>)
            view->setObsRotater(Ref<IObsRotater>());
        else
            view->setObsRotater(makeObj<R>());
    }
};

// Installs a new mover of type M (none for void).
template <class M>
class SetMoverCmd : public TovekCmd {
public:
    void execute(Ref<ITovekView> view) override
    {
        if constexpr (std::is_void_v<M>)
            view->setObsMover(Ref<IObsMover>());
        else
            view->setObsMover(makeObj<M>());
    }
};

class ClearRotate : public SetRotaterCmd<void> {
    VN_OBJ(ClearRotate)
};

class SetLeftRotate : public SetRotaterCmd<LeftRotater> {
    VN_OBJ(SetLeftRotate)
};

class SetRightRotate : public SetRotaterCmd<RightRotater> {
    VN_OBJ(SetRightRotate)
};

class SetDownRotate : public SetRotaterCmd<DownRotater> {
    VN_OBJ(SetDownRotate)
};

class SetUpRotate : public SetRotaterCmd<UpRotater> {
    VN_OBJ(SetUpRotate)
};

class CenterView : public TovekCmd {
    VN_OBJ(CenterView)
public:
    void execute(Ref<ITovekView> view) override;
};

class ClearMove : public SetMoverCmd<void> {
    VN_OBJ(ClearMove)
};

class SetForwardMove : public SetMoverCmd<ForwardMover> {
    VN_OBJ(SetForwardMove)
};

class SetBackwardMove : public SetMoverCmd<BackwardMover> {
    VN_OBJ(SetBackwardMove)
};

// Multiplies the view's move speed by a fixed factor.
class ScaleSpeedCmd : public TovekCmd {
public:
    explicit ScaleSpeedCmd(float factor) : m_factor(factor) {}
    void execute(Ref<ITovekView> view) override;

private:
    float m_factor;
};

class SlowDown : public ScaleSpeedCmd {
    VN_OBJ(SlowDown)
public:
    SlowDown() : ScaleSpeedCmd(0.90909088f) {}
};

class SpeedUp : public ScaleSpeedCmd {
    VN_OBJ(SpeedUp)
public:
    SpeedUp() : ScaleSpeedCmd(1.1f) {}
};

// Makes axis 0 (X), 1 (Y) or 2 (Z) the view's active axis.
class SetActAxisCmd : public TovekCmd {
public:
    explicit SetActAxisCmd(uint8_t axis) : m_axis(axis) {}
    void execute(Ref<ITovekView> view) override;

private:
    uint8_t m_axis;
};

class SetAxisX : public SetActAxisCmd {
    VN_OBJ(SetAxisX)
public:
    SetAxisX() : SetActAxisCmd(0) {}
};

class SetAxisY : public SetActAxisCmd {
    VN_OBJ(SetAxisY)
public:
    SetAxisY() : SetActAxisCmd(1) {}
};

class SetAxisZ : public SetActAxisCmd {
    VN_OBJ(SetAxisZ)
public:
    SetAxisZ() : SetActAxisCmd(2) {}
};

// --- viewpoint commands --------------------------------------------------------------------------

// Moves the observer back along its viewing axis until the shown object fits the window; sets
// the orthographic scale and the clip distance to match. Nothing without a shown object.
void fitViewToObject(ITovekView& view);
// Looks at the shown object from a corner of its surroundings: the object turned by `degrees`
// about the vertical, seen from 35.264 degrees above (top) or below, in perspective.
void cornerViewPoint(ITovekView& view, float degrees, bool top);

class SetViewPointCmd : public TovekCmd {};

// The initial view: the view state's defaults (the rendering mode kept), fitted.
class InitViewPt : public SetViewPointCmd {
    VN_OBJ(InitViewPt)
public:
    void execute(Ref<ITovekView> view) override;
};

// An orthographic view with a fixed observer attitude.
class SetPiViewPointCmd : public SetViewPointCmd {
public:
    explicit SetPiViewPointCmd(const Vect3& attitude) : m_attitude(attitude) {}
    void execute(Ref<ITovekView> view) override;

private:
    Vect3 m_attitude;
};

class Pi1ViewPt : public SetPiViewPointCmd {
    VN_OBJ(Pi1ViewPt)
public:
    Pi1ViewPt() : SetPiViewPointCmd({0, 1.57079637f, 0}) {}
};

class Pi2ViewPt : public SetPiViewPointCmd {
    VN_OBJ(Pi2ViewPt)
public:
    Pi2ViewPt() : SetPiViewPointCmd({0, 0, 0}) {}
};

class Pi3ViewPt : public SetPiViewPointCmd {
    VN_OBJ(Pi3ViewPt)
public:
    Pi3ViewPt() : SetPiViewPointCmd({1.57079637f, 0, 0}) {}
};

// A corner view: the object's first angle in degrees and the corner (top or bottom).
class CornerViewPointCmd : public SetViewPointCmd {
public:
    CornerViewPointCmd(float degrees, bool top) : m_degrees(degrees), m_top(top) {}
    void execute(Ref<ITovekView> view) override { cornerViewPoint(*view, m_degrees, m_top); }

private:
    float m_degrees;
    bool m_top;
};

// B or F (back, front), L or R (left, right), T or B (top, bottom).
#define VN_CORNER_VIEWPOINT(X, degrees, top)                                                      \
    class X : public CornerViewPointCmd {                                                         \
        VN_OBJ(X)                                                                                 \
    public:                                                                                       \
        X() : CornerViewPointCmd(degrees, top) {}                                                 \
    };
VN_CORNER_VIEWPOINT(BLTViewPt, 135, true)
VN_CORNER_VIEWPOINT(BRTViewPt, 225, true)
VN_CORNER_VIEWPOINT(FRTViewPt, 315, true)
VN_CORNER_VIEWPOINT(FLTViewPt, 45, true)
VN_CORNER_VIEWPOINT(BLBViewPt, 135, false)
VN_CORNER_VIEWPOINT(BRBViewPt, 225, false)
VN_CORNER_VIEWPOINT(FRBViewPt, 315, false)
VN_CORNER_VIEWPOINT(FLBViewPt, 45, false)
#undef VN_CORNER_VIEWPOINT

// --- scene-object commands -----------------------------------------------------------------------

// Copies the selected (unhooked) part; the selected part moves aside, the copy keeps its place.
class CopySO : public TovekCmd {
    VN_OBJ(CopySO)
public:
    void execute(Ref<ITovekView> view) override;
};

// Deletes the selected part with its hooked parts; a sibling on the same parent is selected.
class DeleteSO : public TovekCmd {
    VN_OBJ(DeleteSO)
public:
    void execute(Ref<ITovekView> view) override;
};

// Shows the object that the selected part places.
class SOAccess : public TovekCmd {
    VN_OBJ(SOAccess)
public:
    void execute(Ref<ITovekView> view) override;
};

// A new empty object "OBJECTn" in the view's last universe, then shown.
class CreateObject : public TovekCmd {
    VN_OBJ(CreateObject)
public:
    void execute(Ref<ITovekView> view) override;
};

// Takes the object named at the view's auxObjName out of the universe, when nothing places it.
// With `tree`, the objects its parts placed go too when nothing else places them.
class TakeObjectOutCmd : public TovekCmd {
public:
    explicit TakeObjectOutCmd(bool tree) : m_tree(tree) {}
    void execute(Ref<ITovekView> view) override;

private:
    bool m_tree;
};

class RemoveObject : public TakeObjectOutCmd {
    VN_OBJ(RemoveObject)
public:
    RemoveObject() : TakeObjectOutCmd(false) {}
};

class DestroyObject : public TakeObjectOutCmd {
    VN_OBJ(DestroyObject)
public:
    DestroyObject() : TakeObjectOutCmd(true) {}
};

// A new part in the shown (composite) object placing the object named at auxObjName.
class CreateSO : public TovekCmd {
    VN_OBJ(CreateSO)
public:
    void execute(Ref<ITovekView> view) override;
};

class NewPanPic : public TovekCmd {
    VN_OBJ(NewPanPic)
public:
    void execute(Ref<ITovekView> view) override;
};

// --- benchmark commands --------------------------------------------------------------------------

// Records the current view as the flight's start (with the focal distance).
class SetBenchStart : public TovekCmd {
    VN_OBJ(SetBenchStart)
public:
    void execute(Ref<ITovekView> view) override;
};

// Records the current view as the flight's end, with 60 frames.
class SetBenchEnd : public TovekCmd {
    VN_OBJ(SetBenchEnd)
public:
    void execute(Ref<ITovekView> view) override;
};

// Flies the recorded flight, one rendered frame per step, and shows the frame rate.
class BenchmarkCmd : public TovekCmd {
    VN_OBJ(BenchmarkCmd)
public:
    void execute(Ref<ITovekView> view) override;
    void animate(ITovekView& view, const e3d::UniverseSettings& record);
};

} // namespace vn
