// The sample server, registered with regsvr into a registry of the test's own, then created,
// called, advised, saved and loaded as a container does it.
#include "SampleIds.h"
#include "TemporaryRegistry.h"

#include "platform/com/Activation.h"
#include "platform/com/Advise.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Persist.h"
#include "platform/com/TypeLibrary.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using namespace plat;

namespace {

int runRegsvr(const std::string& arguments)
{
    std::string command = std::string(PLATCOM_REGSVR) + " -s " + arguments + " " + PLATCOM_TEST_SERVER;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SampleServer : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_registry = new TemporaryRegistry;
        s_folder = s_registry->folder();
        ASSERT_EQ(runRegsvr(""), 0);
    }
    static void TearDownTestSuite()
    {
        delete s_registry;
        s_registry = nullptr;
    }

    static InterfacePtr<IDispatch> create()
    {
        InterfacePtr<IDispatch> object;
        EXPECT_EQ(createInstance(sample::progId, IDispatch::iid, object.receiveVoid()), S_OK);
        return object;
    }

    static TemporaryRegistry* s_registry;
    static std::string s_folder;
};

TemporaryRegistry* SampleServer::s_registry = nullptr;
std::string SampleServer::s_folder;

// An event sink recording what it receives.
class RecordingSink : public DispatchObject<> {
public:
    explicit RecordingSink(HRESULT answer = S_OK)
    {
        for (DispId id : { sample::pongEvent, sample::countedEvent }) {
            m_dispatchTable.method(id == sample::pongEvent ? u"Pong" : u"Counted", id, [this, id, answer](DispatchCall& call) {
                calls.push_back({ id, call.count() ? call.argument(0) : Variant() });
                argumentTypes.push_back(call.count() ? call.argumentSlot(0).type() : VT_EMPTY);
                return answer;
            });
        }
    }
    struct Call {
        DispId id;
        Variant argument;
    };
    std::vector<Call> calls;
    std::vector<VarType> argumentTypes;
};

class CountingAdviseSink : public ComObject<IAdviseSink> {
public:
    void OnDataChange(const FormatEtc*, const StorageMedium*) override { ++dataChanges; }
    void OnViewChange(uint32_t, int32_t) override { ++viewChanges; }
    void OnRename() override { }
    void OnSave() override { }
    void OnClose() override { }
    int dataChanges = 0;
    int viewChanges = 0;
};

class PlainObject : public ComObject<IAdviseSink> {
public:
    void OnDataChange(const FormatEtc*, const StorageMedium*) override { }
    void OnViewChange(uint32_t, int32_t) override { }
    void OnRename() override { }
    void OnSave() override { }
    void OnClose() override { }
};

} // namespace

TEST_F(SampleServer, RegistrationWritesTheClassKeys)
{
    std::string key = classKey(sample::classId);
    EXPECT_EQ(classRegistry::readText(key), "Sample Control");
    EXPECT_EQ(classRegistry::readText(key + "\\InprocServer32"), std::filesystem::canonical(PLATCOM_TEST_SERVER).string());
    EXPECT_EQ(classRegistry::readText(key + "\\ProgID"), sample::progId);
    EXPECT_EQ(classRegistry::readText(key + "\\MiscStatus\\1"), "131473");
    EXPECT_EQ(classRegistry::readText(key + "\\TypeLib"), sample::libraryId.text());
    EXPECT_EQ(classRegistry::readText(key + "\\Version"), "1.0");
    EXPECT_EQ(classRegistry::readText(std::string(sample::progId) + "\\CLSID"), sample::classId.text());
    EXPECT_EQ(classRegistry::readText(std::string(sample::versionIndependentProgId) + "\\CurVer"), sample::progId);
}

