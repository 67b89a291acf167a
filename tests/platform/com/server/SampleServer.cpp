// A small in-process server for the component layer's tests: one automation class with a
// type library, an event interface, stream persistence through the property exchange, and
// data and view advise acceptance.
#include "SampleIds.h"

#include <cstdio>
#include <cstdlib>

#include "platform/com/Activation.h"
#include "platform/com/Advise.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlBase.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/ModuleApplication.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyExchange.h"
#include "platform/com/Registration.h"
#include "platform/com/TypeLibrary.h"
#include "platform/sys/CodePage.h"

using namespace plat;

namespace {

ServerModule s_module;

TypeLibraryDefinition libraryDefinition()
{
    auto parameter = [](std::u16string name, TypeDescription type) {
        ParameterDescription description;
        description.name = std::move(name);
        description.type = std::move(type);
        return description;
    };
    auto function = [](DispId id, std::u16string name, InvokeKind kind, std::vector<ParameterDescription> parameters,
                        VarType result, std::u16string documentation = {}) {
        FunctionDescription description;
        description.id = id;
        description.name = std::move(name);
        description.invokeKind = kind;
        description.parameters = std::move(parameters);
        description.result = TypeDescription::of(result);
        description.documentation = std::move(documentation);
        return description;
    };

    TypeDefinition dispatch;
    dispatch.guid = sample::dispatchId;
    dispatch.kind = TypeKind::Dispatch;
    dispatch.name = u"_DSample";
    dispatch.documentation = u"Dispatch interface for Sample Control";
    dispatch.flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE;
    dispatch.functions = {
        function(sample::captionId, u"Caption", InvokeKind::PropertyGet, {}, VT_BSTR),
        function(sample::captionId, u"Caption", InvokeKind::PropertyPut, { parameter(u"Value", TypeDescription::of(VT_BSTR)) }, VT_VOID),
        function(sample::countId, u"Count", InvokeKind::PropertyGet, {}, VT_I4),
        function(sample::countId, u"Count", InvokeKind::PropertyPut, { parameter(u"Value", TypeDescription::of(VT_I4)) }, VT_VOID),
        function(sample::addId, u"Add", InvokeKind::Function,
            { parameter(u"First", TypeDescription::of(VT_I4)), parameter(u"Second", TypeDescription::of(VT_I4)) }, VT_I4,
            u"Adds two numbers"),
        function(sample::pingId, u"Ping", InvokeKind::Function, { parameter(u"Text", TypeDescription::of(VT_BSTR)) }, VT_VOID),
        function(sample::bumpId, u"Bump", InvokeKind::Function, {}, VT_VOID),
        // A member of the base dispatch interface, which readers skip.
        function(0x60000000, u"QueryInterface", InvokeKind::Function, {}, VT_VOID),
    };

    TypeDefinition events;
    events.guid = sample::eventsId;
    events.kind = TypeKind::Dispatch;
    events.name = u"_DSampleEvents";
    events.documentation = u"Event interface for Sample Control";
    events.functions = {
        function(sample::pongEvent, u"Pong", InvokeKind::Function, { parameter(u"Text", TypeDescription::of(VT_BSTR)) }, VT_VOID),
        function(sample::countedEvent, u"Counted", InvokeKind::Function,
            { parameter(u"Count", TypeDescription::pointerTo(TypeDescription::of(VT_I4))) }, VT_VOID),
    };

    TypeDefinition coclass = describeControlClass(sample::classId, u"Sample", u"Sample Control");

    TypeDefinition controlDispatch;
    controlDispatch.guid = sample::controlDispatchId;
    controlDispatch.name = u"_DSampleControl";
    controlDispatch.documentation = u"Dispatch interface for Sample Painted Control";
    controlDispatch.functions = {
        function(1, u"Caption", InvokeKind::PropertyGet, {}, VT_BSTR),
        function(1, u"Caption", InvokeKind::PropertyPut, { parameter(u"Value", TypeDescription::of(VT_BSTR)) }, VT_VOID),
        function(2, u"Fire", InvokeKind::Function, { parameter(u"Text", TypeDescription::of(VT_BSTR)) }, VT_VOID),
    };
    TypeDefinition controlEvents;
    controlEvents.guid = sample::controlEventsId;
    controlEvents.name = u"_DSampleControlEvents";
    controlEvents.functions = { function(1, u"Fired", InvokeKind::Function, { parameter(u"Text", TypeDescription::of(VT_BSTR)) }, VT_VOID) };
    TypeDefinition controlClass = describeControlClass(sample::controlClassId, u"SamplePainted", {}, 3, 4);

    TypeLibraryDefinition library;
    library.guid = sample::libraryId;
    library.name = u"SAMPLELib";
    library.documentation = u"Sample ActiveX Control module";
    library.helpFile = u"Sample.hlp";
    library.types = { std::move(dispatch), std::move(events), std::move(coclass), std::move(controlDispatch), std::move(controlEvents),
        std::move(controlClass) };
    return library;
}

ITypeLib* library()
{
    static InterfacePtr<ITypeLib> s_library = createTypeLibrary(libraryDefinition());
    return s_library.get();
}

class Sample : public DispatchObject<IConnectionPointContainer, IPersistStreamInit, IPersistStream, IDataObject, IViewObject> {
public:
    Sample()
        : m_count(s_module)
        , m_events(this, sample::eventsId)
    {
        m_dispatchTable.property(
            u"Caption", sample::captionId,
            [this](DispatchCall& call) {
                call.setResult(Variant(std::u16string_view(utf16FromAnsi(m_caption))));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_BSTR, value);
                if (succeeded(status)) {
                    m_caption = ansiFromUtf16(value.text());
                    m_dirty = true;
                }
                return status;
            });
        m_dispatchTable.property(
            u"Count", sample::countId,
            [this](DispatchCall& call) {
                call.setResult(Variant(m_counter));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_I4, value);
                if (succeeded(status)) {
                    m_counter = value.i4();
                    m_dirty = true;
                }
                return status;
            });
        m_dispatchTable.method(u"Add", sample::addId, [](DispatchCall& call) {
            int32_t first = 0, second = 0;
            HRESULT status = call.int32Argument(0, first);
            if (succeeded(status))
                status = call.int32Argument(1, second);
            if (succeeded(status))
                call.setResult(Variant(int32_t(first + second)));
            return status;
        }, 2, 2).parameterNames = { u"First", u"Second" };
        m_dispatchTable.method(u"Ping", sample::pingId, [this](DispatchCall& call) {
            std::u16string text;
            HRESULT status = call.textArgument(0, text);
            if (succeeded(status))
                m_events.fire(sample::pongEvent, { Variant(std::u16string_view(text)) });
            return status;
        }, 1, 1);
        m_dispatchTable.method(u"Bump", sample::bumpId, [this](DispatchCall&) {
            ++m_counter;
            m_dirty = true;
            Variant count(m_counter);
            m_events.fire(sample::countedEvent, { Variant::reference(&count) });
            m_adviseHolder.sendDataChange();
            m_adviseHolder.sendViewChange();
            return S_OK;
        }, 0, 0);
    }

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override
    {
        return findConnectionPoint({ &m_events }, iid, point);
    }

    // IPersistStreamInit and IPersistStream
    HRESULT GetClassID(Guid* classId) override
    {
        if (!classId)
            return E_POINTER;
        *classId = sample::classId;
        return S_OK;
    }
    HRESULT IsDirty() override { return m_dirty ? S_OK : S_FALSE; }
    HRESULT Load(IStream* stream) override
    {
        if (!stream)
            return E_POINTER;
        try {
            Archive archive(stream, Archive::Mode::load);
            PropertyExchange exchange(PropertyExchange::Direction::load, &archive);
            exchangeProperties(exchange);
        } catch (const ArchiveException& exception) {
            return exception.status();
        }
        m_dirty = false;
        return S_OK;
    }
    HRESULT Save(IStream* stream, bool clearDirty) override
    {
        if (!stream)
            return E_POINTER;
        try {
            Archive archive(stream, Archive::Mode::store);
            PropertyExchange exchange(PropertyExchange::Direction::save, &archive);
            exchangeProperties(exchange);
            archive.close();
        } catch (const ArchiveException& exception) {
            return exception.status();
        }
        if (clearDirty)
            m_dirty = false;
        return S_OK;
    }
    HRESULT GetSizeMax(uint64_t* size) override
    {
        if (!size)
            return E_POINTER;
        *size = 16 + 5 + m_caption.size() + 4;
        return S_OK;
    }
    HRESULT InitNew() override
    {
        PropertyExchange exchange(PropertyExchange::Direction::reset, nullptr);
        exchangeProperties(exchange);
        m_dirty = false;
        return S_OK;
    }

    // IDataObject and IViewObject: notifications are accepted.
    HRESULT GetData(const FormatEtc*, StorageMedium*) override { return E_NOTIMPL; }
    HRESULT DAdvise(const FormatEtc* format, uint32_t flags, IAdviseSink* sink, uint32_t* connection) override
    {
        return m_adviseHolder.dataAdvise(format, flags, sink, connection);
    }
    HRESULT DUnadvise(uint32_t connection) override { return m_adviseHolder.dataUnadvise(connection); }
    HRESULT SetAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink) override
    {
        return m_adviseHolder.setViewAdvise(aspects, flags, sink);
    }
    HRESULT GetAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink) override
    {
        return m_adviseHolder.getViewAdvise(aspects, flags, sink);
    }

