#include "control/TeskMan.h"

#include "control/ScriptInterfaces.h"

namespace vn {

TeskMan::TeskMan() { declareInput<&TeskMan::onInsertControl>(insertControl, "ActiveXToken"); }

void TeskMan::onInsertControl(Ref<ActiveXToken> token)
{
    IScriptEvents* events = scriptEventsOf(getScriptSinks());
    if (!events)
        return;
    Dims size;
    if (token->getSize(size))
        events->insertControl(token->getClassId(), modeGivenSize, size.width, size.height);
    else
        events->insertControl(token->getClassId(), modeDefaultSize, -1, -1);
}

} // namespace vn
