// The script items TeskMain, TeskDocument and TeskPage: dispatch objects defined by tables
// of methods and properties, holding the handlers (event name, parameter list, body) that
// the document stores for them; and the navigator that defers page moves asked by scripts.
#pragma once

#include "platform/com/DispatchTable.h"
#include "player/ClassInfoCache.h"
#include "player/ScriptHost.h"
#include "player/TeskDocument.h"

namespace plat {
class Archive;
}

#include <functional>
#include <string>
#include <vector>

namespace vn {

struct ScriptHandler {
    std::u16string eventName;
    std::u16string parameters;
    std::u16string body;
    // Its Sub was added to the script (a handler that failed to compile is not called).
    bool compiled = false;
};

// The Sub text of a handler of the owner `ownerName`; an empty body gives a Sub that does nothing.
std::u16string handlerSubText(std::u16string_view ownerName, const ScriptHandler& handler, bool withBody = true);

class PageNavigator {
public:
    virtual ~PageNavigator() = default;
    virtual void next() = 0;
    virtual void prev() = 0;
    virtual void first() = 0;
    virtual void last() = 0;
    virtual void gotoPage(std::u16string_view pageName) = 0;
    virtual bool setControlPosition(std::u16string_view name, int32_t left, int32_t top) = 0;
    virtual bool setControlSize(std::u16string_view name, int32_t width, int32_t height) = 0;
};

class PlayerPageNavigator : public PageNavigator {
public:
    enum Kind : int32_t { None = 0, Next = 1, Previous = 2, First = 3, Last = 4, Named = 5 };

    explicit PlayerPageNavigator(ScriptHostContext* pageManager) : m_pageManager(pageManager) { }
    void next() override { request(Next, {}); }
    void prev() override { request(Previous, {}); }
    void first() override { request(First, {}); }
    void last() override { request(Last, {}); }
    void gotoPage(std::u16string_view pageName) override { request(Named, pageName); }
    bool setControlPosition(std::u16string_view name, int32_t left, int32_t top) override;
    bool setControlSize(std::u16string_view name, int32_t width, int32_t height) override;

    // Runs the pending move (after resetting it).
    void runPending();
    Kind pendingKind() const { return m_kind; }
    const std::u16string& pendingName() const { return m_name; }

private:
    void request(Kind kind, std::u16string_view name)
    {
        m_kind = kind;
        m_name = name;
    }

    ScriptHostContext* m_pageManager;
    Kind m_kind = None;
    std::u16string m_name;
};

class TeskVirtualDispatchSink : public plat::ComObject<plat::IDispatch> {
public:
    using Handler = std::function<plat::HRESULT(plat::DispatchCall&)>;

    explicit TeskVirtualDispatchSink(CScript* script) : m_script(script) { }

    virtual std::u16string itemName() const = 0;
    virtual plat::DispId itemDispid() const = 0;
    virtual std::u16string kindName() const = 0;
    // The page whose handlers the item holds, for the error box; empty for other items.
    virtual std::u16string pageName() const { return {}; }

    void addHandler(ScriptHandler handler) { m_handlers.push_back(std::move(handler)); }
    // Appends the handlers of a document record (texts in the 8-bit code page).
    void addHandlers(const std::vector<TeskHandler>& handlers);
    // Reads a handler list (count, then triples) and appends its handlers; throws what the
    // archive throws on a short or broken list.
    void serializeHandlers(plat::Archive& archive);
    const std::vector<ScriptHandler>& handlers() const { return m_handlers; }
    const std::vector<std::u16string>& handlerNames() const { return m_handlerNames; }
    bool addHandlersToScript();
    bool removeHandlersFromScript();
    bool fireScriptEvent(std::u16string_view eventName);

    plat::HRESULT GetTypeInfoCount(uint32_t* count) override;
    plat::HRESULT GetTypeInfo(uint32_t, plat::LocaleId, plat::ITypeInfo**) override { return plat::E_NOTIMPL; }
    plat::HRESULT GetIDsOfNames(const plat::Guid&, const char16_t* const* names, uint32_t count, plat::LocaleId,
        plat::DispId* ids) override;
    plat::HRESULT Invoke(plat::DispId member, const plat::Guid&, plat::LocaleId, uint16_t flags,
        plat::DispParams* parameters, plat::Variant* result, plat::ExcepInfo* exception,
        uint32_t* argumentError) override;

protected:
    struct Member {
        std::u16string name;
        plat::DispId id;
        Handler handler;
    };
    std::vector<Member> m_methods;
    std::vector<Member> m_properties;
    std::vector<std::u16string> m_handlerNames;

private:
    bool addTexts(bool withBody);

    CScript* m_script;
    std::vector<ScriptHandler> m_handlers;
};

class TeskDocumentDispatchSink : public TeskVirtualDispatchSink {
public:
    TeskDocumentDispatchSink(CScript* script, ScriptHostContext* pageManager, PageNavigator* navigator);
    std::u16string itemName() const override { return u"TeskDocument"; }
    plat::DispId itemDispid() const override { return 997; }
    std::u16string kindName() const override { return u"Document"; }

private:
    ScriptHostContext* m_pageManager;
    PageNavigator* m_navigator;
};

class TeskPageDispatchSink : public TeskVirtualDispatchSink {
public:
    explicit TeskPageDispatchSink(CScript* script, std::u16string pageName = {});
    std::u16string itemName() const override { return u"TeskPage"; }
    plat::DispId itemDispid() const override { return 998; }
    std::u16string kindName() const override { return u"Page"; }
    std::u16string pageName() const override { return m_pageName; }

private:
    std::u16string m_pageName;
};

class TeskNullMainDispatchSink : public TeskVirtualDispatchSink {
public:
    TeskNullMainDispatchSink();
    std::u16string itemName() const override { return u"TeskMain"; }
    plat::DispId itemDispid() const override { return 996; }
    std::u16string kindName() const override { return u"Main"; }
};

// The event sink of one page object: turns the control's events into calls of the Subs
// named object_event. The event table holds (dispatch id, event name) of the control's
// default event interface.
class CDispatchSink : public plat::ComObject<plat::IDispatch> {
public:
    CDispatchSink(ScriptHostContext* pageManager, std::u16string objectName,
        std::vector<std::pair<plat::DispId, std::u16string>> events);

    plat::HRESULT GetTypeInfoCount(uint32_t* count) override;
    plat::HRESULT GetTypeInfo(uint32_t, plat::LocaleId, plat::ITypeInfo**) override { return plat::E_NOTIMPL; }
    plat::HRESULT GetIDsOfNames(const plat::Guid&, const char16_t* const*, uint32_t, plat::LocaleId,
        plat::DispId* ids) override;
    plat::HRESULT Invoke(plat::DispId member, const plat::Guid&, plat::LocaleId, uint16_t flags,
        plat::DispParams* parameters, plat::Variant* result, plat::ExcepInfo* exception,
        uint32_t* argumentError) override;

    // The event table of a class string: the events of its default event interface; empty
    // when the class has no usable type information.
    static std::vector<std::pair<plat::DispId, std::u16string>> eventTable(
        ClassInfoCache& cache, const std::string& classString);

    // Control events being run now, over all players of the process.
    static int32_t eventNesting() { return s_eventNesting; }

private:
    ScriptHostContext* m_pageManager;
    std::u16string m_objectName;
    std::vector<std::pair<plat::DispId, std::u16string>> m_events;
    static int32_t s_eventNesting;
};

} // namespace vn