protected:
    ITypeInfo* typeInfo() override
    {
        if (!m_typeInfo)
            m_typeInfo = typeInfoOf(library(), sample::dispatchId);
        return m_typeInfo.get();
    }

private:
    void exchangeProperties(PropertyExchange& exchange)
    {
        exchange.exchangeVersion(m_version, 0x00010000);
        exchange.exchangeExtent(m_width, m_height, 100, 50);
        exchange.exchangeStockMask(m_stockMask, 0);
        exchange.exchangeText(m_caption, "");
        exchange.exchangeInteger(m_counter, 0);
    }

    ServerObjectCount m_count;
    ConnectionPoint m_events;
    AdviseHolder m_adviseHolder;
    InterfacePtr<ITypeInfo> m_typeInfo;
    uint32_t m_version = 0x00010000;
    int32_t m_width = 100;
    int32_t m_height = 50;
    uint32_t m_stockMask = 0;
    std::string m_caption;
    int32_t m_counter = 0;
    bool m_dirty = false;
};

// A control: its window replaces the proposed style, as the system's controls do, and is
// painted in one colour.
class SampleControl : public ControlBase {
public:
    SampleControl()
        : ControlBase(sample::controlClassId, sample::controlEventsId, 0x20191)
        , m_count(s_module)
    {
        setTypeLibrary(sample::libraryId, 1, 0, sample::controlDispatchId);
        m_dispatchTable.property(
            u"Caption", 1,
            [this](DispatchCall& call) {
                call.setResult(Variant(std::u16string_view(utf16FromAnsi(m_caption))));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT status = call.putValueAs(VT_BSTR, value);
                if (succeeded(status)) {
                    m_caption = ansiFromUtf16(value.text());
                    setModified(true);
                }
                return status;
            });
        m_dispatchTable.method(u"Fire", 2, [this](DispatchCall& call) {
            std::u16string text;
            HRESULT status = call.textArgument(0, text);
            if (succeeded(status))
                fireEvent(1, { Variant(std::u16string_view(text)) });
            return status;
        }, 1, 1);
    }

protected:
    void doPropertyExchange(PropertyExchange& exchange) override
    {
        exchange.exchangeVersion(m_propertyVersion, 0x00010000);
        exchangeStockProperties(exchange);
        exchange.exchangeText(m_caption, "");
    }
    bool preCreateWindow(CreateParams& params) override
    {
        params.style = ws::child | ws::clipSiblings;
        return true;
    }
    void onDraw(DeviceContext& dc, const Rect& bounds) override { dc.fillRect(bounds, Brush::solid(sample::controlColour)); }

private:
    ServerObjectCount m_count;
    std::string m_caption;
};

