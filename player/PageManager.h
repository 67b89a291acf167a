// What the player's pages, objects, script items and navigator need of the player control:
// the pages, the page moves, the script host and the control's own window.
#pragma once

#include "player/ScriptHostContext.h"

namespace vn {

class CScript;
class TeskPage;

class PageManager : public ScriptHostContext {
public:
    virtual TeskPage* currentPage() = 0;
    virtual TeskPage* mainPage() = 0;
    virtual CScript& script() = 0;
    virtual bool addScriptText(std::u16string_view text) = 0;
    // Marks the control's persistent state as modified.
    virtual void setModified() = 0;
    // Repaints the control's window at once if it has an invalid region.
    virtual void updateWindow() = 0;
    // Runs the page move that a script requested.
    virtual void runPendingMove() = 0;
};

// The dispatch id of the next object created in this process: 11111, 11112, ... never reset.
int32_t nextObjectDispatchId();

} // namespace vn
