// What the 3D view and the objects that act on it share. The view (TovekView.h) implements
// ITovekView; a mouse activity (TovekActivity, made by its registered class name) turns presses,
// drags and clicks into changes of the view; a view command (TovekCmd) acts once on the view;
// the observer rotater and mover (IObsRotater, IObsMover) step the observer at every idle pass;
// ILog is the view's debug log (MsgLog.h).
#pragma once

#include "core/Obj.h"
#include "core/Reference.h"
#include "core/Str.h"
#include "core/ValueTypes.h"
#include "engine3d/VectMath.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>

namespace vn {

class StopableCommand;

namespace e3d {
class SO;
class Universe;
class ViewState;
class objet;
struct PartPlacement;
} // namespace e3d

class ILog : public virtual Obj {
public:
    virtual void clear() = 0;
    virtual void add(const Str& line) = 0;
};

// The operations through which activities and commands read and change a 3D view, in their
// fixed order.
class ITovekView : public virtual Obj {
public:
    virtual e3d::ViewState& getViewState() = 0;
    virtual e3d::ViewState& getStartViewState() = 0;
    virtual e3d::PartPlacement& getStartPlacement() = 0;
    // The pane's screen rectangle.
    virtual PosDims getWindowRect() = 0;
    virtual void getClientSize(int16_t& width, int16_t& height) = 0;
    // Copies the view state (and the selected part's placement) for a mouse action.
    virtual void saveStartState() = 0;
    // 1 with the hit point in observer coordinates (perspective views); 0 otherwise. The part
    // hit (or none) and a zero normal are written whenever an object is shown.
    virtual int pick(const float viewPoint[2], bool catchers, e3d::SO** part, Vect3* point, Vect3* normal) = 0;
    // Pane pixels to view coordinates centred on the pane, y up.
    virtual void toViewCoords(const int16_t pos[2], float out[2]) = 0;
    virtual bool pickPart(const float viewPoint[2]) = 0;
    virtual void resetView(e3d::objet* object) = 0;
    virtual plat::WindowHandle getWindow() = 0;
    virtual void showStatus(const Str& text) = 0;
    virtual void setPerspective(bool on) = 0;
    virtual void setActAxis(int axis) = 0;
    virtual int getActAxis() = 0;
    virtual Ref<ILog> getLog() = 0;
    virtual void capturePanorama() = 0;
    virtual void refreshView() = 0;
    // Runs the command on the view's background task (after the previous one has stopped).
    virtual void runTask(StopableCommand* command) = 0;
    virtual void invalidate() = 0;
    virtual void selectDefaultActivity() = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() = 0;
    virtual void setObsMover(Ref<class IObsMover> mover) = 0;
    virtual void setObsRotater(Ref<class IObsRotater> rotater) = 0;
    virtual void toggleIBR() = 0;
    virtual void scaleSpeed(float factor) = 0;
    virtual bool isFreeRunning() = 0;
    virtual Str getAuxObjectName() = 0;
    virtual e3d::Universe* getUniverse() = 0;
    virtual void updateBrowser() = 0;
    virtual void showMain() = 0;
    virtual void markFrames() = 0;
    virtual Str framesText() = 0;
    virtual int getRenderedFrames() = 0;
};

// The interface of every activity; the view never calls query.
class IActivity : public virtual Obj {
public:
    virtual bool query(int16_t& out)
    {
        out = 0;
        return false;
    }
};

// A mouse activity of a 3D view; the defaults do nothing.
class TovekActivity : public IActivity {
public:
    // A release within the click tolerance, at a point in view coordinates.
    virtual void click(Ref<ITovekView> view, const float viewPoint[2]) {}
    // The first move far enough from the press point; true starts a drag.
    virtual bool beginDrag(Ref<ITovekView> view, const int16_t pos[2]) { return false; }
    virtual void drag(Ref<ITovekView> view, const int16_t pos[2]) {}
    virtual void endDrag(Ref<ITovekView> view, const int16_t pos[2], bool finish) {}
    // Turns the observer in place: the view then draws from a panoramic picture.
    virtual bool turnsInPlace() { return false; }
    // Acts on the selected part: the view then keeps the selection and isolates that part.
    virtual bool usesSelectedPart() { return false; }
};

// A command that acts once on a view.
class TovekCmd : public virtual Obj {
public:
    virtual void execute(Ref<ITovekView> view) = 0;
};

class IObsRotater : public virtual Obj {
public:
    virtual void rotate(float amount, e3d::ViewState& viewState) = 0;
};

class IObsMover : public virtual Obj {
public:
    virtual void move(float amount, e3d::ViewState& viewState) = 0;
};

} // namespace vn
