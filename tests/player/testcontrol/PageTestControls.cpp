// The controls that the page tests host (see PageTestControlIds.h).
#include "PageTestControlIds.h"

#include "platform/com/Activation.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ControlBase.h"
#include "platform/com/Registration.h"
#include "platform/com/TypeLibrary.h"
#include "platform/sys/CodePage.h"
#include "player/PageActivation.h"

#include <map>

using namespace plat;

namespace {

ServerModule s_module;
std::vector<std::string> s_journal;
int s_liveControls = 0;
HRESULT s_activationResult = S_OK;

class EventControl;
std::map<int, EventControl*> s_eventControls; // by child id

// The event connection point: advises and unadvises go to the journal.
class JournalPoint : public ConnectionPoint {
public:
    JournalPoint(IConnectionPointContainer* owner, const Guid& eventInterface, const int* tag)
        : ConnectionPoint(owner, eventInterface)
        , m_tag(tag)
    {
    }
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override
    {
        s_journal.push_back(std::to_string(*m_tag) + " advise");
        return ConnectionPoint::Advise(sink, cookie);
    }
    HRESULT Unadvise(uint32_t cookie) override
    {
        s_journal.push_back(std::to_string(*m_tag) + " unadvise");
        return ConnectionPoint::Unadvise(cookie);
    }

private:
    const int* m_tag;
};

// What the test controls share: the journal, the child id as tag, a persistent Value.
class JournalControl : public ControlBase {
public:
    JournalControl(const Guid& classId, const Guid& eventInterface)
        : ControlBase(classId, eventInterface, 0x20191)
        , m_count(s_module)
    {
        ++s_liveControls;
        m_dispatchTable.property(
            u"Value", pagetest::valueId,
            [this](DispatchCall& call) {
                call.setResult(Variant(m_value));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_I4, value);
                if (succeeded(status)) {
                    m_value = value.i4();
                    setModified(true);
                }
                return status;
            });
    }
    ~JournalControl() override
    {
        note("deleted");
        --s_liveControls;
    }

    HRESULT SetClientSite(IControlSite* site) override
    {
        if (site)
            site->GetWindowContext(nullptr, nullptr, &m_tag);
        return ControlBase::SetClientSite(site);
    }
    HRESULT Close(uint32_t saveOption) override
    {
        note("close");
        return ControlBase::Close(saveOption);
    }
    HRESULT SetObjectRects(const Rect& position, const Rect& clip) override
    {
        note("place " + std::to_string(position.left) + "," + std::to_string(position.top) + ","
            + std::to_string(position.right) + "," + std::to_string(position.bottom));
        return ControlBase::SetObjectRects(position, clip);
    }
    HRESULT DAdvise(const FormatEtc* format, uint32_t flags, IAdviseSink* sink, uint32_t* connection) override
    {
        bool asked = format && format->format == 0 && !format->targetDevice && format->aspect == DVASPECT_CONTENT
            && format->index == -1 && format->medium == TYMED_NULL && flags == ADVF_NODATA;
        note(asked ? "data-advise" : "data-advise (other format)");
        return ControlBase::DAdvise(format, flags, sink, connection);
    }
    HRESULT DUnadvise(uint32_t connection) override
    {
        note("data-unadvise");
        return ControlBase::DUnadvise(connection);
    }
    HRESULT SetAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink) override
    {
        note(sink ? "view-advise" : "view-unadvise");
        return ControlBase::SetAdvise(aspects, flags, sink);
    }

    void note(const std::string& what) { s_journal.push_back(std::to_string(m_tag) + " " + what); }
    int tag() const { return m_tag; }

protected:
    int m_tag = 0;
    int32_t m_value = 0;

private:
    ServerObjectCount m_count;
};

// The page activation interface of the event control: a part of the control.
class ActivationPart : public IDispatch {
public:
    explicit ActivationPart(JournalControl* owner)
        : m_owner(owner)
    {
    }
    HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        if (iid == vn::pageActivationInterfaceId) {
            AddRef();
            *object = this;
            return S_OK;
        }
        return m_owner->QueryInterface(iid, object);
    }
    uint32_t AddRef() override { return m_owner->AddRef(); }
    uint32_t Release() override { return m_owner->Release(); }
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, LocaleId, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const Guid&, const char16_t* const*, uint32_t, LocaleId, DispId*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DispId member, const Guid&, LocaleId, uint16_t flags, DispParams* parameters, Variant* result,
        ExcepInfo*, uint32_t*) override
    {
        if (member != vn::pageActivationDispId)
            return DISP_E_MEMBERNOTFOUND;
        bool plain = (flags & DISPATCH_METHOD) && parameters && parameters->argumentCount == 0 && !result;
        m_owner->note(plain ? "activated" : "activated (with arguments or result)");
        return s_activationResult;
    }

private:
    JournalControl* m_owner;
};

