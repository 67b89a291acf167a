#include "control/FireCommands.h"

namespace vn {

IScriptEvents* FireCommand::events()
{
    // A processor that never had its window made inside a control has no sinks: nothing fires.
    IScriptSinkOwner* sinkOwner = owner.get();
    return sinkOwner ? scriptEventsOf(sinkOwner->getScriptSinks()) : nullptr;
}

void FireSignalCmd::execute()
{
    if (IScriptEvents* target = events())
        target->sendSignal();
}

void FireBooleanCmd::execute()
{
    if (IScriptEvents* target = events())
        target->sendBoolean(value.get());
}

void FireIntegerCmd::execute()
{
    if (IScriptEvents* target = events())
        target->sendInteger(value.get());
}

void FireRealCmd::execute()
{
    if (IScriptEvents* target = events())
        target->sendReal(value.get());
}

void FireTextCmd::execute()
{
    if (IScriptEvents* target = events())
        target->sendText(value.get());
}

} // namespace vn
