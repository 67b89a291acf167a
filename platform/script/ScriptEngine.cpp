#include "platform/script/ScriptEngine.h"

#include "platform/script/DispatchBridge.h"
#include "platform/script/NamedDispatch.h"
#include "platform/script/ScriptText.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ErrorBoundary.h"
#include "platform/sys/StandardError.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <utility>

namespace plat::script {

namespace {

std::mutex s_presenterMutex;
MessageBoxPresenter s_presenter;
InputBoxPresenter s_inputPresenter;

// A place as the site is given it: zero-based, the text's first line being the parse call's
// start line.
struct ReportedPlace {
    explicit ReportedPlace(const TextPosition& place)
        : context(place.context)
        , line(place.position.line > 0 ? uint32_t(place.position.line - 1 + place.startLine) : uint32_t(place.startLine))
        , column(place.position.column > 0 ? place.position.column - 1 : 0)
        , known(place.position.line > 0)
    {
    }

    HRESULT give(uint64_t* sourceContext, uint32_t* lineOut, int32_t* columnOut) const
    {
        if (sourceContext)
            *sourceContext = context;
        if (lineOut)
            *lineOut = line;
        if (columnOut)
            *columnOut = column;
        return known ? S_OK : S_FALSE;
    }

    uint64_t context;
    uint32_t line;
    int32_t column;
    bool known;
};

// What the site is given for an error: code, description, source, place and the calls it came
// out of.
class ErrorReport : public ComObject<IActiveScriptError, IActiveScriptErrorCallers> {
public:
    ErrorReport(const ScriptError& error)
        : m_scode(error.hresult())
        , m_description(error.reportText())
        , m_source(error.source())
        , m_lineText(error.lineText())
        , m_place(error.place())
    {
        for (const TextPosition& caller : error.callers())
            m_callers.emplace_back(caller);
    }

    HRESULT GetExceptionInfo(ExcepInfo* exception) override
    {
        if (!exception)
            return E_POINTER;
        exception->clear();
        exception->scode = m_scode;
        exception->description = bstrFromText(m_description);
        exception->source = bstrFromText(m_source);
        return S_OK;
    }
    HRESULT GetSourcePosition(uint64_t* sourceContext, uint32_t* line, int32_t* column) override
    {
        return m_place.give(sourceContext, line, column);
    }
    HRESULT GetSourceLineText(BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = bstrFromText(m_lineText);
        return S_OK;
    }
    HRESULT GetCallerCount(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = uint32_t(m_callers.size());
        return S_OK;
    }
    HRESULT GetCallerPosition(uint32_t index, uint64_t* sourceContext, uint32_t* line, int32_t* column) override
    {
        if (index >= m_callers.size())
            return E_INVALIDARG;
        return m_callers[index].give(sourceContext, line, column);
    }

private:
    HRESULT m_scode;
    std::u16string m_description;
    std::u16string m_source;
    std::u16string m_lineText;
    ReportedPlace m_place;
    std::vector<ReportedPlace> m_callers;
};

// The script's procedures and globals as a dispatch object.
class ScriptDispatch : public NamedDispatch {
public:
    explicit ScriptDispatch(ScriptEngine* engine)
        : m_engine(engine)
    {
    }

    HRESULT Invoke(DispId member, const Guid&, LocaleId, uint16_t flags, DispParams* parameters, Variant* result,
        ExcepInfo* exception, uint32_t*) override
    {
        const std::u16string* name = m_engine->nameOfId(member);
        auto interpreter = m_engine->interpreter();
        if (!name || !interpreter)
            return DISP_E_MEMBERNOTFOUND;
        uint32_t count = parameters ? parameters->argumentCount : 0;
        bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        if (parameters && parameters->namedArgumentCount > 0 && !put)
            return DISP_E_NONAMEDARGS;
        if (auto procedure = interpreter->findProcedure(*name)) {
            if (put)
                return DISP_E_MEMBERNOTFOUND;
            // Arguments by position; a by-reference argument lets the procedure change it.
            std::vector<Value> values(count);
            std::vector<Value> arguments;
            arguments.reserve(count);
            for (uint32_t index = 0; index < count; ++index) {
                Variant& argument = parameters->arguments[count - 1 - index];
                try {
                    values[index] = fromVariant(argument);
                } catch (const ScriptError&) {
                    return DISP_E_TYPEMISMATCH;
                }
                arguments.push_back(argument.isReference() ? Value::reference(&values[index]) : values[index]);
            }
            Value answer;
            HRESULT status = m_engine->runEntry([&](Interpreter& running) { answer = running.callProcedure(procedure, arguments); },
                exception);
            if (failed(status))
                return status;
            for (uint32_t index = 0; index < count; ++index) {
                Variant& argument = parameters->arguments[count - 1 - index];
                if (argument.isReference())
                    argument.dereferenced() = toVariant(values[index]);
            }
            if (result)
                *result = toVariant(answer);
            return S_OK;
        }
        bool constant = false;
        Value* global = interpreter->findGlobal(*name, &constant);
        if (!global)
            return DISP_E_MEMBERNOTFOUND;
        if (put) {
            if (constant || count == 0)
                return DISP_E_MEMBERNOTFOUND;
            try {
                *global = fromVariant(parameters->arguments[0]).copyForAssignment();
            } catch (const ScriptError&) {
                return DISP_E_TYPEMISMATCH;
            }
            return S_OK;
        }
        if (result)
            *result = toVariant(*global);
        return S_OK;
    }

private:
    std::optional<DispId> idOfMember(std::u16string_view name) override { return m_engine->idOfName(name); }

