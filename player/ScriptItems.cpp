#include "player/ScriptItems.h"

#include "platform/com/Archive.h"
#include "platform/gui/controls/MessageBox.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/FatalLog.h"
#include "player/TeskDocumentReader.h"

#include <cmath>

namespace vn {

using namespace plat;

namespace {

constexpr HRESULT statusFailed = static_cast<HRESULT>(0xFFFFFFFFu);

// A string argument: a BSTR, or a by-reference variant holding one.
bool stringArgument(const DispatchCall& call, uint32_t index, std::u16string& value)
{
    if (index >= call.count())
        return false;
    const Variant& slot = call.argumentSlot(index);
    const Variant& actual = slot.type() == (VT_BYREF | VT_VARIANT) ? slot.dereferenced() : slot;
    if (actual.type() != VT_BSTR)
        return false;
    value = std::u16string(actual.text());
    return true;
}

// An integer argument: a 16-bit integer, a double truncated toward zero, or a by-reference
// variant holding a double.
bool integerArgument(const DispatchCall& call, uint32_t index, int32_t& value)
{
    if (index >= call.count())
        return false;
    const Variant& slot = call.argumentSlot(index);
    const Variant* actual = &slot;
    if (slot.type() == (VT_BYREF | VT_VARIANT)) {
        actual = &slot.dereferenced();
        if (actual->type() != VT_R8)
            return false;
    }
    if (actual->type() == VT_I2) {
        value = actual->i2();
        return true;
    }
    if (actual->type() == VT_R8) {
        double number = std::trunc(actual->r8());
        if (!(number >= -2147483648.0 && number <= 2147483647.0))
            return false;
        value = static_cast<int32_t>(number);
        return true;
    }
    return false;
}

} // namespace

std::u16string handlerSubText(std::u16string_view ownerName, const ScriptHandler& handler, bool withBody)
{
    std::u16string text = u"Sub ";
    text += ownerName;
    text += u"_" + handler.eventName + u"(" + handler.parameters + u")\r\n";
    if (withBody)
        text += handler.body;
    text += u"\r\nEnd Sub";
    return text;
}

bool PlayerPageNavigator::setControlPosition(std::u16string_view name, int32_t left, int32_t top)
{
    return m_pageManager && m_pageManager->setControlPosition(name, left, top);
}

bool PlayerPageNavigator::setControlSize(std::u16string_view name, int32_t width, int32_t height)
{
    return m_pageManager && m_pageManager->setControlSize(name, width, height);
}

void PlayerPageNavigator::runPending()
{
    Kind kind = std::exchange(m_kind, None);
    std::u16string name = std::exchange(m_name, {});
    if (!m_pageManager)
        return;
    switch (kind) {
    case Next:
        m_pageManager->nextPage();
        break;
    case Previous:
        m_pageManager->prevPage();
        break;
    case First:
        m_pageManager->firstPage();
        break;
    case Last:
        m_pageManager->lastPage();
        break;
    case Named:
        // A name no page has: the move does nothing, and the log names the name.
        if (!m_pageManager->gotoPage(name))
            fatalLog(("GotoPage : no page is named \"" + ansiFromUtf16(name) + "\", the page stays").c_str());
        break;
    case None:
        break;
    }
}

void TeskVirtualDispatchSink::addHandlers(const std::vector<TeskHandler>& handlers)
{
    for (const TeskHandler& handler : handlers)
        m_handlers.push_back(
            { utf16FromAnsi(handler.eventName), utf16FromAnsi(handler.parameters), utf16FromAnsi(handler.body) });
}

void TeskVirtualDispatchSink::serializeHandlers(Archive& archive)
{
    addHandlers(TeskDocumentReader::readHandlers(archive));
}

bool TeskVirtualDispatchSink::addTexts(bool withBody)
{
    bool allAdded = true;
    for (ScriptHandler& handler : m_handlers) {
        ScriptHandlerScope scope(itemName(), handler.eventName, pageName());
        bool added = m_script && m_script->addScriptText(handlerSubText(itemName(), handler, withBody));
        // A handler whose text failed to compile has had its error box; it is not called.
        handler.compiled = added && withBody;
        if (!added)
            allAdded = false;
    }
    return allAdded;
}

bool TeskVirtualDispatchSink::addHandlersToScript() { return addTexts(true); }

bool TeskVirtualDispatchSink::removeHandlersFromScript() { return addTexts(false); }

bool TeskVirtualDispatchSink::fireScriptEvent(std::u16string_view eventName)
{
    for (const ScriptHandler& handler : m_handlers)
        if (handler.eventName == eventName) {
            if (m_script && handler.compiled) {
                ScriptHandlerScope scope(itemName(), handler.eventName, pageName());
                m_script->addScriptText(itemName() + u"_" + handler.eventName);
            }
            return true;
        }
    return false;
}

HRESULT TeskVirtualDispatchSink::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT TeskVirtualDispatchSink::GetIDsOfNames(const Guid&, const char16_t* const* names, uint32_t count, LocaleId,
    DispId* ids)
{
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    std::u16string_view name = names[0] ? std::u16string_view(names[0]) : std::u16string_view();
    for (const auto* table : { &m_methods, &m_properties })
        for (const Member& member : *table)
            if (equalsIgnoringCase(member.name, name)) {
                ids[0] = member.id;
                return S_OK;
            }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT TeskVirtualDispatchSink::Invoke(DispId id, const Guid&, LocaleId, uint16_t flags, DispParams* parameters,
    Variant* result, ExcepInfo* exception, uint32_t* argumentError)
{
    DispParams none;
    for (const auto* table : { &m_methods, &m_properties })
        for (const Member& member : *table)
            if (member.id == id) {
                DispatchCall call(flags, parameters ? parameters : &none, result, exception, argumentError);
                return member.handler(call);
            }
    return S_OK;
}

TeskDocumentDispatchSink::TeskDocumentDispatchSink(
    CScript* script, ScriptHostContext* pageManager, PageNavigator* navigator)
    : TeskVirtualDispatchSink(script)
    , m_pageManager(pageManager)
    , m_navigator(navigator)
{
    m_handlerNames = { u"OnLoadDocument", u"OnCloseDocument" };
    auto move = [this](void (PageNavigator::*request)()) {
        return [this, request](DispatchCall& call) -> HRESULT {
            if (call.count() != 0)
                return statusFailed;
            if (m_navigator)
                (m_navigator->*request)();
            return S_OK;
        };
    };
    m_methods.push_back({ u"NextPage", 9991, move(&PageNavigator::next) });
    m_methods.push_back({ u"PrevPage", 9992, move(&PageNavigator::prev) });
    m_methods.push_back({ u"FirstPage", 9993, move(&PageNavigator::first) });
    m_methods.push_back({ u"LastPage", 9994, move(&PageNavigator::last) });
    m_methods.push_back({ u"GotoPage", 9995, [this](DispatchCall& call) -> HRESULT {
                             std::u16string name;
                             if (call.count() != 1 || !stringArgument(call, 0, name))
                                 return statusFailed;
                             if (m_navigator)
                                 m_navigator->gotoPage(name);
                             return S_OK;
                         } });
    auto place = [this](bool position) {
        return [this, position](DispatchCall& call) -> HRESULT {
            std::u16string name;
            int32_t first = 0;
            int32_t second = 0;
            if (failed(call.textArgument(0, name)) || failed(call.int32Argument(1, first))
                || failed(call.int32Argument(2, second)))
                return E_INVALIDARG;
            if (!m_navigator)
                return E_INVALIDARG;
            bool found = position ? m_navigator->setControlPosition(name, first, second)
                                  : m_navigator->setControlSize(name, first, second);
            return found ? S_OK : E_INVALIDARG;
        };
    };
    m_methods.push_back({ u"SetControlPosition", 9996, place(true) });
    m_methods.push_back({ u"SetControlSize", 9997, place(false) });
    // A text property of the document, read only.
    auto documentText = [this](std::u16string (ScriptHostContext::*read)()) {
        return [this, read](DispatchCall& call) -> HRESULT {
            if (!(call.kind() & DISPATCH_PROPERTYGET))
                return DISP_E_MEMBERNOTFOUND;
            if (call.result())
                call.setResult(Variant(m_pageManager ? (m_pageManager->*read)() : u""));
            return S_OK;
        };
    };
    m_properties.push_back({ u"Name", 9891, documentText(&ScriptHostContext::documentName) });
    // The folder of the project document, so that a page finds the files that lie beside it
    // whatever folder the project is played from.
    m_properties.push_back({ u"Path", 9892, documentText(&ScriptHostContext::documentFolder) });
}

TeskPageDispatchSink::TeskPageDispatchSink(CScript* script, std::u16string pageName)
    : TeskVirtualDispatchSink(script)
    , m_pageName(std::move(pageName))
{
    m_handlerNames = { u"OnEnteringPage", u"OnExitingPage", u"OnBeginPaint" };
}

TeskNullMainDispatchSink::TeskNullMainDispatchSink()
    : TeskVirtualDispatchSink(nullptr)
{
    m_methods.push_back({ u"InsertControl", 9996, [](DispatchCall& call) -> HRESULT {
                             std::u16string classId;
                             return call.count() == 1 && stringArgument(call, 0, classId) ? S_OK : statusFailed;
                         } });
    m_methods.push_back({ u"InsertControlEx", 9997, [](DispatchCall& call) -> HRESULT {
                             uint32_t count = call.count();
                             std::u16string classId;
                             int32_t mode = 0;
                             if (count != 2 && count != 4)
                                 return statusFailed;
                             if (!stringArgument(call, 0, classId) || !integerArgument(call, 1, mode))
                                 return statusFailed;
                             if (mode == 0 && count == 4) {
                                 messageBox(WindowHandle(),
                                     "The usage mode specified doesn't allow\nto specify also the object dimensions",
                                     "TeskVirtualObject", mb::ok);
                                 return statusFailed;
                             }
                             int32_t boxX = 100;
                             int32_t boxY = 50;
                             if (count == 4 && (!integerArgument(call, 2, boxX) || !integerArgument(call, 3, boxY)))
                                 return statusFailed;
                             return S_OK;
                         } });
}

int32_t CDispatchSink::s_eventNesting = 0;

CDispatchSink::CDispatchSink(
    ScriptHostContext* pageManager, std::u16string objectName, std::vector<std::pair<DispId, std::u16string>> events)
    : m_pageManager(pageManager)
    , m_objectName(std::move(objectName))
    , m_events(std::move(events))
{
}

std::vector<std::pair<DispId, std::u16string>> CDispatchSink::eventTable(
    ClassInfoCache& cache, const std::string& classString)
{
    std::vector<std::pair<DispId, std::u16string>> table;
    try {
        for (const ClassEvent& event : cache.lookup(classString).events)
            table.emplace_back(event.id, utf16FromAnsi(event.name));
    } catch (const CClassInfoException&) {
        table.clear();
    }
    return table;
}

HRESULT CDispatchSink::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CDispatchSink::GetIDsOfNames(const Guid&, const char16_t* const*, uint32_t count, LocaleId, DispId* ids)
{
    if (ids && count > 0)
        ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT CDispatchSink::Invoke(DispId member, const Guid&, LocaleId, uint16_t, DispParams* parameters, Variant*,
    ExcepInfo*, uint32_t*)
{
    if (!m_pageManager)
        return S_OK;
    InterfacePtr<IDispatch> script = InterfacePtr<IDispatch>::adopt(m_pageManager->getScriptDispatch());
    if (!script || m_pageManager->ignoresEvents())
        return S_OK;
    for (const auto& [id, eventName] : m_events) {
        if (id != member)
            continue;
        std::u16string name = m_objectName + u"_" + eventName;
        const char16_t* names[] = { name.c_str() };
        DispId subId = DISPID_UNKNOWN;
        if (succeeded(script->GetIDsOfNames(Guid {}, names, 1, LOCALE_SYSTEM_DEFAULT, &subId))) {
            DispParams none;
            ScriptHandlerScope scope(m_objectName, eventName);
            ++s_eventNesting;
            script->Invoke(subId, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, parameters ? parameters : &none,
                nullptr, nullptr, nullptr);
            --s_eventNesting;
        }
        break;
    }
    script.reset();
    if (s_eventNesting == 0)
        m_pageManager->runPendingMoveMessage();
    return S_OK;
}

} // namespace vn
