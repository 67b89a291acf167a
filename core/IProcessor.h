// IProcessor: everything a view, the control and the engine manager ask of a processor. The
// bodies here are the standard behaviour (StdProcessor's); components override what they
// need and add their own operations after these. Hooks say when they run.
#pragma once

#include "core/Str.h"
#include "core/WorkScreen.h"

#include <cstdint>

namespace plat {
class DeviceContext;
}

namespace vn {

class InputPort;
class OutputPort;
class PopupMenu;

// A mouse position in client coordinates, y downwards, two signed 16-bit numbers.
struct MousePoint {
    int16_t x = 0;
    int16_t y = 0;
};

class IProcessor : public virtual Obj {
public:
    // Once, by the view, after the control window exists and before stored input values,
    // connections and default tokens are applied.
    virtual void createWindow(plat::WindowHandle hostWindow, IScriptSinks* sinks) {}
    // Processors with a user interface of their own; outside edit mode only theirs show.
    virtual bool isWidget() { return false; }
    // False: a new control of the type gets 80 x 40.
    virtual bool hasOwnSize() { return isWidget(); }
    virtual bool isEditableInDesign() { return false; }
    virtual bool canTakeFocus() { return false; }
    // The hover help text; false when there is none.
    virtual bool getHintText(Str& out) { return false; }
    // From the pane: press (and double click), release, move.
    virtual void onMouseDown(MousePoint point) {}
    virtual void onMouseUp(MousePoint point) {}
    virtual void onMouseMove(MousePoint point) {}
    virtual void onMouseEnter() {}
    virtual void onMouseLeave() {}
    // Every idle pass, for processors of visible work screens, after that screen's link stages.
    // Called only for processors that answer pollsAtIdle: one that overrides onIdle answers true.
    virtual void onIdle(bool edited) {}
    // Whether onIdle has work at every pass; the idle pass passes over the others' views unless
    // something changed for them (views joined, layers changed), so a page of thousands of
    // processors costs a pass no more than the few that poll.
    virtual bool pollsAtIdle() { return false; }
    // Every key transition; nobody reads the answer.
    virtual bool onKeyStroke(int virtualKey, int scan, bool extended, bool up) { return false; }
    // Right after createWindow, before project data and input values.
    virtual void afterKeyStroke() {}
    // From the pane, at each paint request after the paint cycle ended.
    virtual void redraw() {}
    virtual bool setFocus() { return false; }
    virtual Ref<Obj> getProjectData() { return Ref<Obj>(); }
    virtual void setProjectData(const Ref<Obj>& data) {}
    // First step of unplugging.
    virtual void destroyWindow() {}
    // Fits the window to the host's client rectangle.
    virtual void onResize() {}
    virtual void onPaint(plat::DeviceContext* deviceContext) {}
    virtual bool fillContextMenu(PopupMenu* menu) { return false; }
    virtual void onContextCommand(const Ref<IRefreshable>& view, int commandId) {}
    // Kept; refreshed when the ports change.
    virtual void setObserver(const Ref<IRefreshable>& observer) {}
    virtual Ref<IProView> getView() { return Ref<IProView>(); }
    virtual void bumpCounter() {}
    // Compound processors answer for their proxies.
    virtual bool canExportInput(const Ref<InputPort>& port) { return false; }
    virtual bool canExportOutput(const Ref<OutputPort>& port) { return false; }
    virtual bool exportInput(const Ref<InputPort>& port) { return false; }
    virtual bool exportOutput(const Ref<OutputPort>& port) { return false; }
};

} // namespace vn