    InterfacePtr<ScriptEngine> m_engine;
};

} // namespace

void setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard lock(s_presenterMutex);
    s_presenter = std::move(presenter);
}

void setInputBoxPresenter(InputBoxPresenter presenter)
{
    std::lock_guard lock(s_presenterMutex);
    s_inputPresenter = std::move(presenter);
}

ServerModule& scriptServerModule()
{
    static ServerModule module;
    return module;
}

ScriptEngine::ScriptEngine()
    : m_serverCount(scriptServerModule())
{
}

// The interpreter goes first: Class_Terminate of the script's objects may still use the engine.
ScriptEngine::~ScriptEngine()
{
    m_interruptionTold = false;
    m_interpreter.reset();
}

HRESULT ScriptEngine::SetScriptSite(IActiveScriptSite* site)
{
    if (!site)
        return E_POINTER;
    if (m_state == ScriptState::Closed)
        return E_UNEXPECTED;
    m_site = InterfacePtr<IActiveScriptSite>(site);
    for (auto& item : m_items)
        item.object.reset();
    return S_OK;
}

HRESULT ScriptEngine::GetScriptSite(const Guid& iid, void** site)
{
    if (!site)
        return E_POINTER;
    *site = nullptr;
    if (!m_site)
        return S_FALSE;
    return m_site->QueryInterface(iid, site);
}

HRESULT ScriptEngine::InitNew()
{
    if (m_state == ScriptState::Closed)
        return E_UNEXPECTED;
    if (!m_interpreter) {
        m_interpreter = std::make_shared<Interpreter>(static_cast<InterpreterHost*>(this));
        m_interpreter->setLimits(m_limits);
        m_interpreter->setInterruptFlag(m_interruptFlag);
    }
    changeState(ScriptState::Initialized);
    return S_OK;
}

void ScriptEngine::changeState(ScriptState state)
{
    m_state = state;
    if (m_site)
        m_site->OnStateChange(state);
}

HRESULT ScriptEngine::SetScriptState(ScriptState state)
{
    if (m_state == ScriptState::Closed || !m_interpreter)
        return E_UNEXPECTED;
    if (state == ScriptState::Closed)
        return Close();
    changeState(state);
    if (!isRunning())
        return S_OK;
    // Code parsed before the engine ran runs now, in the order it was given.
    HRESULT status = S_OK;
    while (!m_pending.empty() && isRunning()) {
        auto module = m_pending.front();
        m_pending.erase(m_pending.begin());
        HRESULT ran = runEntry([&](Interpreter& interpreter) { interpreter.run(*module); }, nullptr);
        if (failed(ran))
            status = ran;
    }
    return status;
}

HRESULT ScriptEngine::GetScriptState(ScriptState* state)
{
    if (!state)
        return E_POINTER;
    *state = m_state;
    return S_OK;
}

HRESULT ScriptEngine::Close()
{
    // A script still running keeps its interpreter alive through its own reference. The
    // interpreter goes while the items are still there for the objects' Class_Terminate, whose
    // interruption is told once more, for the close.
    m_pending.clear();
    if (m_entryDepth == 0)
        m_interruptionTold = false;
    m_interpreter.reset();
    m_items.clear();
    m_nameIds.clear();
    m_idNames.clear();
    if (m_site)
        m_site->OnStateChange(ScriptState::Closed);
    m_state = ScriptState::Closed;
    m_site.reset();
    return S_OK;
}

HRESULT ScriptEngine::AddNamedItem(const char16_t* name, uint32_t flags)
{
    if (!name)
        return E_POINTER;
    if (m_state == ScriptState::Closed)
        return E_UNEXPECTED;
    for (auto& item : m_items) {
        if (equalsFolded(item.name, name)) {
            item.flags = flags;
            item.object.reset();
            return S_OK;
        }
    }
    m_items.push_back({ name, flags, false, nullptr });
    return S_OK;
}

