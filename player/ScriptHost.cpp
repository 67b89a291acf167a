#include "player/ScriptHost.h"

#include "platform/com/Activation.h"
#include "platform/com/ClassRegistry.h"
#include "platform/gui/controls/InputBox.h"
#include "platform/gui/controls/MessageBox.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/StandardError.h"

#include <cstdio>

namespace vn {

using namespace plat;

namespace {

constexpr DispId mainItemId = 996;
constexpr DispId documentItemId = 997;
constexpr DispId pageItemId = 998;
constexpr uint32_t itemFlags = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE;

// The platform's engine by its ProgID; the engine built into the platform when the language
// is not registered.
InterfacePtr<IActiveScript> createEngine(std::u16string_view language)
{
    InterfacePtr<IActiveScript> engine;
    Guid classId;
    if (succeeded(classIdFromProgId(utf16ToUtf8(language), classId)) && succeeded(createInstance(classId, engine)))
        return engine;
    return InterfacePtr<IActiveScript>::adopt(script::createScriptEngine(language));
}

} // namespace

CScript::~CScript() { close(); }

bool CScript::initialise(ScriptHostContext* pageManager, std::u16string_view language)
{
    m_pageManager = pageManager;
    if (m_engine)
        return true;
    m_engine = createEngine(language);
    if (!m_engine)
        return false;
    m_parser = InterfacePtr<IActiveScriptParse>::query(m_engine.get());
    if (!m_parser)
        return false;
    if (failed(m_engine->SetScriptSite(this)) || failed(m_parser->InitNew()))
        return false;
    for (const char16_t* name : { u"TeskForm", u"TeskMain", u"TeskDocument", u"TeskPage" })
        if (failed(m_engine->AddNamedItem(name, itemFlags)))
            return false;
    script::setMessageBoxPresenter([](WindowHandle owner, std::u16string_view text, int32_t buttons,
                                       std::u16string_view title) {
        // A box shows engine texts: the code page's characters, '?' for the others.
        return messageBox(owner, ansiFromUtf16(text), ansiFromUtf16(title), static_cast<uint32_t>(buttons));
    });
    script::setInputBoxPresenter([](WindowHandle owner, std::u16string_view prompt, std::u16string_view title,
                                     std::u16string_view defaultText) -> std::optional<std::u16string> {
        auto answer = inputBox(owner, ansiFromUtf16(prompt), ansiFromUtf16(title), ansiFromUtf16(defaultText));
        if (!answer)
            return std::nullopt;
        return utf16FromAnsi(*answer);
    });
    return succeeded(m_engine->SetScriptState(ScriptState::Connected));
}

void CScript::close()
{
    const ScriptHandlerScope closing{ScriptHandlerScope::ProjectClose{}};
    if (m_engine)
        m_engine->Close();
    m_engine.reset();
    m_parser.reset();
    m_textNames.clear();
    m_textContexts.clear();
}

uint64_t CScript::textContext(const std::u16string& handler, bool add)
{
    if (handler.empty())
        return 0;
    auto found = m_textContexts.find(handler);
    if (found != m_textContexts.end())
        return found->second;
    if (!add)
        return 0;
    m_textNames.push_back(handler);
    return m_textContexts[handler] = m_textNames.size();
}

bool CScript::addScriptText(std::u16string_view text)
{
    m_lastError = {};
    if (!m_parser)
        return false;
    std::u16string code(text);
    ExcepInfo exception;
    // The text is marked with its handler, so that an error in a procedure it defines names it
    // wherever the procedure is called from.
    const uint64_t context = textContext(ScriptHandlerScope::innermostName(), true);
    HRESULT result
        = m_parser->ParseScriptText(code.c_str(), u"TeskForm", nullptr, nullptr, context, 0, 0, nullptr, &exception);
    if (result == DISP_E_EXCEPTION) {
        m_lastError.description = std::u16string(bstrView(exception.description));
        m_lastError.code = exception.scode ? exception.scode : exception.code;
    }
    return result == S_OK;
}

IDispatch* CScript::scriptDispatch()
{
    if (!m_engine)
        return nullptr;
    IDispatch* dispatch = nullptr;
    if (failed(m_engine->GetScriptDispatch(u"TeskForm", &dispatch)))
        return nullptr;
    return dispatch;
}

HRESULT CScript::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CScript::GetIDsOfNames(const Guid&, const char16_t* const* names, uint32_t count, LocaleId, DispId* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    std::u16string_view name = names[0] ? std::u16string_view(names[0]) : std::u16string_view();
    static const std::pair<const char16_t*, DispId> items[] = {
        { u"TeskMain", mainItemId }, { u"TeskDocument", documentItemId }, { u"TeskPage", pageItemId }
    };
    for (const auto& [itemName, id] : items)
        if (equalsIgnoringCase(name, itemName)) {
            ids[0] = id;
            return S_OK;
        }
    if (m_pageManager)
        if (auto id = m_pageManager->findObject(name)) {
            ids[0] = *id;
            return S_OK;
        }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT CScript::Invoke(DispId member, const Guid&, LocaleId, uint16_t, DispParams*, Variant* result, ExcepInfo*,
    uint32_t*)
{
    if (!m_pageManager)
        return DISP_E_MEMBERNOTFOUND;
    IDispatch* item = nullptr;
    InterfacePtr<IDispatch> control;
    switch (member) {
    case mainItemId:
        item = m_pageManager->mainItem();
        break;
    case documentItemId:
        item = m_pageManager->documentItem();
        break;
    case pageItemId:
        item = m_pageManager->currentPageItem();
        break;
    default:
        control = InterfacePtr<IDispatch>::adopt(m_pageManager->objectDispatch(member));
        item = control.get();
        break;
    }
    if (!item)
        return DISP_E_MEMBERNOTFOUND;
    if (result)
        *result = Variant(item);
    return S_OK;
}

HRESULT CScript::GetItemInfo(const char16_t* name, uint32_t returnMask, IUnknown** item, ITypeInfo** typeInfo)
{
    if (typeInfo)
        *typeInfo = nullptr;
    if ((returnMask & SCRIPTINFO_IUNKNOWN) && !item)
        return E_POINTER;
    if (item)
        *item = nullptr;
    if (!equalsIgnoringCase(name ? std::u16string_view(name) : std::u16string_view(), u"TeskForm") || !(returnMask & SCRIPTINFO_IUNKNOWN)
        || (returnMask & SCRIPTINFO_ITYPEINFO))
        return TYPE_E_ELEMENTNOTFOUND;
    *item = unknown();
    AddRef();
    return S_OK;
}

ScriptPlace CScript::placeOf(IActiveScriptError* error)
{
    ScriptPlace place;
    uint64_t context = 0;
    // A handler's text begins with its Sub line, the engine's line 0: the engine's zero-based
    // line is the line within the handler's body.
    place.known = error->GetSourcePosition(&context, &place.line, &place.column) == S_OK;
    const std::u16string running = ScriptHandlerScope::innermostName();
    place.runByClose = ScriptHandlerScope::innermostIsClose();
    place.handler = context > 0 && context <= m_textNames.size() ? m_textNames[context - 1] : running;
    if (running.empty() || place.handler == running)
        return place;
    // A procedure of another handler's text: the call that the handler being run made.
    place.caller = running;
    const uint64_t runningContext = textContext(running, false);
    auto callers = InterfacePtr<IActiveScriptErrorCallers>::query(error);
    uint32_t count = 0;
    if (!runningContext || !callers || failed(callers->GetCallerCount(&count)))
        return place;
    for (uint32_t index = 0; index < count; ++index) {
        uint64_t callerContext = 0;
        uint32_t line = 0;
        if (callers->GetCallerPosition(index, &callerContext, &line, nullptr) == S_OK && callerContext == runningContext) {
            place.callerLine = line;
            break;
        }
    }
    return place;
}

HRESULT CScript::OnScriptError(IActiveScriptError* error)
{
    if (!error)
        return E_POINTER;
    ScriptErrorInfo info;
    static_cast<ScriptPlace&>(info) = placeOf(error);
    ExcepInfo exception;
    error->GetExceptionInfo(&exception);
    info.description = std::u16string(bstrView(exception.description));
    info.code = exception.scode ? exception.scode : exception.code;
    m_lastError = info;
    WindowHandle owner = m_pageManager ? m_pageManager->window() : WindowHandle();
    const std::u16string running = ScriptHandlerScope::innermostName();
    m_errorBoxes.show(running.empty() ? info.handler : running,
        [&] { messageBox(owner, ansiFromUtf16(scriptErrorText(info)), scriptErrorCaption, mb::ok); });
    return S_OK;
}

HRESULT CScript::OnScriptInterrupted(IActiveScriptError* where, bool programEnding)
{
    ScriptPlace place;
    if (where) {
        place = placeOf(where);
    } else {
        place.handler = ScriptHandlerScope::innermostName();
        place.runByClose = ScriptHandlerScope::innermostIsClose();
    }
    plat::writeStandardError(scriptInterruptionLine(place, programEnding));
    return S_OK;
}

HRESULT CScript::GetWindow(WindowHandle* window)
{
    if (!window)
        return E_INVALIDARG;
    *window = m_pageManager ? m_pageManager->window() : WindowHandle();
    return S_OK;
}

namespace {

thread_local const ScriptHandlerScope* t_innermostHandler = nullptr;

} // namespace

ScriptHandlerScope::ScriptHandlerScope(std::u16string_view owner, std::u16string_view event, std::u16string_view page)
    : m_name(std::u16string(owner) + u"_" + std::u16string(event))
    , m_outer(t_innermostHandler)
{
    if (!page.empty())
        m_name += u" on page " + std::u16string(page);
    t_innermostHandler = this;
}

ScriptHandlerScope::ScriptHandlerScope(ProjectClose)
    : m_close(true)
    , m_outer(t_innermostHandler)
{
    t_innermostHandler = this;
}

ScriptHandlerScope::~ScriptHandlerScope() { t_innermostHandler = m_outer; }

std::u16string ScriptHandlerScope::innermostName()
{
    return t_innermostHandler ? t_innermostHandler->m_name : std::u16string();
}

bool ScriptHandlerScope::innermostIsClose() { return t_innermostHandler && t_innermostHandler->m_close; }

std::u16string scriptErrorText(const ScriptErrorInfo& error)
{
    char numbers[3][16];
    std::snprintf(numbers[0], sizeof numbers[0], "%i", static_cast<int>(error.code));
    std::snprintf(numbers[1], sizeof numbers[1], "%i", static_cast<int>(error.line));
    std::snprintf(numbers[2], sizeof numbers[2], "%i", static_cast<int>(error.column));
    std::u16string text = u"Error\t" + utf8ToUtf16(numbers[0]) + u"\nDescr\t" + error.description + u"\nPos\tLine "
        + utf8ToUtf16(numbers[1]) + u", Col " + utf8ToUtf16(numbers[2]);
    if (!error.handler.empty())
        text += u"\nHandler\t" + error.handler;
    if (!error.caller.empty()) {
        text += u"\nCalled from\t" + error.caller;
        if (error.callerLine)
            text += u", Line " + utf8ToUtf16(std::to_string(*error.callerLine));
    }
    return text;
}

std::string scriptInterruptionLine(const ScriptPlace& place, bool programEnding)
{
    std::string text = "script interrupted";
    if (place.known)
        text += " at line " + std::to_string(place.line);
    if (!place.handler.empty())
        text += (place.known ? " of handler " : " in handler ") + utf8FromUtf16(place.handler);
    if (!place.caller.empty()) {
        text += ", called from ";
        if (place.callerLine)
            text += "line " + std::to_string(*place.callerLine) + " of ";
        text += "handler " + utf8FromUtf16(place.caller);
    }
    if (place.runByClose)
        text += ", run by the close of the project";
    if (programEnding)
        text += ": the program is ending";
    return text + "\n";
}

} // namespace vn
