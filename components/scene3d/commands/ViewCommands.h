// The 3D view's commands and observer step objects. A network sends a command's class name to
// the view's execCmd input; the view makes an object of that type and, when it is a TovekCmd,
// executes it once on itself and drops it (TovekView::executeCommand). Every class that can be
// made by name is a row of the table in ViewCommandTable.cpp: a class declared here, or, for the
// 34 classes that only fix an argument of one of the kinds here (a rotater's rate, a mover's
// speed, the step class a Set... command installs, a speed factor, an axis, a viewpoint, whether
// the objects below go too), the kind and its argument.
//
// How they fit together:
// - Setting commands (SimpleViewCommands.cpp) flip a view setting, clear the log, change the
//   move speed, level the observer or choose the active axis. The Set... commands install a new
//   rotater or mover on the view (SetRotaterCmd / SetMoverCmd with the step class's name); the
//   view steps it at every idle pass. StdRotater, StdSpinner and StdMover are the step objects'
//   one behaviour each, the named ones (LeftRotater, LeftSpinner, ForwardMover ...) only fix
//   their rate or speed.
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

// Turns the shown object about its own vertical axis (its z axis) by rate x factor per step: the
// observer stays where it is and sees the object go round in place, so that it stays in view, as
// if the observer went round it. A positive rate (LeftSpinner) moves the object's near side to
// the right, as the view moves when the observer turns left. The view steps it as it steps a
// rotater, and ClearRotate stops it.
class StdSpinner : public IObsRotater {
public:
    explicit StdSpinner(float rate) : m_rate(rate) {}
    void rotate(float factor, e3d::ViewState& viewState) override;
    float rate() const { return m_rate; }

private:
    float m_rate;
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

// Installs a new rotater of the named class (none for null): the view's previous one goes.
class SetRotaterCmd : public TovekCmd {
public:
    explicit SetRotaterCmd(const char* rotaterClass) : m_rotaterClass(rotaterClass) {}
    void execute(Ref<ITovekView> view) override;

private:
    const char* m_rotaterClass;
};

// Installs a new mover of the named class (none for null).
class SetMoverCmd : public TovekCmd {
public:
    explicit SetMoverCmd(const char* moverClass) : m_moverClass(moverClass) {}
    void execute(Ref<ITovekView> view) override;

private:
    const char* m_moverClass;
};

class CenterView : public TovekCmd {
    VN_OBJ(CenterView)
public:
    void execute(Ref<ITovekView> view) override;
};

// Multiplies the view's move speed by a fixed factor.
class ScaleSpeedCmd : public TovekCmd {
public:
    explicit ScaleSpeedCmd(float factor) : m_factor(factor) {}
    void execute(Ref<ITovekView> view) override;

private:
    float m_factor;
};

// Makes axis 0 (X), 1 (Y) or 2 (Z) the view's active axis.
class SetActAxisCmd : public TovekCmd {
public:
    explicit SetActAxisCmd(uint8_t axis) : m_axis(axis) {}
    void execute(Ref<ITovekView> view) override;

private:
    uint8_t m_axis;
};

// --- viewpoint commands --------------------------------------------------------------------------

// Moves the observer back along its viewing axis until the shown object's bounding sphere fits
// the window with a margin, the observer outside it; sets the orthographic scale and the clip
// distance to match. Nothing without a shown object.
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

// A corner view: the object's first angle in degrees and the corner (top or bottom).
class CornerViewPointCmd : public SetViewPointCmd {
public:
    CornerViewPointCmd(float degrees, bool top) : m_degrees(degrees), m_top(top) {}
    void execute(Ref<ITovekView> view) override { cornerViewPoint(*view, m_degrees, m_top); }

private:
    float m_degrees;
    bool m_top;
};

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