TEST_F(SampleServer, CreatedByProgIdAndByClassId)
{
    InterfacePtr<IDispatch> byProgId;
    ASSERT_EQ(createInstance(sample::progId, IDispatch::iid, byProgId.receiveVoid()), S_OK);
    InterfacePtr<IDispatch> byText;
    ASSERT_EQ(createInstance(sample::classId.text(), IDispatch::iid, byText.receiveVoid()), S_OK);
    InterfacePtr<IUnknown> byId;
    ASSERT_EQ(createInstance(sample::classId, byId), S_OK);
    EXPECT_NE(byProgId.get(), byText.get());
    InterfacePtr<IPersistStreamInit> persist = InterfacePtr<IPersistStreamInit>::query(byId.get());
    ASSERT_TRUE(persist);
    Guid classId;
    EXPECT_EQ(persist->GetClassID(&classId), S_OK);
    EXPECT_EQ(classId, sample::classId);

    // Registry key names ignore case, so a lower-case class id text finds the class too.
    std::string lower = sample::classId.text();
    for (char& c : lower)
        c = char(std::tolower(uint8_t(c)));
    InterfacePtr<IDispatch> byLower;
    EXPECT_EQ(createInstance(lower, IDispatch::iid, byLower.receiveVoid()), S_OK);
}