// A static object made while the library loads; it notes when it is destroyed.
struct LoadTimeObject {
    bool alive = true;
    ~LoadTimeObject() { alive = false; }
};
LoadTimeObject s_loadTimeObject;

// The application object notes its two calls in the file PLATCOM_SAMPLE_MARKER names, if any.
class SampleApplication : public ModuleApplication {
public:
    bool initInstance() override
    {
        note("init");
        return true;
    }
    int exitInstance() override
    {
        // Runs before the static objects made while the library loaded are destroyed.
        note(s_loadTimeObject.alive ? "exit" : "exit too late");
        return 0;
    }

private:
    static void note(const char* text)
    {
        if (const char* path = std::getenv("PLATCOM_SAMPLE_MARKER")) {
            if (FILE* file = std::fopen(path, "a")) {
                std::fprintf(file, "%s\n", text);
                std::fclose(file);
            }
        }
    }
};

SampleApplication s_application;

} // namespace

extern "C" ModuleApplication* DllModuleApplication()
{
    return &s_application;
}

extern "C" HRESULT DllGetClassObject(const Guid& classId, const Guid& iid, void** object)
{
    if (classId == sample::controlClassId)
        return serveClassObject(classId, sample::controlClassId, s_module, creatorOf<SampleControl>(), iid, object);
    return serveClassObject(classId, sample::classId, s_module, creatorOf<Sample>(), iid, object);
}

extern "C" HRESULT DllCanUnloadNow()
{
    return s_module.canUnloadNow();
}

extern "C" HRESULT DllGetTypeLibrary(const Guid& libraryId, ITypeLib** result)
{
    return answerTypeLibrary(libraryId, sample::libraryId, library(), result);
}

// The two classes of the sample server, as it registers them.
static std::vector<ClassRegistration> serverClasses()
{
    ClassRegistration registration;
    registration.classId = sample::classId;
    registration.userTypeName = "Sample Control";
    registration.threadingModel = "Apartment";
    registration.progId = sample::progId;
    registration.versionIndependentProgId = sample::versionIndependentProgId;
    registration.control = true;
    registration.miscStatus = 0x20191;
    registration.typeLibrary = sample::libraryId;
    registration.typeLibraryVersion = "1.0";
    ClassRegistration control;
    control.classId = sample::controlClassId;
    control.userTypeName = "Sample Painted Control";
    control.threadingModel = "Apartment";
    control.progId = sample::controlProgId;
    control.control = true;
    control.miscStatus = 0x20191;
    control.typeLibrary = sample::libraryId;
    control.typeLibraryVersion = "1.0";
    return {registration, control};
}

extern "C" HRESULT DllRegisterServer()
{
    return registerServer(library(), modulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)), serverClasses());
}

extern "C" HRESULT DllUnregisterServer()
{
    return unregisterServer(sample::libraryId, 1, 0, library(), serverClasses());
}