HRESULT ScriptEngine::GetScriptDispatch(const char16_t* itemName, IDispatch** dispatch)
{
    if (!dispatch)
        return E_POINTER;
    *dispatch = nullptr;
    if (!m_interpreter)
        return E_UNEXPECTED;
    if (itemName) {
        bool known = false;
        for (const auto& item : m_items)
            known = known || equalsFolded(item.name, itemName);
        if (!known)
            return E_INVALIDARG;
    }
    *dispatch = new ScriptDispatch(this);
    return S_OK;
}

HRESULT ScriptEngine::ParseScriptText(const char16_t* code, const char16_t* itemName, IUnknown*, const char16_t*,
    uint64_t sourceContext, uint32_t startLine, uint32_t, Variant* result, ExcepInfo* exception)
{
    if (!m_interpreter || m_state == ScriptState::Closed)
        return E_UNEXPECTED;
    if (result)
        *result = Variant();
    if (itemName) {
        for (auto& item : m_items) {
            if (equalsFolded(item.name, itemName))
                item.context = true;
        }
    }
    std::shared_ptr<Module> module
        = Interpreter::compile(code ? std::u16string_view(code) : std::u16string_view(), int32_t(startLine), sourceContext);
    if (!module->errors.empty()) {
        const CompileError& first = module->errors.front();
        ScriptError error = first.description.empty()
            ? ScriptError(first.number)
            : ScriptError(first.number, first.description, std::u16string(compileErrorSource));
        error.setPosition(first.position, int32_t(startLine), module->source->lineText(first.position.line), sourceContext);
        reportError(error);
        if (exception)
            fillException(error, *exception);
        return DISP_E_EXCEPTION;
    }
    if (!isRunning()) {
        m_pending.push_back(std::move(module));
        return S_OK;
    }
    return runEntry([&](Interpreter& interpreter) { interpreter.run(*module); }, exception);
}

HRESULT ScriptEngine::SetRunLimits(uint64_t maximumStatements, uint32_t maximumMilliseconds)
{
    m_limits.maximumStatements = maximumStatements;
    m_limits.maximumMilliseconds = maximumMilliseconds;
    if (m_interpreter)
        m_interpreter->setLimits(m_limits);
    return S_OK;
}

HRESULT ScriptEngine::InterruptScript()
{
    m_interruptFlag->store(true, std::memory_order_relaxed);
    return S_OK;
}

HRESULT ScriptEngine::runEntry(const std::function<void(Interpreter&)>& work, ExcepInfo* exception)
{
    std::shared_ptr<Interpreter> interpreter = m_interpreter;
    if (!interpreter)
        return E_UNEXPECTED;
    try {
        enterFromHost([&] { work(*interpreter); });
    } catch (const ScriptError& error) {
        if (exception)
            fillException(error, *exception);
        return DISP_E_EXCEPTION;
    }
    return S_OK;
}

void ScriptEngine::enterFromHost(const std::function<void()>& call)
{
    // The host may close the engine meanwhile: what the call uses stays until it returns.
    std::shared_ptr<Interpreter> interpreter = m_interpreter;
    InterfacePtr<IActiveScriptSite> site = m_site;
    InterfacePtr<IUnknown> self(unknown());
    if (m_entryDepth++ == 0) {
        m_interruptionTold = false;
        if (site)
            site->OnEnterScript();
    }
    struct Leave {
        ScriptEngine& engine;
        IActiveScriptSite* site;
        ~Leave()
        {
            if (--engine.m_entryDepth == 0 && site)
                site->OnLeaveScript();
        }
    } leave { *this, site.get() };
    // The site hears of an error before the entry ends; the caller receives it as a ScriptError.
    try {
        call();
    } catch (const ScriptError& error) {
        if (error.isInterruption())
            reportInterruption(error);
        else
            reportError(error);
        throw;
    } catch (const std::bad_alloc&) {
        ScriptError error(OutOfMemory);
        reportError(error);
        throw error;
    } catch (...) {
        // A host object's own failure stops here, at the engine's boundary, as a run-time error
        // with the failure's text.
        ScriptError error(InternalError, utf16FromAnsi(currentFailureText()), std::u16string(runtimeErrorSource));
        reportError(error);
        throw error;
    }
}

void ScriptEngine::reportError(const ScriptError& error)
{
    if (!m_site)
        return;
    InterfacePtr<IActiveScriptSite> site = m_site;
    auto report = makeObject<ErrorReport>(error);
    site->OnScriptError(report.get());
}

