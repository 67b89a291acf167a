// The script-engine interfaces a host uses to run scripts: the engine (site, state, named
// items, the script's dispatch), its parser, the site the host implements (items by name,
// error reports, enter/leave notifications), the site's window for the engine's boxes, and the
// error object the site is given. The engine for the language "VBScript" is created through
// the class registry by that ProgID, or directly with `createScriptEngine`.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

enum class ScriptState : uint32_t {
    Uninitialized = 0,
    Started = 1,
    Connected = 2,
    Disconnected = 3,
    Closed = 4,
    Initialized = 5,
};

// Flags of AddNamedItem.
constexpr uint32_t SCRIPTITEM_ISVISIBLE = 0x2; // the item's name is a name in scripts
constexpr uint32_t SCRIPTITEM_ISSOURCE = 0x4; // the item fires events
constexpr uint32_t SCRIPTITEM_GLOBALMEMBERS = 0x8; // the item's members are names in scripts
// What GetItemInfo is asked for.
constexpr uint32_t SCRIPTINFO_IUNKNOWN = 0x1;
constexpr uint32_t SCRIPTINFO_ITYPEINFO = 0x2;

constexpr LocaleId LOCALE_SYSTEM_DEFAULT = 0x0800;

struct IActiveScriptError : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x01);
    using Parent = IUnknown;

    // Code (scode), description and source of the error.
    virtual HRESULT GetExceptionInfo(ExcepInfo* exception) = 0;
    // The source context of the text that holds the line (as the parse call gave it), the
    // zero-based line (counted from that call's start line) and zero-based column. S_FALSE when
    // the place is not known (line: the start line).
    virtual HRESULT GetSourcePosition(uint64_t* sourceContext, uint32_t* line, int32_t* column) = 0;
    virtual HRESULT GetSourceLineText(BSTR* text) = 0;
};

// What an error report of this engine tells besides: the procedure calls the error came out of,
// innermost first, each as the place of the statement that made it (counted as GetSourcePosition
// counts). An error in a procedure that another text defined so names both texts.
struct IActiveScriptErrorCallers : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x08);
    using Parent = IUnknown;

    virtual HRESULT GetCallerCount(uint32_t* count) = 0;
    virtual HRESULT GetCallerPosition(uint32_t index, uint64_t* sourceContext, uint32_t* line, int32_t* column) = 0;
};

struct IActiveScriptSite : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x02);
    using Parent = IUnknown;

    virtual HRESULT GetLCID(LocaleId* locale) = 0;
    // The object of a named item (SCRIPTINFO_IUNKNOWN) and/or its type information.
    virtual HRESULT GetItemInfo(const char16_t* name, uint32_t returnMask, IUnknown** item, ITypeInfo** typeInfo) = 0;
    virtual HRESULT GetDocVersionString(BSTR* version) = 0;
    virtual HRESULT OnScriptTerminate(const Variant* result, const ExcepInfo* exception) = 0;
    virtual HRESULT OnStateChange(ScriptState state) = 0;
    virtual HRESULT OnScriptError(IActiveScriptError* error) = 0;
    virtual HRESULT OnEnterScript() = 0;
    virtual HRESULT OnLeaveScript() = 0;
};

// A site that tells of an interrupted run itself (the engine then writes no line of its own):
// `where` is the place the run stopped, given as an error's place is (GetSourcePosition, and
// the calls through IActiveScriptErrorCallers); `programEnding` is true when the program's end
// stopped it, false for the engine's own interrupt (IScriptRunLimits).
struct IActiveScriptSiteInterruption : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x07);
    using Parent = IUnknown;

    virtual HRESULT OnScriptInterrupted(IActiveScriptError* where, bool programEnding) = 0;
};

struct IActiveScriptSiteWindow : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x03);
    using Parent = IUnknown;

    // The owner of the engine's own boxes (MsgBox, InputBox).
    virtual HRESULT GetWindow(WindowHandle* window) = 0;
    virtual HRESULT EnableModeless(bool enable) = 0;
};

struct IActiveScript : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x04);
    using Parent = IUnknown;

    virtual HRESULT SetScriptSite(IActiveScriptSite* site) = 0;
    virtual HRESULT GetScriptSite(const Guid& iid, void** site) = 0;
    // Started or Connected runs the top-level code parsed while the engine was not running.
    virtual HRESULT SetScriptState(ScriptState state) = 0;
    virtual HRESULT GetScriptState(ScriptState* state) = 0;
    // Drops the site, the items and all script code and variables.
    virtual HRESULT Close() = 0;
    virtual HRESULT AddNamedItem(const char16_t* name, uint32_t flags) = 0;
    // A dispatch object whose members are the script's procedures (methods, called by name
    // without regard to case, arguments by position) and global variables (properties).
    virtual HRESULT GetScriptDispatch(const char16_t* itemName, IDispatch** dispatch) = 0;
};

struct IActiveScriptParse : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x05);
    using Parent = IUnknown;

    virtual HRESULT InitNew() = 0;
    // Compiles `code`: its procedures are defined (a procedure of the same name is replaced),
    // its top-level statements run at once when the engine is started or connected. A syntax or
    // run-time error is reported to the site's OnScriptError and answered DISP_E_EXCEPTION with
    // `exception` filled in.
    virtual HRESULT ParseScriptText(const char16_t* code, const char16_t* itemName, IUnknown* context,
        const char16_t* delimiter, uint64_t sourceContext, uint32_t startLine, uint32_t flags, Variant* result,
        ExcepInfo* exception)
        = 0;
};

// The loop guard: every outermost run (a parse or a call from the host, with everything it
// calls) stops with an error after this many statements or milliseconds; 0 turns a limit off.
// The interrupt: callable from any thread, it stops the run in progress within a few hundred
// statements or passes of a loop (no On Error traps it); the site hears of no error, standard
// error gets one line. Every run stops that way once the program is ending (QuitRequest.h).
struct IScriptRunLimits : IUnknown {
    static constexpr Guid iid = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x06);
    using Parent = IUnknown;

    virtual HRESULT SetRunLimits(uint64_t maximumStatements, uint32_t maximumMilliseconds) = 0;
    virtual HRESULT InterruptScript() = 0;
};

// The class of the engine for the language "VBScript".
constexpr Guid CLSID_ScriptEngine = makeGuid(0x6a3e81c1, 0x2f54, 0x4b0e, 0x9d, 0x11, 0x5c, 0x70, 0x21, 0x8e, 0x44, 0x10);

namespace script {

// The ProgID the engine class is registered under.
inline constexpr std::string_view languageName = "VBScript";

// Creates an engine directly (without the registry); null for a language other than "VBScript".
IActiveScript* createScriptEngine(std::u16string_view language);

// Registers the engine class (ProgID "VBScript") with this library as its server.
HRESULT registerScriptEngine();
HRESULT unregisterScriptEngine();

// Shows MsgBox texts: owner window (from the site), text, buttons, title -> the button
// pressed. Without a presenter every box answers vbOK (1) at once.
using MessageBoxPresenter = std::function<int32_t(WindowHandle owner, std::u16string_view text, int32_t buttons,
    std::u16string_view title)>;
void setMessageBoxPresenter(MessageBoxPresenter presenter);

// Shows InputBox prompts: owner window, prompt, title, default text -> the text entered, or
// nothing when cancelled. Without a presenter every InputBox answers "".
using InputBoxPresenter = std::function<std::optional<std::u16string>(WindowHandle owner, std::u16string_view prompt,
    std::u16string_view title, std::u16string_view defaultText)>;
void setInputBoxPresenter(InputBoxPresenter presenter);

} // namespace script

} // namespace plat