class EventControl : public JournalControl {
public:
    EventControl()
        : JournalControl(pagetest::eventControlId, pagetest::eventsId)
        , m_events(this, pagetest::eventsId, &m_tag)
        , m_activation(this)
    {
        setTypeLibrary(pagetest::libraryId, 1, 0, pagetest::dispatchId);
        m_dispatchTable.property(
            u"Text", pagetest::textId,
            [this](DispatchCall& call) {
                call.setResult(Variant(utf8ToUtf16(m_text)));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_BSTR, value);
                if (succeeded(status)) {
                    m_text = utf16ToUtf8(value.text());
                    setModified(true);
                }
                return status;
            });
        m_dispatchTable.method(u"FireClick", pagetest::fireClickId, [this](DispatchCall&) {
            InterfacePtr<IUnknown> keep(unknown());
            m_events.fire(pagetest::clickEvent, {});
            m_events.fire(pagetest::changeEvent, { Variant(m_value) });
            return S_OK;
        });
    }
    ~EventControl() override { s_eventControls.erase(m_tag); }

    HRESULT SetClientSite(IControlSite* site) override
    {
        HRESULT status = JournalControl::SetClientSite(site);
        if (site)
            s_eventControls[m_tag] = this;
        return status;
    }
    HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override
    {
        return findConnectionPoint({ &m_events }, iid, point);
    }
    HRESULT InitNew() override
    {
        note("create");
        return JournalControl::InitNew();
    }
    HRESULT Load(IStream* stream) override
    {
        HRESULT status = JournalControl::Load(stream);
        note("load " + std::to_string(m_value) + " " + m_text);
        return status;
    }
    HRESULT Save(IStream* stream, bool clearDirty) override
    {
        note("save " + std::to_string(m_value) + " " + m_text);
        return JournalControl::Save(stream, clearDirty);
    }

    // No reference is held while firing: the caller or the sink must keep the control alive.
    void fireBare(DispId id) { m_events.fire(id, {}); }

protected:
    void doPropertyExchange(PropertyExchange& exchange) override
    {
        ControlBase::doPropertyExchange(exchange);
        exchange.exchangeInteger(m_value, 0);
        exchange.exchangeText(m_text, "");
    }
    void* findInterface(const Guid& iid) override
    {
        return iid == vn::pageActivationInterfaceId ? static_cast<IDispatch*>(&m_activation) : nullptr;
    }

private:
    JournalPoint m_events;
    ActivationPart m_activation;
    std::string m_text;
};

// IPersistStorage of the storage control: the Value in the stream "Contents".
class StoragePart : public IPersistStorage {
public:
    explicit StoragePart(JournalControl* owner, int32_t* value)
        : m_owner(owner)
        , m_value(value)
    {
    }
    HRESULT QueryInterface(const Guid& iid, void** object) override { return m_owner->QueryInterface(iid, object); }
    uint32_t AddRef() override { return m_owner->AddRef(); }
    uint32_t Release() override { return m_owner->Release(); }
    HRESULT GetClassID(Guid* classId) override
    {
        *classId = pagetest::storageControlId;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(IStorage*) override
    {
        m_owner->note("create");
        return S_OK;
    }
    HRESULT Load(IStorage* storage) override
    {
        InterfacePtr<IStream> stream;
        HRESULT status = storage->OpenStream(u"Contents", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.receive());
        int32_t value = 0;
        uint32_t read = 0;
        if (succeeded(status))
            status = stream->Read(&value, sizeof value, &read);
        if (succeeded(status) && read == sizeof value)
            *m_value = value;
        m_owner->note("load " + std::to_string(*m_value));
        return status;
    }
    HRESULT Save(IStorage* storage, bool) override
    {
        m_owner->note("save " + std::to_string(*m_value));
        InterfacePtr<IStream> stream;
        HRESULT status = storage->CreateStream(
            u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.receive());
        if (succeeded(status))
            status = stream->Write(m_value, sizeof *m_value, nullptr);
        return status;
    }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

private:
    JournalControl* m_owner;
    int32_t* m_value;
};

constexpr Guid storageEventsId = makeGuid(0x5E1B0007, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);

// A control that keeps its state only in a storage.
class StorageControl : public JournalControl {
public:
    StorageControl()
        : JournalControl(pagetest::storageControlId, storageEventsId)
        , m_storage(this, &m_value)
    {
    }
    HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        if (iid == IPersistStreamInit::iid || iid == IPersistStream::iid) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return JournalControl::QueryInterface(iid, object);
    }

protected:
    void* findInterface(const Guid& iid) override
    {
        return iid == IPersistStorage::iid ? static_cast<IPersistStorage*>(&m_storage) : nullptr;
    }

private:
    StoragePart m_storage;
};

// A control that persists through IPersistStream alone.
class StreamControl : public JournalControl {
public:
    StreamControl()
        : JournalControl(pagetest::streamControlId, storageEventsId)
    {
    }
    HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        if (iid == IPersistStreamInit::iid) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return JournalControl::QueryInterface(iid, object);
    }
    HRESULT Load(IStream* stream) override
    {
        HRESULT status = JournalControl::Load(stream);
        note("load " + std::to_string(m_value));
        return status;
    }
    HRESULT Save(IStream* stream, bool clearDirty) override
    {
        note("save " + std::to_string(m_value));
        return JournalControl::Save(stream, clearDirty);
    }