void ScriptEngine::reportInterruption(const ScriptError& error)
{
    if (std::exchange(m_interruptionTold, true))
        return;
    // Not the engine's own interrupt: the program's end stopped the run.
    const bool programEnding = !m_interruptFlag->load(std::memory_order_relaxed);
    // A site that knows what the stopped code was tells of it in its own words.
    InterfacePtr<IActiveScriptSiteInterruption> told;
    if (m_site && succeeded(m_site->QueryInterface(IActiveScriptSiteInterruption::iid, told.receiveVoid())) && told
        && succeeded(told->OnScriptInterrupted(makeObject<ErrorReport>(error).get(), programEnding)))
        return;
    const uint32_t at = error.hasPosition() ? uint32_t(error.position().line + error.startLine()) : 0;
    std::string line = "script interrupted";
    if (at)
        line += " at line " + std::to_string(at);
    if (programEnding)
        line += ": the program is ending";
    line += '\n';
    writeStandardError(line);
}

std::optional<DispId> ScriptEngine::idOfName(std::u16string_view name)
{
    if (!m_interpreter)
        return std::nullopt;
    std::u16string key = foldCase(name);
    if (!m_interpreter->findProcedure(key) && !m_interpreter->findGlobal(key))
        return std::nullopt;
    auto found = m_nameIds.find(key);
    if (found != m_nameIds.end())
        return found->second;
    // Ids stay the same for a name for the engine's life, also when the procedure is replaced.
    m_idNames.push_back(key);
    DispId id = DispId(m_idNames.size());
    m_nameIds.emplace(std::move(key), id);
    return id;
}

const std::u16string* ScriptEngine::nameOfId(DispId id) const
{
    if (id < 1 || size_t(id) > m_idNames.size())
        return nullptr;
    return &m_idNames[size_t(id) - 1];
}

std::shared_ptr<ScriptObject> ScriptEngine::itemObject(size_t index)
{
    if (index >= m_items.size())
        return nullptr;
    if (m_items[index].object)
        return m_items[index].object;
    if (!m_site)
        return nullptr;
    InterfacePtr<IActiveScriptSite> site = m_site;
    std::u16string name = m_items[index].name;
    IUnknown* unknownItem = nullptr;
    HRESULT status = site->GetItemInfo(name.c_str(), SCRIPTINFO_IUNKNOWN, &unknownItem, nullptr);
    auto held = InterfacePtr<IUnknown>::adopt(unknownItem);
    if (failed(status) || !held)
        return nullptr;
    auto dispatch = InterfacePtr<IDispatch>::query(held.get());
    if (!dispatch)
        return nullptr;
    auto object = std::make_shared<HostObject>(std::move(dispatch));
    // The site may have changed the item list meanwhile: store only into the same item.
    if (index < m_items.size() && m_items[index].name == name)
        m_items[index].object = object;
    return object;
}

std::optional<ExternalName> ScriptEngine::findName(std::u16string_view name)
{
    // Items may be added or the list changed by a host call made from here: work on indexes.
    for (size_t index = 0; index < m_items.size(); ++index) {
        if (!m_items[index].context && !(m_items[index].flags & SCRIPTITEM_GLOBALMEMBERS))
            continue;
        auto object = itemObject(index);
        if (!object)
            continue;
        if (auto id = object->memberId(name))
            return ExternalName { object, *id };
    }
    for (size_t index = 0; index < m_items.size(); ++index) {
        if (!(m_items[index].flags & SCRIPTITEM_ISVISIBLE) || !equalsFolded(m_items[index].name, name))
            continue;
        if (auto object = itemObject(index))
            return ExternalName { object, std::nullopt };
    }
    return std::nullopt;
}

template <typename Show>
auto ScriptEngine::withOwnerWindow(Show show)
{
    WindowHandle owner;
    auto window = m_site ? InterfacePtr<IActiveScriptSiteWindow>::query(m_site.get()) : InterfacePtr<IActiveScriptSiteWindow>();
    if (window) {
        window->GetWindow(&owner);
        window->EnableModeless(false);
    }
    auto answer = show(owner);
    if (window)
        window->EnableModeless(true);
    return answer;
}

int32_t ScriptEngine::showMessage(std::u16string_view text, int32_t buttons, std::u16string_view title)
{
    MessageBoxPresenter presenter;
    {
        std::lock_guard lock(s_presenterMutex);
        presenter = s_presenter;
    }
    if (!presenter)
        return 1;
    return withOwnerWindow([&](WindowHandle owner) { return presenter(owner, text, buttons, title); });
}

std::optional<std::u16string> ScriptEngine::askInput(std::u16string_view prompt, std::u16string_view title,
    std::u16string_view defaultText)
{
    InputBoxPresenter presenter;
    {
        std::lock_guard lock(s_presenterMutex);
        presenter = s_inputPresenter;
    }
    if (!presenter)
        return std::nullopt;
    return withOwnerWindow([&](WindowHandle owner) { return presenter(owner, prompt, title, defaultText); });
}

IActiveScript* createScriptEngine(std::u16string_view language)
{
    if (!equalsFolded(language, u"VBScript"))
        return nullptr;
    return static_cast<IActiveScript*>(new ScriptEngine());
}

} // namespace plat::script
