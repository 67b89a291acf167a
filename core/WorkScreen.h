// What the engine manager needs of the work screens (processor views and their containers),
// of the control that hosts a processor and of the redraw side. The core only calls these;
// the IDE, the control and the UI foundation implement them. Window handles are the
// platform's.
#pragma once

#include "core/Reference.h"
#include "core/Str.h"
#include "core/ValueTypes.h"
#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vn {

class IProcessor;
class InputPort;
class OutputPort;
class ProViewContainer;
class Type;

// Something that redraws itself when told.
class IRefreshable : public virtual Obj {
public:
    virtual void refresh() = 0;
    // True when whatever gives refresh something to draw marks the window it draws in
    // (dueViews::mark, core/DueViews.h); otherwise the refresh ticks refresh it every time.
    virtual bool marksWhenStale() { return false; }
};

// The view of one processor as the processor sees it.
class IProView : public virtual Obj {
public:
    // Marks the hosting control modified while it tracks changes.
    virtual void setModified() = 0;
    virtual ProViewContainer* getContainer() = 0;
    virtual void onMouseEnter() = 0;
    virtual void onMouseLeave() = 0;
    // Sizes the hosting control to `size`, keeping its place (a processor's auto sizing).
    virtual void setDims(Dims size) = 0;
    // How the fatal log names the hosting control ("page 'Main', control 'Sum'"); empty when
    // the view has no name for it.
    virtual std::string logName() { return std::string(); }
};

// The view of one processor as the engine manager sees it.
class IProcessorView : public virtual Obj {
public:
    // The window that holds the control window (the page); its work screen is the container.
    virtual plat::WindowHandle getParentWindow() = 0;
    // The control window itself.
    virtual plat::WindowHandle getControlWindow() = 0;
    virtual void setContainer(ProViewContainer* container) = 0;
    // Link stage 1 (connections from the stored net lists), 2 (default tokens), 3 (tracking).
    virtual void relink(int stage) = 0;
    // The idle step; ends with IProcessor::onIdle.
    virtual void onIdle() = 0;
    virtual void invalidateLabels() = 0;
    virtual void updateVisibility() = 0;
    virtual bool onKeyStroke(int virtualKey, int scan, bool extended, bool up) = 0;
    virtual Ref<IProcessor> getProcessor() = 0;
    virtual Str getId() = 0;
};

// A label that stands for a whole processor (what a dragged port may be exported to).
class IProcessorRef : public virtual Obj {
public:
    virtual Ref<IProcessor> getProcessor() = 0;
};

// Told when the layers of a work screen change.
class ILayersManClient {
public:
    virtual ~ILayersManClient() = default;
    virtual void onLayersChanged() = 0;
};

// One work screen: every view whose control lies on one parent window.
class ProViewContainer : public virtual Obj {
public:
    virtual plat::WindowHandle getParentWindow() = 0;
    virtual void addView(const Ref<IProcessorView>& view, bool loading) = 0;
    virtual void removeView(const Ref<IProcessorView>& view) = 0;
    virtual std::vector<Ref<IProcessorView>> views() = 0;
    // The views whose idle step has work at this pass, in join order: by default every view.
    virtual std::vector<Ref<IProcessorView>> idleViews() { return views(); }
    // Something changed that the idle step of a view acts on (a processor's topology): every
    // view takes the next pass.
    virtual void markIdleDue() {}
    virtual bool isEmpty() = 0;
    // How many processors of that type it holds.
    virtual int countInstances(Type* type) = 0;
    virtual bool isEditable() = 0;
    virtual bool needsLinking() = 0;
    virtual void clearNeedsLinking() = 0;
    // The statistics line of the container ("Edit 3 views", "IDE (hidden) 1 views" ...).
    virtual Str describe() = 0;
    virtual void setLayersClient(ILayersManClient* client) = 0;
    // Painting by the refresh handler: the design look (background and wires) or the play
    // look (background, boundary style and look). True when it drew the whole surface itself.
    virtual bool paint(bool designLook) { return false; }
    // Set when the whole window must be redrawn after the next paint.
    virtual bool needsFullRedraw() { return false; }
    virtual void clearNeedsFullRedraw() {}
    // Set while the container turned its window's redraw off.
    virtual bool redrawSuspended() { return false; }
    virtual void clearRedrawSuspended() {}
    // Hover help and label tracking at the cursor (screen coordinates).
    virtual void updateHover(plat::Point cursor) {}
    // The background changed (design mode, draw-background setting).
    virtual void refreshBackground() {}
    // Connects an auto-connecting input to a matching output of another view; true when done.
    virtual bool autoConnectInput(const Ref<InputPort>& input) = 0;
    // Connects the output to the matching auto-connecting unconnected inputs of other views.
    virtual void autoConnectOutput(const Ref<OutputPort>& output) = 0;
};

// The events of the control that hosts a processor; each operation fires its event at once,
// synchronously, to every sink the host connected.
class IScriptSinks {
public:
    virtual ~IScriptSinks() = default;
    virtual void sendSignal() = 0;
    virtual void sendBoolean(bool value) = 0;
    virtual void sendInteger(int32_t value) = 0;
    virtual void sendReal(float value) = 0;
    virtual void sendText(const Str& value) = 0;
    virtual void insertControl(const Str& classId, int16_t mode, int16_t width, int16_t height) = 0;
};

// The sources of injected values: the view hands each injected value to its processor
// through the matching one; each source processor implements exactly one of them.
class ISignalSource : public virtual Obj {
public:
    virtual void fire() = 0;
};

class IBooleanSource : public virtual Obj {
public:
    virtual void send(bool value) = 0;
};

class IIntegerSource : public virtual Obj {
public:
    virtual void send(int32_t value) = 0;
};

class IRealSource : public virtual Obj {
public:
    virtual void send(float value) = 0;
};

class ITextSource : public virtual Obj {
public:
    virtual void send(const Str& value) = 0;
};

// The control's modification tracking.
class IStateMan {
public:
    virtual ~IStateMan() = default;
    virtual void startTracking() = 0;
    virtual void setModified() = 0;
    // True while the control is marked modified; a manager that keeps no flag never is.
    virtual bool isModified() const { return false; }
};

// The object inspector the manager remembers (weakly): the IDE hands it objects to inspect.
class IObjectInspector : public virtual Obj {
public:
    // The inspected object; empty when none.
    virtual Ref<Obj> getObject() = 0;
    // Inspects that object (none for an empty reference).
    virtual void setObject(Ref<Obj> object) = 0;
};

} // namespace vn
