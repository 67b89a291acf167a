// The interfaces between the hosting control and the bridge processors inside it.
//
// The control hands its IScriptSinks to the processor's window; the bridges reach the event
// operations under the name IScriptEvents through scriptEventsOf. IScriptSinkOwner is
// implemented by processors that fire Send events through fire commands. The source interfaces
// are what the control's Inject methods reach through the view: each source processor
// implements exactly one of them.
#pragma once

#include "core/Obj.h"
#include "core/Str.h"
#include "core/WorkScreen.h"

#include <cstdint>

namespace vn {

// The events of the hosting control, as the bridges call them.
using IScriptEvents = IScriptSinks;

// The event operations of the sinks a processor received; null when it received none.
inline IScriptEvents* scriptEventsOf(IScriptSinks* sinks) { return sinks; }

// A processor that fires its control's events: answers the sinks it received with its window.
class IScriptSinkOwner : public virtual Obj {
public:
    virtual IScriptSinks* getScriptSinks() = 0;
};

} // namespace vn
