// CScript: the player's script host. It owns the VBScript engine, is the engine's site and
// is the item "TeskForm" in whose context all handler texts are parsed, so that TeskMain,
// TeskDocument, TeskPage and the page objects' names resolve through it.
#pragma once

#include "platform/script/ScriptEngineInterfaces.h"
#include "player/HandlerErrorBoxes.h"
#include "player/ScriptHostContext.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vn {

// Where an error happened or a run stopped, in the handlers' terms: the line and column within
// the handler whose text holds them, and, when that is not the handler being run (a procedure
// that another handler's text defines, called from the one being run), the handler being run
// and the line of the call within it.
struct ScriptPlace {
    uint32_t line = 0;
    int32_t column = 0;
    bool known = false; // the engine knew the line
    std::u16string handler;
    std::u16string caller;
    std::optional<uint32_t> callerLine;
    bool runByClose = false; // the project's close ran it (a script object's Class_Terminate)
};

struct ScriptErrorInfo : ScriptPlace {
    std::u16string description;
    plat::HRESULT code = plat::S_OK;
};

class CScript : public plat::ComObject<plat::IDispatch, plat::IActiveScriptSite, plat::IActiveScriptSiteWindow,
                                       plat::IActiveScriptSiteInterruption> {
public:
    CScript() = default;
    ~CScript() override;

    bool initialise(ScriptHostContext* pageManager, std::u16string_view language);
    void close();
    bool addScriptText(std::u16string_view text);
    bool hasEngine() const { return m_engine.get() != nullptr; }
    // The engine's dispatch of the item "TeskForm" (AddRef'ed); null without engine.
    plat::IDispatch* scriptDispatch();
    const ScriptErrorInfo& lastError() const { return m_lastError; }

    // The host lives as long as its player: references only count.
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override { return m_references > 0 ? --m_references : 0; }

    // IDispatch (the item "TeskForm")
    plat::HRESULT GetTypeInfoCount(uint32_t* count) override;
    plat::HRESULT GetTypeInfo(uint32_t, plat::LocaleId, plat::ITypeInfo**) override { return plat::E_NOTIMPL; }
    plat::HRESULT GetIDsOfNames(const plat::Guid&, const char16_t* const* names, uint32_t count, plat::LocaleId,
        plat::DispId* ids) override;
    plat::HRESULT Invoke(plat::DispId member, const plat::Guid&, plat::LocaleId, uint16_t flags,
        plat::DispParams* parameters, plat::Variant* result, plat::ExcepInfo* exception,
        uint32_t* argumentError) override;

    // IActiveScriptSite
    plat::HRESULT GetLCID(plat::LocaleId*) override { return plat::E_NOTIMPL; }
    plat::HRESULT GetItemInfo(const char16_t* name, uint32_t returnMask, plat::IUnknown** item,
        plat::ITypeInfo** typeInfo) override;
    plat::HRESULT GetDocVersionString(plat::BSTR*) override { return plat::E_NOTIMPL; }
    plat::HRESULT OnScriptTerminate(const plat::Variant*, const plat::ExcepInfo*) override { return plat::S_OK; }
    plat::HRESULT OnStateChange(plat::ScriptState) override { return plat::S_OK; }
    plat::HRESULT OnScriptError(plat::IActiveScriptError* error) override;
    plat::HRESULT OnEnterScript() override { return plat::S_OK; }
    plat::HRESULT OnLeaveScript() override { return plat::S_OK; }

    // IActiveScriptSiteWindow
    plat::HRESULT GetWindow(plat::WindowHandle* window) override;
    plat::HRESULT EnableModeless(bool) override { return plat::S_OK; }

    // IActiveScriptSiteInterruption: one line on standard error (scriptInterruptionLine).
    plat::HRESULT OnScriptInterrupted(plat::IActiveScriptError* where, bool programEnding) override;

private:
    // The source context of the texts added for a handler (in its ScriptHandlerScope): one for
    // each handler's name, 0 for texts added outside every handler.
    uint64_t textContext(const std::u16string& handler, bool add);
    ScriptPlace placeOf(plat::IActiveScriptError* error);

    std::vector<std::u16string> m_textNames; // a context's handler is at its number less one
    std::unordered_map<std::u16string, uint64_t> m_textContexts;
    ScriptHostContext* m_pageManager = nullptr;
    plat::InterfacePtr<plat::IActiveScript> m_engine;
    plat::InterfacePtr<plat::IActiveScriptParse> m_parser;
    ScriptErrorInfo m_lastError;
    HandlerErrorBoxes m_errorBoxes;   // a handler failing again while its box is open shows no more
    uint32_t m_references = 0;
};

// Names the handler whose script is added or run while the scope lives: its owner (an object's
// name, TeskDocument, TeskPage), its event and, for a page's handler, the page. Scopes nest, on
// the one user-interface thread; the error box names the innermost.
class ScriptHandlerScope {
public:
    ScriptHandlerScope(std::u16string_view owner, std::u16string_view event, std::u16string_view page = {});
    // The project's close, which runs the script objects' Class_Terminate: no handler's name.
    struct ProjectClose {};
    explicit ScriptHandlerScope(ProjectClose);
    ~ScriptHandlerScope();
    ScriptHandlerScope(const ScriptHandlerScope&) = delete;
    ScriptHandlerScope& operator=(const ScriptHandlerScope&) = delete;

    // "Btn1_Click", "TeskPage_OnEnteringPage on page Two"; empty outside every scope.
    static std::u16string innermostName();
    // Whether the innermost scope is the project's close.
    static bool innermostIsClose();

private:
    std::u16string m_name;
    bool m_close = false;
    const ScriptHandlerScope* m_outer;
};

// The caption of the script error box: what the platform's boxes show when given none.
constexpr const char* scriptErrorCaption = "Error";

// The text of the script error box: the error's code, description and place, then a line that
// names the handler when one is known and a line with the handler it was called from.
std::u16string scriptErrorText(const ScriptErrorInfo& error);

// The line (UTF-8, with its line break) that tells of a run stopped from outside: "script
// interrupted at line 1 of handler TeskDocument_OnLoadDocument: the program is ending", and
// ", called from line 2 of handler Ready_SendSignal" before the reason as for the error box,
// or ", run by the close of the project" for what the close ran; without a line or a handler
// those parts are left out, and without the program's end the reason.
std::string scriptInterruptionLine(const ScriptPlace& place, bool programEnding);

} // namespace vn
