// What the script host and the script items need of the player control: its window, the
// script items it owns, the named objects of the current and the main page, the document's
// name and folder, and the page moves.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/gui/WindowHandle.h"

#include <optional>
#include <string>
#include <string_view>

namespace vn {

class ScriptHostContext {
public:
    virtual ~ScriptHostContext() = default;

    // Owner of the script error boxes and of the engine's own boxes.
    virtual plat::WindowHandle window() = 0;
    // The item scripts reach as TeskMain / TeskDocument (not AddRef'ed).
    virtual plat::IDispatch* mainItem() = 0;
    virtual plat::IDispatch* documentItem() = 0;
    // The page item of the current page; null when there is no current page.
    virtual plat::IDispatch* currentPageItem() = 0;
    // The dispatch id of the first object named `name` (any letter case) of the current page,
    // else of the main page.
    virtual std::optional<plat::DispId> findObject(std::u16string_view name) = 0;
    // The control's IDispatch of the object with that id (current page first), AddRef'ed for
    // the caller; null when there is no such object or control.
    virtual plat::IDispatch* objectDispatch(plat::DispId id) = 0;
    virtual std::u16string documentName() = 0;
    // The folder of the open project document, in the platform's form and absolute, without a
    // trailing separator; empty when no document is open.
    virtual std::u16string documentFolder() { return {}; }

    // The engine's dispatch for "TeskForm" (AddRef'ed); null without engine.
    virtual plat::IDispatch* getScriptDispatch() = 0;
    virtual bool ignoresEvents() { return false; }
    // Sends the player's private message that runs the pending page move.
    virtual void runPendingMoveMessage() = 0;

    virtual bool nextPage() = 0;
    virtual bool prevPage() = 0;
    virtual bool firstPage() = 0;
    virtual bool lastPage() = 0;
    virtual bool gotoPage(std::u16string_view name) = 0;
    // Exact object names.
    virtual bool setControlPosition(std::u16string_view name, int32_t left, int32_t top) = 0;
    virtual bool setControlSize(std::u16string_view name, int32_t width, int32_t height) = 0;
};

// The private window message that runs a requested page move.
constexpr uint32_t playerRunPendingMoveMessage = 1124;

} // namespace vn
