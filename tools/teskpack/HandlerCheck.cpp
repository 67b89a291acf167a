#include "tools/teskpack/HandlerCheck.h"

#include "control/PlugCompoIds.h"
#include "core/Vandrel.h"
#include "platform/com/TypeLibrary.h"
#include "platform/script/ScriptEngineInterfaces.h"
#include "platform/script/ScriptError.h"
#include "platform/sys/CodePage.h"
#include "player/ScriptItems.h"
#include "tools/words/QuotedWords.h"
#include "tools/words/ScriptLineText.h"

#include <algorithm>
#include <dlfcn.h>
#include <map>

namespace vn::teskpack {

using namespace plat;

namespace {

ItemEvents eventsOf(TeskVirtualDispatchSink& item)
{
    ItemEvents result{utf8FromUtf16(item.itemName()), {}, {}};
    for (const std::u16string& name : item.handlerNames())
        result.events.push_back(utf8FromUtf16(name));
    return result;
}

} // namespace

const ItemEvents& pageEvents()
{
    static const ItemEvents s_events = [] {
        ItemEvents events = eventsOf(*makeObject<TeskPageDispatchSink>(nullptr));
        events.neverFired = {"OnBeginPaint"}; // the player paints its pages itself
        return events;
    }();
    return s_events;
}

const ItemEvents& documentEvents()
{
    static const ItemEvents s_events = [] {
        ItemEvents events = eventsOf(*makeObject<TeskDocumentDispatchSink>(nullptr, nullptr, nullptr));
        events.neverFired = {"OnCloseDocument"}; // the player closes a document without its scripts
        return events;
    }();
    return s_events;
}

std::vector<std::string> eventsFiredBy(const std::string& processorType)
{
    Ref<TypeSequence> types = getVandrel()->plugObjTypes();
    Ref<TypeRef> entry = types ? types->find(Str(processorType.c_str())) : Ref<TypeRef>();
    if (!entry)
        return {};
    const std::string description = entry->description().c_str();
    std::vector<std::string> events;
    for (size_t open = description.find('"'); open != std::string::npos;) {
        const size_t close = description.find('"', open + 1);
        if (close == std::string::npos)
            break;
        const std::string before = description.substr(0, open);
        const std::string after = description.substr(close + 1);
        const bool namedEvent = (before.size() >= 6 && before.compare(before.size() - 6, 6, "event ") == 0)
            || after.rfind(" event", 0) == 0 || after.rfind(" handler", 0) == 0;
        if (namedEvent)
            events.push_back(description.substr(open + 1, close - open - 1));
        open = description.find('"', close + 1);
    }
    return events;
}

namespace {

// The PlugCompo control's events by name, from the type library of the engine's library, which
// this program has loaded (asked of that library itself: the player's library serves a type
// library too, through an entry of the same name).
std::map<std::string, std::vector<std::string>> plugCompoEvents()
{
    std::map<std::string, std::vector<std::string>> events;
    void* engine = ::dlopen("libVNCore.so", RTLD_NOW | RTLD_NOLOAD);
    using TypeLibraryEntry = HRESULT (*)(const Guid&, ITypeLib**);
    auto entry = engine ? reinterpret_cast<TypeLibraryEntry>(::dlsym(engine, "DllGetTypeLibrary")) : nullptr;
    InterfacePtr<ITypeLib> library;
    if (entry && succeeded(entry(plugcompo::libraryId, library.receive()))) {
        if (InterfacePtr<ITypeInfo> info = typeInfoOf(library.get(), plugcompo::eventsId)) {
            const TypeAttributes* attributes = nullptr;
            if (succeeded(info->GetTypeAttr(&attributes)) && attributes)
                for (uint32_t i = 0; i < attributes->functionCount; ++i) {
                    const FunctionDescription* function = nullptr;
                    if (failed(info->GetFuncDesc(i, &function)) || !function)
                        continue;
                    std::vector<std::string>& parameters = events[utf8FromUtf16(function->name)];
                    for (const ParameterDescription& parameter : function->parameters)
                        parameters.push_back(utf8FromUtf16(parameter.name));
                }
        }
    }
    if (engine)
        ::dlclose(engine);
    if (events.empty())
        throw std::runtime_error("the PlugCompo control's events cannot be read from the engine's library");
    return events;
}

} // namespace

std::optional<std::vector<std::string>> plugCompoEventParameters(const std::string& event)
{
    static const std::map<std::string, std::vector<std::string>> s_events = plugCompoEvents();
    // The control calls its Subs by name, whatever the case.
    for (const auto& [name, parameters] : s_events)
        if (name.size() == event.size()
            && std::equal(name.begin(), name.end(), event.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
            return parameters;
    return std::nullopt;
}

size_t parameterCount(const std::string& parameters)
{
    if (tools::trimBlanks(parameters).empty())
        return 0;
    return size_t(std::count(parameters.begin(), parameters.end(), ',')) + 1;
}

std::string eitherOf(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

// Keeps the position and the text of the last error the engine reports.
class HandlerCompiler::Site : public ComObject<IActiveScriptSite> {
public:
    uint32_t line = 0;
    std::string message;

    HRESULT GetLCID(LocaleId*) override { return E_NOTIMPL; }
    HRESULT GetItemInfo(const char16_t*, uint32_t, IUnknown** item, ITypeInfo** typeInfo) override
    {
        if (item)
            *item = nullptr;
        if (typeInfo)
            *typeInfo = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT OnScriptTerminate(const Variant*, const ExcepInfo*) override { return S_OK; }
    HRESULT OnStateChange(ScriptState) override { return S_OK; }
    HRESULT OnScriptError(IActiveScriptError* error) override
    {
        if (!error)
            return E_POINTER;
        uint64_t context = 0;
        int32_t column = 0;
        error->GetSourcePosition(&context, &line, &column);
        ExcepInfo exception;
        error->GetExceptionInfo(&exception);
        message = utf8FromUtf16(bstrView(exception.description));
        return S_OK;
    }
    HRESULT OnEnterScript() override { return S_OK; }
    HRESULT OnLeaveScript() override { return S_OK; }
};

struct HandlerCompiler::Engine {
    InterfacePtr<Site> site = makeObject<Site>();
    InterfacePtr<IActiveScript> engine;
    InterfacePtr<IActiveScriptParse> parser;
};

// The engine stays initialised and never starts: parsed texts are compiled, never run.
HandlerCompiler::HandlerCompiler() : m_engine(std::make_unique<Engine>())
{
    m_engine->engine = InterfacePtr<IActiveScript>::adopt(script::createScriptEngine(u"VBScript"));
    if (m_engine->engine)
        m_engine->parser = InterfacePtr<IActiveScriptParse>::query(m_engine->engine.get());
    if (!m_engine->parser || failed(m_engine->engine->SetScriptSite(m_engine->site.get()))
        || failed(m_engine->parser->InitNew()))
        throw std::runtime_error("the script engine cannot be started to compile the handlers");
}

HandlerCompiler::~HandlerCompiler()
{
    if (m_engine->engine)
        m_engine->engine->Close();
}

namespace {

// A line's code in lower case, without its comment and its leading and trailing blanks.
std::string lowerCode(const std::string& line)
{
    std::string code = tools::trimBlanks(tools::scriptCode(line));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return code;
}

bool startsWithWords(const std::string& code, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        const size_t size = std::char_traits<char>::length(word);
        if (code.compare(0, size, word) == 0 && (code.size() == size || !std::isalnum(static_cast<unsigned char>(code[size]))))
            return true;
    }
    return false;
}

// The engine's message for a fault that the handler's form explains: a line of the body that
// ends the handler's Sub (an "End Sub" with no Sub opened after it leaves the Sub's own end,
// at "end handler", nothing to close), and Option Explicit, which only a script's start holds.
// The body's first line is line `firstLine` of the source.
void explain(HandlerCompiler::Fault& fault, const std::string& owner, const std::string& body, int firstLine)
{
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        const size_t end = body.find("\r\n", start);
        lines.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    const std::string expectedStatement = utf8FromUtf16(script::errorDescription(script::ExpectedStatement));
    if (fault.line == lines.size() + 1 && fault.message == expectedStatement) {
        bool open = true; // the handler's Sub
        std::optional<size_t> ownEnd; // the line that closed the handler's Sub
        std::optional<size_t> lastEnd;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string code = lowerCode(lines[i]);
            if (startsWithWords(code, {"end sub", "end function"})) {
                if (!ownEnd)
                    ownEnd = i;
                open = false;
                lastEnd = i;
            } else if (startsWithWords(code, {"sub", "function", "public sub", "public function", "private sub",
                                              "private function"})) {
                open = true;
            }
        }
        if (!open && ownEnd) {
            auto closer = [&](size_t i) { return startsWithWords(lowerCode(lines[i]), {"end sub"}) ? "End Sub" : "End Function"; };
            const std::string helpers = "Sub " + owner + "_Helpers()";
            fault.line = uint32_t(*ownEnd + 1);
            if (*lastEnd == *ownEnd)
                fault.message += std::string(": this ") + closer(*ownEnd)
                    + " closes the handler's own Sub, whose end at \"end handler\" then has nothing to close: remove it, "
                      "or, to define procedures after it, open a Sub before \"end handler\" (" + helpers
                    + "), which it closes";
            else
                fault.message += std::string(": this ") + closer(*ownEnd)
                    + " closes the handler's own Sub, and the last procedure after it ends at line "
                    + std::to_string(firstLine + int(*lastEnd)) + " (" + closer(*lastEnd)
                    + "), so \"end handler\" has nothing to close: open a Sub before \"end handler\" (" + helpers
                    + "), which it closes";
        }
        return;
    }
    if (fault.line >= 1 && fault.line <= lines.size() && startsWithWords(lowerCode(lines[fault.line - 1]), {"option"}))
        fault.message += ": a handler is the body of a Sub, which cannot hold Option Explicit (only the start of a "
                         "script can)";
}

} // namespace

std::optional<HandlerCompiler::Fault> HandlerCompiler::compile(const std::string& owner, const TeskHandler& handler,
                                                                int handlerLine)
{
    const ScriptHandler wrapped{utf16FromUtf8(handler.eventName), utf16FromUtf8(handler.parameters),
                                utf16FromUtf8(handler.body)};
    const std::u16string text = handlerSubText(utf16FromUtf8(owner), wrapped);
    Site& site = *m_engine->site;
    site.line = 0;
    site.message.clear();
    ExcepInfo exception;
    const HRESULT result = m_engine->parser->ParseScriptText(text.c_str(), u"TeskForm", nullptr, nullptr, 0, 0, 0,
                                                             nullptr, &exception);
    if (result == S_OK)
        return std::nullopt;
    Fault fault{site.line, site.message};
    if (fault.message.empty())
        fault.message = utf8FromUtf16(bstrView(exception.description));
    if (fault.message.empty())
        fault.message = "the script engine refused it";
    explain(fault, owner, handler.body, handlerLine + 1);
    return fault;
}

} // namespace vn::teskpack
