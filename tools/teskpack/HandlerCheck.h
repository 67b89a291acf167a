// The checks of a source's handlers: whether their object fires the event they are written for,
// and whether their VBScript compiles, with the player's own engine and wrapped in the Sub the
// player makes of them (player/ScriptItems.h), so that a source that packs is one whose
// handlers the player can add to its script. Texts are UTF-8.
#pragma once

#include "player/TeskDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vn::teskpack {

// The events of pages and of the document, as the player's script items list them, and the
// names of those items, which name their handlers' Subs (TeskPage_OnEnteringPage). Of these
// events the player never fires some (a page's OnBeginPaint, the document's OnCloseDocument):
// their handlers pack, and never run.
struct ItemEvents {
    std::string itemName;
    std::vector<std::string> events;
    std::vector<std::string> neverFired;
};
const ItemEvents& pageEvents();
const ItemEvents& documentEvents();

// The events a PlugCompo control fires for a processor of that registered type: those its
// palette entry names as events or handlers ("event \"SendText\"", "needs an \"InsertControl\"
// handler"). None for most processors.
std::vector<std::string> eventsFiredBy(const std::string& processorType);

// The parameters of a PlugCompo control's event (SendText: Val), as the control's own event
// interface describes them: the player calls a handler with that many values. None for an
// event the interface lacks. The events of pages and of the document carry no value.
std::optional<std::vector<std::string>> plugCompoEventParameters(const std::string& event);

// How many parameters a handler's parameter list names ("a, ByVal b" two, "" none).
size_t parameterCount(const std::string& parameters);

// "A", "A or B", "A, B or C".
std::string eitherOf(const std::vector<std::string>& names);

class HandlerCompiler {
public:
    HandlerCompiler();
    ~HandlerCompiler();
    HandlerCompiler(const HandlerCompiler&) = delete;
    HandlerCompiler& operator=(const HandlerCompiler&) = delete;

    struct Fault {
        uint32_t line = 0;    // in the Sub's text: 0 is the Sub line, 1 the body's first
        std::string message;  // the engine's
    };
    // Compiles the Sub OWNER_EVENT(PARAMETERS) holding the handler's body; nothing when it
    // compiles. No code runs. `handlerLine` is the source line of the handler statement, which
    // the messages that name other lines of the body count from.
    std::optional<Fault> compile(const std::string& owner, const TeskHandler& handler, int handlerLine = 0);

private:
    class Site;
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace vn::teskpack