protected:
    void doPropertyExchange(PropertyExchange& exchange) override
    {
        ControlBase::doPropertyExchange(exchange);
        exchange.exchangeInteger(m_value, 0);
    }
};

FunctionDescription function(DispId id, std::u16string name, InvokeKind kind, std::vector<ParameterDescription> parameters = {},
    TypeDescription result = TypeDescription::of(VT_VOID))
{
    FunctionDescription description;
    description.id = id;
    description.name = std::move(name);
    description.invokeKind = kind;
    description.parameters = std::move(parameters);
    description.result = result;
    return description;
}

InterfacePtr<ITypeLib> typeLibrary()
{
    static InterfacePtr<ITypeLib> s_library = [] {
        TypeDefinition dispatch;
        dispatch.guid = pagetest::dispatchId;
        dispatch.name = u"_DEventControl";
        dispatch.functions = {
            function(pagetest::valueId, u"Value", InvokeKind::PropertyGet, {}, TypeDescription::of(VT_I4)),
            function(pagetest::valueId, u"Value", InvokeKind::PropertyPut,
                { ParameterDescription { u"Value", TypeDescription::of(VT_I4), PARAMFLAG_FIN } }),
            function(pagetest::textId, u"Text", InvokeKind::PropertyGet, {}, TypeDescription::of(VT_BSTR)),
            function(pagetest::fireClickId, u"FireClick", InvokeKind::Function),
        };
        TypeDefinition events;
        events.guid = pagetest::eventsId;
        events.name = u"_DEventControlEvents";
        events.functions = {
            function(pagetest::clickEvent, u"Click", InvokeKind::Function),
            function(pagetest::changeEvent, u"Change", InvokeKind::Function,
                { ParameterDescription { u"Value", TypeDescription::of(VT_I4), PARAMFLAG_FIN } }),
        };
        TypeDefinition coclass;
        coclass.guid = pagetest::eventControlId;
        coclass.kind = TypeKind::Coclass;
        coclass.name = u"EventControl";
        coclass.implemented = { ImplementedType { 0, IMPLTYPEFLAG_FDEFAULT },
            ImplementedType { 1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE } };
        TypeLibraryDefinition library;
        library.guid = pagetest::libraryId;
        library.name = u"PageTestLib";
        library.types = { dispatch, events, coclass };
        return createTypeLibrary(library);
    }();
    return s_library;
}

std::string ownPath()
{
    static const int s_anchor = 0;
    return modulePathOf(&s_anchor);
}

} // namespace

extern "C" {

HRESULT DllGetClassObject(const Guid& classId, const Guid& iid, void** object)
{
    if (classId == pagetest::eventControlId)
        return serveClassObject(classId, classId, s_module, creatorOf<EventControl>(), iid, object);
    if (classId == pagetest::storageControlId)
        return serveClassObject(classId, classId, s_module, creatorOf<StorageControl>(), iid, object);
    if (classId == pagetest::streamControlId)
        return serveClassObject(classId, classId, s_module, creatorOf<StreamControl>(), iid, object);
    if (classId == pagetest::refusedControlId)
        return serveClassObject(
            classId, classId, s_module, [](const Guid&, void**) { return E_OUTOFMEMORY; }, iid, object);
    if (object)
        *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return s_module.canUnloadNow(); }

HRESULT DllGetTypeLibrary(const Guid& libraryId, ITypeLib** library)
{
    return answerTypeLibrary(libraryId, pagetest::libraryId, typeLibrary().get(), library);
}

HRESULT DllRegisterServer()
{
    struct Entry {
        Guid classId;
        const char* progId;
        bool withTypeLibrary;
    };
    std::vector<ClassRegistration> classes;
    for (const Entry& entry : { Entry { pagetest::eventControlId, pagetest::eventControlProgId, true },
             Entry { pagetest::storageControlId, pagetest::storageControlProgId, false },
             Entry { pagetest::streamControlId, pagetest::streamControlProgId, false },
             Entry { pagetest::refusedControlId, pagetest::refusedControlProgId, false } }) {
        ClassRegistration registration;
        registration.classId = entry.classId;
        registration.userTypeName = entry.progId;
        registration.threadingModel = "Apartment";
        registration.progId = entry.progId;
        registration.control = true;
        if (entry.withTypeLibrary) {
            registration.typeLibrary = pagetest::libraryId;
            registration.typeLibraryVersion = "1.0";
        }
        classes.push_back(registration);
    }
    return registerServer(typeLibrary().get(), ownPath(), classes);
}

HRESULT DllUnregisterServer() { return S_OK; }

std::vector<std::string>* pageTestJournal() { return &s_journal; }

int pageTestLiveControls() { return s_liveControls; }

bool pageTestFireBare(int childId, int eventId)
{
    auto found = s_eventControls.find(childId);
    if (found == s_eventControls.end())
        return false;
    found->second->fireBare(eventId);
    return true;
}

void pageTestSetActivationResult(int32_t status) { s_activationResult = HRESULT(status); }

} // extern "C"