TEST_F(SampleServer, CreationFailures)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(createInstance("PlatcomTest.Missing.1", IDispatch::iid, &object), CO_E_CLASSSTRING);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(createInstance("{not a class id}", IDispatch::iid, &object), CO_E_CLASSSTRING);
    EXPECT_EQ(createInstance(Guid::create(), nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(createInstance(sample::classId, nullptr, CLSCTX_INPROC_SERVER, makeGuid(9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9), &object),
        E_NOINTERFACE);
    InterfacePtr<IDispatch> outer = create();
    EXPECT_EQ(createInstance(sample::classId, outer.get(), CLSCTX_INPROC_SERVER, IUnknown::iid, &object), CLASS_E_NOAGGREGATION);

    // A class whose server file is missing, and one whose library (the component layer's own) lacks the entry.
    Guid broken = Guid::create();
    ASSERT_EQ(classRegistry::writeText(classKey(broken) + "\\InprocServer32", s_folder + "/missing.so"), S_OK);
    EXPECT_EQ(createInstance(broken, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, &object), CO_E_DLLNOTFOUND);
    ASSERT_EQ(classRegistry::writeText(classKey(broken) + "\\InprocServer32", modulePathOf(reinterpret_cast<const void*>(&freeUnusedLibraries))), S_OK);
    EXPECT_EQ(createInstance(broken, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, &object), CO_E_ERRORINDLL);
}

TEST_F(SampleServer, CalledThroughDispatch)
{
    InterfacePtr<IDispatch> object = create();
    ASSERT_TRUE(object);
    EXPECT_EQ(dispatchIdOf(object.get(), u"add"), sample::addId);
    Variant result;
    ASSERT_EQ(invokeDispatch(object.get(), sample::addId, DISPATCH_METHOD, { Variant(int16_t(2)), Variant(u"40") }, &result), S_OK);
    EXPECT_EQ(result.type(), VT_I4);
    EXPECT_EQ(result.i4(), 42);
    ASSERT_EQ(invokeDispatch(object.get(), sample::captionId, DISPATCH_PROPERTYPUT, { Variant(u"caf\u00e9") }), S_OK);
    ASSERT_EQ(invokeDispatch(object.get(), sample::captionId, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.text(), u"caf\u00e9");
    EXPECT_EQ(invokeDispatch(object.get(), sample::addId, DISPATCH_METHOD, { Variant(int32_t(1)) }, &result), DISP_E_BADPARAMCOUNT);
}

TEST_F(SampleServer, FiresEventsIntoAdvisedSinks)
{
    InterfacePtr<IDispatch> object = create();
    auto container = InterfacePtr<IConnectionPointContainer>::query(object.get());
    ASSERT_TRUE(container);
    InterfacePtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(sample::eventsId, point.receive()), S_OK);
    InterfacePtr<IConnectionPoint> none;
    EXPECT_EQ(container->FindConnectionPoint(Guid {}, none.receive()), CONNECT_E_NOCONNECTION);
    Guid connection;
    EXPECT_EQ(point->GetConnectionInterface(&connection), S_OK);
    EXPECT_EQ(connection, sample::eventsId);

    auto failing = makeObject<RecordingSink>(E_FAIL);
    auto sink = makeObject<RecordingSink>();
    uint32_t failingCookie = 0, cookie = 0;
    ASSERT_EQ(point->Advise(failing.get(), &failingCookie), S_OK);
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    EXPECT_NE(failingCookie, cookie);
    auto notDispatch = makeObject<PlainObject>();
    uint32_t refused = 0;
    EXPECT_EQ(point->Advise(notDispatch.get(), &refused), CONNECT_E_CANNOTCONNECT);

    ASSERT_EQ(invokeDispatch(object.get(), sample::pingId, DISPATCH_METHOD, { Variant(u"hello") }), S_OK);
    ASSERT_EQ(invokeDispatch(object.get(), sample::bumpId, DISPATCH_METHOD, {}), S_OK);
    // The failing sink came first and did not stop the delivery.
    ASSERT_EQ(sink->calls.size(), 2u);
    EXPECT_EQ(failing->calls.size(), 2u);
    EXPECT_EQ(sink->calls[0].id, sample::pongEvent);
    EXPECT_EQ(sink->calls[0].argument.text(), u"hello");
    EXPECT_EQ(sink->calls[1].id, sample::countedEvent);
    EXPECT_EQ(sink->argumentTypes[1], VT_BYREF | VT_VARIANT);
    EXPECT_EQ(sink->calls[1].argument.i4(), 1);

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(invokeDispatch(object.get(), sample::pingId, DISPATCH_METHOD, { Variant(u"again") }), S_OK);
    EXPECT_EQ(sink->calls.size(), 2u);
    EXPECT_EQ(failing->calls.size(), 3u);
}

TEST_F(SampleServer, AcceptsDataAndViewAdvise)
{
    InterfacePtr<IDispatch> object = create();
    auto data = InterfacePtr<IDataObject>::query(object.get());
    auto view = InterfacePtr<IViewObject>::query(object.get());
    ASSERT_TRUE(data);
    ASSERT_TRUE(view);
    auto sink = makeObject<CountingAdviseSink>();
    FormatEtc format; // no format, no device, content aspect, index -1, no medium
    uint32_t connection = 0;
    ASSERT_EQ(data->DAdvise(&format, ADVF_NODATA, sink.get(), &connection), S_OK);
    EXPECT_NE(connection, 0u);
    ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, sink.get()), S_OK);
    ASSERT_EQ(invokeDispatch(object.get(), sample::bumpId, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(sink->dataChanges, 1);
    EXPECT_EQ(sink->viewChanges, 1);
    EXPECT_EQ(data->DUnadvise(connection), S_OK);
    EXPECT_EQ(data->DUnadvise(connection), OLE_E_NOCONNECTION);
}

TEST_F(SampleServer, SavedToMemoryAndLoadedIntoANewInstance)
{
    InterfacePtr<IDispatch> first = create();
    ASSERT_EQ(invokeDispatch(first.get(), sample::captionId, DISPATCH_PROPERTYPUT, { Variant(u"Saved text") }), S_OK);
    ASSERT_EQ(invokeDispatch(first.get(), sample::countId, DISPATCH_PROPERTYPUT, { Variant(int32_t(7)) }), S_OK);
    auto persist = InterfacePtr<IPersistStreamInit>::query(first.get());
    ASSERT_TRUE(persist);
    EXPECT_EQ(persist->IsDirty(), S_OK);

    auto block = std::make_shared<VectorByteStore>();
    ASSERT_EQ(persist->Save(createStreamOnStore(block).get(), true), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    // The property-exchange layout: version, extent, stock mask, then the properties.
    const std::vector<uint8_t> expected = { 0x00, 0x00, 0x01, 0x00, 100, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 0, 10, 'S', 'a', 'v', 'e',
        'd', ' ', 't', 'e', 'x', 't', 7, 0, 0, 0 };
    EXPECT_EQ(block->bytes(), expected);

    InterfacePtr<IDispatch> second = create();
    auto secondPersist = InterfacePtr<IPersistStreamInit>::query(second.get());
    ASSERT_EQ(secondPersist->InitNew(), S_OK);
    ASSERT_EQ(secondPersist->Load(createStreamOnStore(block).get()), S_OK);
    Variant caption, count;
    ASSERT_EQ(invokeDispatch(second.get(), sample::captionId, DISPATCH_PROPERTYGET, {}, &caption), S_OK);
    ASSERT_EQ(invokeDispatch(second.get(), sample::countId, DISPATCH_PROPERTYGET, {}, &count), S_OK);
    EXPECT_EQ(caption.text(), u"Saved text");
    EXPECT_EQ(count.i4(), 7);

    // A save into the same block overwrites from the start without truncating it.
    ASSERT_EQ(invokeDispatch(first.get(), sample::captionId, DISPATCH_PROPERTYPUT, { Variant(u"ab") }), S_OK);
    ASSERT_EQ(persist->Save(createStreamOnStore(block).get(), true), S_OK);
    EXPECT_EQ(block->size(), expected.size());
}

TEST_F(SampleServer, ShortStreamLeavesLaterPropertiesAlone)
{
    InterfacePtr<IDispatch> object = create();
    ASSERT_EQ(invokeDispatch(object.get(), sample::countId, DISPATCH_PROPERTYPUT, { Variant(int32_t(5)) }), S_OK);
    // Version, extent, mask and the caption; the stream ends before the count.
    auto block = std::make_shared<VectorByteStore>(std::vector<uint8_t> { 0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 'h', 'i' });
    auto persist = InterfacePtr<IPersistStream>::query(object.get());
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Load(createStreamOnStore(block).get()), S_OK);
    Variant caption, count;
    ASSERT_EQ(invokeDispatch(object.get(), sample::captionId, DISPATCH_PROPERTYGET, {}, &caption), S_OK);
    ASSERT_EQ(invokeDispatch(object.get(), sample::countId, DISPATCH_PROPERTYGET, {}, &count), S_OK);
    EXPECT_EQ(caption.text(), u"hi");
    EXPECT_EQ(count.i4(), 5);
}

// Reads the event interface of a class as a container does: class key -> TypeLib and Version
// -> the registered library -> the coclass whose id text equals the class string -> its
// default source interface.
TEST_F(SampleServer, TypeInformationReadBack)
{
    std::string classString = sample::classId.text();
    std::optional<std::string> libraryText = classRegistry::readText("CLSID\\" + classString + "\\TypeLib");
    std::optional<std::string> version = classRegistry::readText("CLSID\\" + classString + "\\Version");
    ASSERT_TRUE(libraryText && version);
    std::optional<Guid> libraryId = Guid::fromText(*libraryText);
    ASSERT_TRUE(libraryId);
    InterfacePtr<ITypeLib> library;
    ASSERT_EQ(loadRegisteredTypeLibrary(*libraryId, uint16_t(std::stoi(*version)), 0, 0, library.receive()), S_OK);
    EXPECT_EQ(loadRegisteredTypeLibrary(*libraryId, 2, 0, 0, library.receive()), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(loadRegisteredTypeLibrary(*libraryId, 1, 0, 0, library.receive()), S_OK);

    Bstr libraryName, libraryDocumentation;
    ASSERT_EQ(library->GetDocumentation(-1, libraryName.receive(), libraryDocumentation.receive(), nullptr, nullptr), S_OK);
    EXPECT_EQ(libraryName.view(), u"SAMPLELib");

    InterfacePtr<ITypeInfo> events, defaultInterface;
    Bstr className, helpFile;
    for (uint32_t i = 0; i < library->GetTypeInfoCount(); ++i) {
        InterfacePtr<ITypeInfo> info;
        const TypeAttributes* attributes = nullptr;
        ASSERT_EQ(library->GetTypeInfo(i, info.receive()), S_OK);
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        if (attributes->guid.text() != classString)
            continue;
        EXPECT_EQ(attributes->kind, TypeKind::Coclass);
        EXPECT_TRUE(attributes->flags & TYPEFLAG_FCONTROL);
        ASSERT_EQ(library->GetDocumentation(int32_t(i), className.receive(), nullptr, nullptr, helpFile.receive()), S_OK);
        for (uint32_t k = 0; k < attributes->implementedCount; ++k) {
            int32_t flags = 0;
            HRefType reference = 0;
            InterfacePtr<ITypeInfo> implemented;
            ASSERT_EQ(info->GetImplTypeFlags(k, &flags), S_OK);
            ASSERT_EQ(info->GetRefTypeOfImplType(k, &reference), S_OK);
            ASSERT_EQ(info->GetRefTypeInfo(reference, implemented.receive()), S_OK);
            int32_t kind = flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE | IMPLTYPEFLAG_FRESTRICTED);
            if (kind == (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
                events = implemented;
            else if (kind == IMPLTYPEFLAG_FDEFAULT)
                defaultInterface = implemented;
        }
    }
    EXPECT_EQ(className.view(), u"Sample");
    EXPECT_EQ(helpFile.view(), u"Sample.hlp");
    ASSERT_TRUE(events);
    ASSERT_TRUE(defaultInterface);

    const TypeAttributes* eventAttributes = nullptr;
    ASSERT_EQ(events->GetTypeAttr(&eventAttributes), S_OK);
    EXPECT_EQ(eventAttributes->guid, sample::eventsId);
    ASSERT_EQ(eventAttributes->functionCount, 2);
    const FunctionDescription* counted = nullptr;
    ASSERT_EQ(events->GetFuncDesc(1, &counted), S_OK);
    EXPECT_EQ(counted->id, sample::countedEvent);
    BSTR names[4] = {};
    uint32_t nameCount = 0;
    ASSERT_EQ(events->GetNames(counted->id, names, 4, &nameCount), S_OK);
    ASSERT_EQ(nameCount, 2u);
    EXPECT_EQ(bstrView(names[0]), u"Counted");
    EXPECT_EQ(bstrView(names[1]), u"Count");
    for (uint32_t i = 0; i < nameCount; ++i)
        bstrFree(names[i]);
    // A pointer parameter: by reference to a 32-bit integer.
    const TypeDescription& type = counted->parameters[0].type;
    ASSERT_EQ(type.type, VT_PTR);
    ASSERT_TRUE(type.pointee);
    EXPECT_EQ(type.pointee->type, VT_I4);

    // The default interface: properties, a method, and a base member in the reserved id range.
    const TypeAttributes* defaultAttributes = nullptr;
    ASSERT_EQ(defaultInterface->GetTypeAttr(&defaultAttributes), S_OK);
    int methods = 0, propertyGets = 0;
    for (uint32_t i = 0; i < defaultAttributes->functionCount; ++i) {
        const FunctionDescription* function = nullptr;
        ASSERT_EQ(defaultInterface->GetFuncDesc(i, &function), S_OK);
        if (function->id >= 0x60000000 && function->id <= 0x6FFFFFFE)
            continue;
        methods += function->invokeKind == InvokeKind::Function;
        propertyGets += function->invokeKind == InvokeKind::PropertyGet;
    }
    EXPECT_EQ(methods, 3);
    EXPECT_EQ(propertyGets, 2);
    Bstr documentation;
    ASSERT_EQ(defaultInterface->GetDocumentation(sample::addId, nullptr, documentation.receive(), nullptr, nullptr), S_OK);
    EXPECT_EQ(documentation.view(), u"Adds two numbers");
    EXPECT_EQ(defaultInterface->GetDocumentation(999, nullptr, nullptr, nullptr, nullptr), TYPE_E_ELEMENTNOTFOUND);
    const FunctionDescription* outOfRange = nullptr;
    EXPECT_EQ(defaultInterface->GetFuncDesc(100, &outOfRange), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(SampleServer, ObjectAnswersItsTypeInformation)
{
    InterfacePtr<IDispatch> object = create();
    uint32_t count = 0;
    ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
    ASSERT_EQ(count, 1u);
    InterfacePtr<ITypeInfo> info;
    ASSERT_EQ(object->GetTypeInfo(0, 0, info.receive()), S_OK);
    Bstr name, documentation;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, name.receive(), documentation.receive(), nullptr, nullptr), S_OK);
    EXPECT_EQ(name.view(), u"_DSample");
    EXPECT_EQ(documentation.view(), u"Dispatch interface for Sample Control");
    const char16_t* names[] = { u"BUMP" };
    DispId id = 0;
    ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
    EXPECT_EQ(id, sample::bumpId);
    EXPECT_EQ(object->GetTypeInfo(1, 0, info.receive()), DISP_E_BADINDEX);
}

TEST_F(SampleServer, UnloadsOnlyWhenNothingIsAlive)
{
    std::string path;
    ASSERT_EQ(inprocServerPath(sample::classId, path), S_OK);
    InterfacePtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(sample::classId, CLSCTX_INPROC_SERVER, IClassFactory::iid, factory.receiveVoid()), S_OK);
    using CanUnload = HRESULT (*)();
    auto canUnload = reinterpret_cast<CanUnload>(serverEntry(loadServerLibrary(path), "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_OK); // a live factory alone does not count
    InterfacePtr<IUnknown> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IUnknown::iid, object.receiveVoid()), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    object.reset();
    EXPECT_EQ(canUnload(), S_OK);
    ASSERT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    ASSERT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(SampleServer, UnregistrationRemovesTheKeys)
{
    ASSERT_EQ(runRegsvr("-u"), 0);
    void* object = nullptr;
    EXPECT_EQ(createInstance(sample::progId, IDispatch::iid, &object), CO_E_CLASSSTRING);
    EXPECT_EQ(createInstance(sample::classId, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid, &object), REGDB_E_CLASSNOTREG);
    InterfacePtr<ITypeLib> library;
    EXPECT_EQ(loadRegisteredTypeLibrary(sample::libraryId, 1, 0, 0, library.receive()), TYPE_E_LIBNOTREGISTERED);
    EXPECT_TRUE(classRegistry::subkeys("TypeLib\\" + sample::libraryId.text()).empty());
    EXPECT_FALSE(classRegistry::readText("Interface\\" + sample::eventsId.text()).has_value());
    // Registering again restores everything.
    ASSERT_EQ(runRegsvr(""), 0);
    InterfacePtr<IDispatch> created;
    EXPECT_EQ(createInstance(sample::progId, IDispatch::iid, created.receiveVoid()), S_OK);
}

TEST_F(SampleServer, HostsItsControlByClassString)
{
    if (!activeDisplay())
        setDisplay(std::make_unique<HeadlessDisplay>());
    CreateParams params;
    params.style = ws::popup | ws::visible;
    params.rect = { 0, 0, 120, 80 };
    WindowHandle parent = createWindow(params);
    ASSERT_TRUE(parent);
    ControlSite::Placement placement;
    placement.style = ws::visible | ws::border;
    placement.rect = { 5, 5, 45, 35 };
    placement.parent = parent;
    placement.id = 11112;

    InterfacePtr<ControlSite> site;
    ASSERT_EQ(ControlSite::create(sample::controlProgId, placement, site), S_OK);
    WindowHandle window = site->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(childFromId(parent, 11112), window);
    EXPECT_EQ(windowStyle(window), ws::child | ws::clipSiblings | ws::visible | ws::border);
    updateWindow(parent);
    MessageLoop().pumpUntilIdle();
    {
        auto surface = windowSurface(parent);
        std::lock_guard lock(surface->mutex);
        EXPECT_EQ(surface->surface.pixel(20, 20), rgbPixel(0, 0xC0, 0));
        EXPECT_NE(surface->surface.pixel(60, 60), rgbPixel(0, 0xC0, 0));
    }

    // By class id text too, and events reach a sink advised on its event interface.
    InterfacePtr<ControlSite> second;
    placement.id = 11113;
    placement.rect = { 50, 5, 90, 35 };
    ASSERT_EQ(ControlSite::create(sample::controlClassId.text(), placement, second), S_OK);
    auto container = InterfacePtr<IConnectionPointContainer>::query(second->control());
    InterfacePtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(sample::controlEventsId, point.receive()), S_OK);
    auto sink = makeObject<RecordingSink>();
    uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink.get(), &cookie), S_OK);
    ASSERT_EQ(invokeDispatch(second->dispatch().get(), 2, DISPATCH_METHOD, { Variant(u"fired") }), S_OK);
    // Its type information comes from the registered library.
    InterfacePtr<ITypeInfo> info;
    ASSERT_EQ(second->dispatch()->GetTypeInfo(0, 0, info.receive()), S_OK);
    Bstr infoName;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, infoName.receive(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(infoName.view(), u"_DSampleControl");
    ASSERT_EQ(sink->calls.size(), 1u);
    EXPECT_EQ(sink->calls[0].argument.text(), u"fired");
    point->Unadvise(cookie);
    point.reset();
    container.reset();

    site->destroy();
    second->destroy();
    EXPECT_FALSE(isWindow(window));
    destroyWindow(parent);
}

namespace {

class LocalThing : public DispatchObject<> {
public:
    LocalThing()
    {
        m_dispatchTable.property(u"Answer", 1, [](DispatchCall& call) {
            call.setResult(Variant(int32_t(42)));
            return S_OK;
        });
    }
};

} // namespace

TEST_F(SampleServer, ClassesServedByTheProgramItself)
{
    ServerModule module;
    Guid classId = Guid::create();
    auto factory = makeObject<ClassFactory>(module, creatorOf<LocalThing>());
    uint32_t cookie = 0;
    ASSERT_EQ(registerClassObject(classId, factory.get(), "Local.Thing", &cookie), S_OK);
    InterfacePtr<IDispatch> byProgId, byId;
    ASSERT_EQ(createInstance("local.thing", IDispatch::iid, byProgId.receiveVoid()), S_OK);
    ASSERT_EQ(createInstance(classId, byId), S_OK);
    Variant answer;
    ASSERT_EQ(getDispatchProperty(byProgId.get(), 1, answer), S_OK);
    EXPECT_EQ(answer.i4(), 42);
    ASSERT_EQ(revokeClassObject(cookie), S_OK);
    EXPECT_EQ(revokeClassObject(cookie), E_INVALIDARG);
    void* object = nullptr;
    EXPECT_EQ(createInstance("Local.Thing", IDispatch::iid, &object), CO_E_CLASSSTRING);
    EXPECT_EQ(createInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IDispatch::iid, &object), REGDB_E_CLASSNOTREG);
}

TEST_F(SampleServer, ALibraryLoadingCreatesObjectsOfAnother)
{
    // Loading runs the library's static initialisation, which loads the sample server on the
    // same thread: no deadlock, and the object is made.
    void* nested = loadServerLibrary(PLATCOM_TEST_NESTED);
    ASSERT_NE(nested, nullptr);
    using Status = HRESULT (*)();
    auto status = reinterpret_cast<Status>(serverEntry(nested, "NestedCreationStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status(), S_OK);
}

TEST_F(SampleServer, ApplicationObjectRunsAtLoadAndBeforeStaticDestruction)
{
    std::string marker = s_folder + "/marker.txt";
    std::string command = "PLATCOM_SAMPLE_MARKER='" + marker + "' " + PLATCOM_REGSVR + " -s " + PLATCOM_TEST_SERVER;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(marker);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "init\nexit\n");

    // Unloading a library that allows it runs its exitInstance first.
    std::filesystem::remove(marker);
    setenv("PLATCOM_SAMPLE_MARKER", marker.c_str(), 1);
    freeUnusedLibraries(); // the library may be loaded by earlier tests: start afresh
    std::filesystem::remove(marker);
    {
        InterfacePtr<IDispatch> object;
        ASSERT_EQ(createInstance(sample::progId, IDispatch::iid, object.receiveVoid()), S_OK);
        freeUnusedLibraries(); // an object lives: stays loaded
    }
    freeUnusedLibraries();
    unsetenv("PLATCOM_SAMPLE_MARKER");
    std::ifstream again(marker);
    std::string unloaded((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(unloaded, "init\nexit\n");
}

TEST(Regsvr, ReportsBadArgumentsAndMissingLibraries)
{
    auto run = [](const std::string& arguments) {
        std::string command = std::string(PLATCOM_REGSVR) + " " + arguments + " 2>/dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run(""), 2);
    EXPECT_EQ(run("-x lib.so"), 2);
    EXPECT_EQ(run("/nonexistent/library.so"), 1);
}
