// The interfaces between the hosting control and the bridge processors inside it.
//
// IScriptEvents is what the control offers for firing its events; the control hands it over
// as the IScriptSinks of its processor's window, so a processor reaches the operations through
// scriptEventsOf. IScriptSinkOwner is implemented by processors that fire Send events through
// fire commands. The source interfaces are what the control's Inject methods reach through
// the view: each source processor implements exactly one of them.
#pragma once

#include "core/Obj.h"
#include "core/Str.h"
#include "core/WorkScreen.h"

#include <cstdint>

namespace vn {

// The events of the hosting control; each operation fires its event at once.
class IScriptEvents : public IScriptSinks {
public:
    virtual void sendSignal() = 0;
    virtual void sendBoolean(bool value) = 0;
    virtual void sendInteger(int32_t value) = 0;
    virtual void sendReal(float value) = 0;
    virtual void sendText(const Str& value) = 0;
    virtual void insertControl(const Str& classId, int16_t mode, int16_t width, int16_t height) = 0;
};

// The event operations of the sinks a processor received; null when it received none or
// sinks that fire no events.
inline IScriptEvents* scriptEventsOf(IScriptSinks* sinks) { return dynamic_cast<IScriptEvents*>(sinks); }

// A processor that fires its control's events: answers the sinks it received with its window.
class IScriptSinkOwner : public virtual Obj {
public:
    virtual IScriptSinks* getScriptSinks() = 0;
};

} // namespace vn
