// The PlugCompo control through the platform's containment: registered with regsvr into a
// temporary registry, created by its ProgID, its type library read back, its view made at the
// first idle pass, Inject methods reaching the network and Send events reaching the host.
#if defined(VN_REGSVR) && defined(VNCORE_LIBRARY)

#include "ControlTestSupport.h"

#include "platform/com/TemporaryRegistry.h"

#include "control/PlugCompoCtrl.h"
#include "control/PlugCompoIds.h"
#include "core/Exceptions.h"
#include "platform/com/ControlSite.h"
#include "platform/com/TypeLibrary.h"
#include "platform/com/Activation.h"
#include "platform/com/Archive.h"
#include "platform/com/Bstr.h"
#include "platform/sys/CodePage.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Window.h"
#include "tokens/Sequences.h"
#include "ui/MultiLineEditPro.h"
#include "ui/StrConstant.h"
#include "ui/StrEdit.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <sys/wait.h>

using namespace control_test;
using namespace plat;

namespace {

int runRegsvr(const std::string& arguments)
{
    std::string command = std::string(VN_REGSVR) + " -s " + arguments + " " + VNCORE_LIBRARY;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Records the events of _DPlugCompoEvents: "Name:arguments" with each argument's variant type.
class EventSink : public DispatchObject<> {
public:
    EventSink()
    {
        const char16_t* names[] = {u"InsertControl", u"SendSignal", u"SendBoolean", u"SendInteger", u"SendReal", u"SendText"};
        for (int id = 1; id <= 6; ++id)
            m_dispatchTable.method(names[id - 1], id, [this, id](DispatchCall& call) {
                Heard& heard = events.emplace_back();
                heard.id = id;
                for (uint32_t i = 0; i < call.count(); ++i)
                    heard.arguments.push_back(call.argument(i));
                return S_OK;
            });
    }
    struct Heard {
        int id = 0;
        std::vector<Variant> arguments;
    };
    std::vector<Heard> events;
};

class PlugCompoControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
        ASSERT_EQ(runRegsvr(""), 0);
        CreateParams params;
        params.style = ws::popup | ws::visible;
        params.rect = {0, 0, 300, 200};
        m_page = createWindow(params);
        ASSERT_TRUE(m_page);
        idlePass();
    }
    void TearDown() override
    {
        if (m_site)
            m_site->destroy();
        m_site = nullptr;
        idlePass();
        getVandrel()->shutdown();   // the message window and refresh timer the views brought
        destroyWindow(m_page);
    }
    // A control of the palette's current component, created by its ProgID.
    CPlugCompoCtrl* create(const char* component)
    {
        getVandrel()->setCurrentComponent(Str(component));
        ControlSite::Placement placement;
        placement.style = ws::visible;
        placement.rect = {10, 10, 90, 50};
        placement.parent = m_page;
        placement.id = 100;
        EXPECT_EQ(ControlSite::create(plugcompo::progId, placement, m_site), S_OK);
        if (!m_site)
            return nullptr;
        idlePass();   // the view is made of the current component at the idle pass
        auto* control = dynamic_cast<CPlugCompoCtrl*>(static_cast<IDispatch*>(m_site->dispatch().get()));
        return control;
    }
    uint32_t advise(EventSink* sink)
    {
        auto container = InterfacePtr<IConnectionPointContainer>::query(m_site->control());
        InterfacePtr<IConnectionPoint> point;
        EXPECT_EQ(container->FindConnectionPoint(plugcompo::eventsId, point.receive()), S_OK);
        uint32_t cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        return cookie;
    }

    TemporaryRegistry m_registry;
    WindowHandle m_page;
    InterfacePtr<ControlSite> m_site;
};

TEST_F(PlugCompoControl, TheRegisteredTypeLibraryDescribesMethodsAndEvents)
{
    InterfacePtr<ITypeLib> library;
    ASSERT_EQ(loadRegisteredTypeLibrary(plugcompo::libraryId, 1, 0, 0, library.receive()), S_OK);
    struct Expected {
        Guid guid;
        std::vector<std::u16string> names;
    };
    const Expected interfaces[] = {
        {plugcompo::dispatchId, {u"InjectSignal", u"InjectBoolean", u"InjectInteger", u"InjectReal", u"InjectText"}},
        {plugcompo::eventsId,
         {u"InsertControl", u"SendSignal", u"SendBoolean", u"SendInteger", u"SendReal", u"SendText"}},
    };
    for (const Expected& each : interfaces) {
        InterfacePtr<ITypeInfo> info = typeInfoOf(library.get(), each.guid);
        ASSERT_TRUE(info);
        for (size_t index = 0; index < each.names.size(); ++index) {
            const DispId id = DispId(index + 1);
            std::u16string name = each.names[index];
            DispId found = 0;
            const char16_t* lookup[] = {name.c_str()};
            ASSERT_EQ(info->GetIDsOfNames(lookup, 1, &found), S_OK) << index;
            EXPECT_EQ(found, id);
        }
    }
}

TEST_F(PlugCompoControl, TheRegisteredTypeLibraryCarriesItsDocumentationTexts)
{
    InterfacePtr<ITypeLib> library;
    ASSERT_EQ(loadRegisteredTypeLibrary(plugcompo::libraryId, 1, 0, 0, library.receive()), S_OK);
    auto texts = [](auto* described, auto index) {
        BSTR name = nullptr, documentation = nullptr, helpFile = nullptr;
        EXPECT_EQ(described->GetDocumentation(index, &name, &documentation, nullptr, &helpFile), S_OK);
        std::vector<std::u16string> all = {std::u16string(bstrView(name)), std::u16string(bstrView(documentation)),
                                           std::u16string(bstrView(helpFile))};
        bstrFree(name);
        bstrFree(documentation);
        bstrFree(helpFile);
        return all;
    };
    const std::vector<std::u16string> own = texts(library.get(), int32_t(-1));
    EXPECT_EQ(own[0], u"VNCORELib");
    EXPECT_EQ(own[1], u"VNCore ActiveX Control module");
    EXPECT_NE(own[2].find(u"VNCore.hlp"), std::u16string::npos);
    EXPECT_EQ(library->GetTypeInfoCount(), 3u);
    struct Entry {
        Guid guid;
        const char16_t* name;
        const char16_t* documentation;
        TypeKind kind;
        bool hidden;
    };
    const Entry entries[] = {
        {plugcompo::dispatchId, u"_DPlugCompo", u"Dispatch interface for PlugCompo Control", TypeKind::Dispatch, true},
        {plugcompo::eventsId, u"_DPlugCompoEvents", u"Event interface for PlugCompo Control", TypeKind::Dispatch, false},
        {plugcompo::classId, u"PlugCompo", u"PlugCompo Control", TypeKind::Coclass, false},
    };
    for (const Entry& each : entries) {
        InterfacePtr<ITypeInfo> info = typeInfoOf(library.get(), each.guid);
        ASSERT_TRUE(info) << std::string(each.name, each.name + 3);
        const std::vector<std::u16string> described = texts(info.get(), MEMBERID_NIL);
        EXPECT_EQ(described[0], each.name);
        EXPECT_EQ(described[1], each.documentation);
        const TypeAttributes* attributes = nullptr;
        ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->kind, each.kind);
        EXPECT_EQ((attributes->flags & TYPEFLAG_FHIDDEN) != 0, each.hidden);
    }
    // The class: a creatable control whose default interface and default source are the two.
    InterfacePtr<ITypeInfo> coclass = typeInfoOf(library.get(), plugcompo::classId);
    const TypeAttributes* attributes = nullptr;
    ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(attributes->flags & TYPEFLAG_FCANCREATE);
    EXPECT_TRUE(attributes->flags & TYPEFLAG_FCONTROL);
    ASSERT_EQ(attributes->implementedCount, 2);
    int32_t flags[2] = {};
    ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags[0]), S_OK);
    ASSERT_EQ(coclass->GetImplTypeFlags(1, &flags[1]), S_OK);
    EXPECT_EQ(flags[0], IMPLTYPEFLAG_FDEFAULT);
    EXPECT_EQ(flags[1], IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
}

TEST_F(PlugCompoControl, CreatedByProgIdGetsItsViewAtTheFirstIdlePass)
{
    getVandrel()->setCurrentComponent(Str("TextScriptSrc"));
    ControlSite::Placement placement;
    placement.style = ws::visible;
    placement.rect = {10, 10, 90, 50};
    placement.parent = m_page;
    ASSERT_EQ(ControlSite::create(plugcompo::progId, placement, m_site), S_OK);
    auto* control = dynamic_cast<CPlugCompoCtrl*>(static_cast<IDispatch*>(m_site->dispatch().get()));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isWindowCreated());
    EXPECT_FALSE(control->view()) << "the view waits for the idle pass";
    idlePass();
    ASSERT_TRUE(control->view());
    ASSERT_TRUE(control->view()->processor);
    EXPECT_STREQ(control->view()->processor->getType()->name(), "TextScriptSrc");
}

TEST_F(PlugCompoControl, InjectAndSendRoundTripThroughTwoControls)
{
    CPlugCompoCtrl* source = create("IntegerScriptSrc");
    InterfacePtr<ControlSite> sourceSite = m_site;
    CPlugCompoCtrl* sink = create("RealScriptSink");
    ASSERT_TRUE(source && sink);
    idlePass();
    ASSERT_TRUE(source->view() && sink->view());
    auto events = makeObject<EventSink>();
    advise(events.get());
    // The sink's input takes reals: send one through its input by hand, as a connection would.
    sink->view()->processor->findInput(Str("val"))->receive(makeObj<RealTk>(0.1f));
    sink->view()->processor->findInput(Str("val"))->receive(makeObj<RealTk>(2.5f));
    EXPECT_TRUE(events->events.empty());
    idlePass();
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].id, plugcompo::sendReal);
    ASSERT_EQ(events->events[0].arguments.size(), 1u);
    EXPECT_EQ(events->events[0].arguments[0].type(), VT_R8);
    EXPECT_EQ(events->events[0].arguments[0].r8(), double(0.1f));
    EXPECT_NEAR(events->events[0].arguments[0].r8(), 0.100000001490116, 1e-15);
    EXPECT_EQ(events->events[1].arguments[0].r8(), 2.5);

    // InjectInteger on a control whose processor is no integer source is not supported: no event.
    auto sinkDispatch = m_site->dispatch();
    EXPECT_EQ(invokeDispatch(sinkDispatch.get(), plugcompo::injectInteger, DISPATCH_METHOD, {Variant(int32_t(3))}),
              DISP_E_MEMBERNOTFOUND);
    auto sourceDispatch = sourceSite->dispatch();
    EXPECT_EQ(invokeDispatch(sourceDispatch.get(), plugcompo::injectInteger, DISPATCH_METHOD, {Variant(int32_t(3))}), S_OK);
    idlePass();
    EXPECT_EQ(events->events.size(), 2u);
    sourceSite->destroy();
}

TEST_F(PlugCompoControl, InjectTextRunsTheNetworkAndSendTextFiresAtTheNextIdlePass)
{
    CPlugCompoCtrl* source = create("TextScriptSrc");
    InterfacePtr<ControlSite> sourceSite = m_site;
    CPlugCompoCtrl* sink = create("TextScriptSink");
    ASSERT_TRUE(source && sink);
    idlePass();
    ASSERT_TRUE(source->view() && sink->view());
    EXPECT_EQ(source->view()->getContainer(), sink->view()->getContainer());
    EXPECT_EQ(parentOf(source->view()->getControlWindow()), m_page);
    ASSERT_TRUE(connectPorts(source->view()->processor->findOutput(Str("val")),
                             sink->view()->processor->findInput(Str("val"))));
    auto events = makeObject<EventSink>();
    advise(events.get());
    auto dispatch = sourceSite->dispatch();
    EXPECT_EQ(invokeDispatch(dispatch.get(), plugcompo::injectText, DISPATCH_METHOD, {Variant(u"caf\u00e9")}), S_OK);
    EXPECT_EQ(invokeDispatch(dispatch.get(), plugcompo::injectText, DISPATCH_METHOD, {Variant(u"")}), S_OK);
    EXPECT_TRUE(events->events.empty()) << "no event inside the call";
    idlePass();
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].id, plugcompo::sendText);
    EXPECT_EQ(events->events[0].arguments[0].text(), u"caf\u00e9");
    EXPECT_EQ(events->events[1].arguments[0].text(), u"");
    idlePass();
    EXPECT_EQ(events->events.size(), 2u);
    sourceSite->destroy();
}

TEST_F(PlugCompoControl, SendBooleanIsAnAutomationBooleanAndInsertControlFiresAtOnce)
{
    CPlugCompoCtrl* control = create("BooleanScriptSink");
    ASSERT_NE(control, nullptr);
    idlePass();
    auto events = makeObject<EventSink>();
    advise(events.get());
    control->view()->processor->findInput(Str("val"))->receive(makeObj<BoolTk>(true));
    control->view()->processor->findInput(Str("val"))->receive(makeObj<BoolTk>(false));
    control->insertControl(Str("{X}"), 1, 80, 40);
    ASSERT_EQ(events->events.size(), 1u) << "InsertControl at once";
    EXPECT_EQ(events->events[0].id, plugcompo::insertControl);
    ASSERT_EQ(events->events[0].arguments.size(), 4u);
    EXPECT_EQ(events->events[0].arguments[1].type(), VT_I2);
    idlePass();
    ASSERT_EQ(events->events.size(), 3u);
    EXPECT_EQ(events->events[1].arguments[0].type(), VT_BOOL);
    EXPECT_EQ(events->events[1].arguments[0].boolValue(), -1);
    EXPECT_EQ(events->events[2].arguments[0].boolValue(), 0);
}

TEST_F(PlugCompoControl, ASavedModifiedControlLoadsBackItsProcessor)
{
    CPlugCompoCtrl* control = create("IntegerScriptSink");
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isTrackingStarted());
    auto persist = InterfacePtr<IPersistStreamInit>::query(m_site->control());
    // Not modified: only the version and the platform's own properties are written.
    control->setModifiedState(false);
    auto unmodified = std::make_shared<VectorByteStore>();
    ASSERT_EQ(persist->Save(createStreamOnStore(unmodified).get(), false), S_OK);
    control->setModified();
    EXPECT_EQ(persist->IsDirty(), S_OK);
    auto block = std::make_shared<VectorByteStore>();
    ASSERT_EQ(persist->Save(createStreamOnStore(block).get(), true), S_OK);
    EXPECT_GT(block->bytes().size(), unmodified->bytes().size() + 4);

    // Another control of another component takes the texts: its view is rebuilt from them.
    m_site->destroy();
    CPlugCompoCtrl* other = create("TextScriptSrc");
    ASSERT_NE(other, nullptr);
    ASSERT_STREQ(other->view()->processor->getType()->name(), "TextScriptSrc");
    auto otherPersist = InterfacePtr<IPersistStreamInit>::query(m_site->control());
    ASSERT_EQ(otherPersist->Load(createStreamOnStore(block).get()), S_OK);
    ASSERT_TRUE(other->view());
    EXPECT_STREQ(other->view()->processor->getType()->name(), "IntegerScriptSink");
}

TEST_F(PlugCompoControl, DestroyedBeforeTheFirstIdlePassTheCreationCommandNeverRuns)
{
    getVandrel()->setCurrentComponent(Str("TextScriptSrc"));
    ControlSite::Placement placement;
    placement.rect = {10, 10, 90, 50};
    placement.parent = m_page;
    ASSERT_EQ(ControlSite::create(plugcompo::progId, placement, m_site), S_OK);
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 1);
    m_site->destroy();
    m_site = nullptr;
    EXPECT_NO_THROW(idlePass());
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
}

// What a control's save wrote: the version and the platform's own properties, then the texts.
struct SavedState {
    uint32_t version = 0;
    int32_t width = 0, height = 0;
    uint32_t stockMask = 0;
    std::vector<std::string> texts;
};

SavedState readSaved(const std::shared_ptr<VectorByteStore>& block, size_t textCount)
{
    SavedState saved;
    auto stream = createStreamOnStore(block);
    Archive archive(stream.get(), Archive::Mode::load);
    saved.version = archive.readUint32();
    saved.width = archive.readInt32();
    saved.height = archive.readInt32();
    saved.stockMask = archive.readUint32();
    for (size_t i = 0; i < textCount; ++i)
        saved.texts.push_back(archive.readText());
    return saved;
}

std::shared_ptr<VectorByteStore> save(ControlSite* site, bool clearDirty = false)
{
    auto block = std::make_shared<VectorByteStore>();
    auto persist = InterfacePtr<IPersistStreamInit>::query(site->control());
    EXPECT_EQ(persist->Save(createStreamOnStore(block).get(), clearDirty), S_OK);
    return block;
}

TEST_F(PlugCompoControl, BeforeTrackingASaveWritesOnlyTheHeaderAndAfterAChangeAllFourTexts)
{
    getVandrel()->setCurrentComponent(Str("IntegerScriptSink"));
    ControlSite::Placement placement;
    placement.rect = {10, 10, 90, 50};
    placement.parent = m_page;
    ASSERT_EQ(ControlSite::create(plugcompo::progId, placement, m_site), S_OK);
    auto* control = dynamic_cast<CPlugCompoCtrl*>(static_cast<IDispatch*>(m_site->dispatch().get()));
    ASSERT_NE(control, nullptr);
    ASSERT_FALSE(control->isTrackingStarted());
    control->setModified();
    EXPECT_FALSE(control->isModified()) << "no mark before tracking";
    static_cast<ControlBase*>(control)->setModified(true);   // the platform's dirty flag alone
    const auto early = save(m_site.get());
    const SavedState header = readSaved(early, 0);
    EXPECT_EQ(header.version, 0x00010000u);
    EXPECT_EQ(early->bytes().size(), 16u) << "version, extent and stock mask only";

    idlePass();   // the new view starts tracking and marks the control modified
    ASSERT_TRUE(control->view());
    ASSERT_TRUE(control->isTrackingStarted());
    ASSERT_TRUE(control->isModified());
    const auto full = save(m_site.get(), true);
    const SavedState saved = readSaved(full, 4);
    EXPECT_EQ(saved.version, header.version);
    EXPECT_EQ(saved.width, header.width);
    EXPECT_EQ(saved.height, header.height);
    EXPECT_EQ(saved.stockMask, header.stockMask);
    const std::vector<std::string> expected = {control->view()->buildPresentationData().c_str(),
                                               control->view()->buildStoredData().c_str(), "", ""};
    EXPECT_EQ(saved.texts, expected);
    EXPECT_NE(saved.texts[0], "");
    EXPECT_NE(saved.texts[1].find("IntegerScriptSink"), std::string::npos);
    {
        auto stream = createStreamOnStore(full);
        Archive archive(stream.get(), Archive::Mode::load);
        archive.skip(16);
        for (int i = 0; i < 4; ++i)
            archive.readText();
        EXPECT_TRUE(archive.atEnd()) << "nothing after the four texts";
    }

    // Saved with the dirty flag cleared: tracking but unmodified, the header again. Saved over
    // the block it came from, the four earlier texts stay behind it and a load reads them.
    EXPECT_FALSE(control->isModified());
    EXPECT_EQ(save(m_site.get())->bytes().size(), 16u);
    auto persist = InterfacePtr<IPersistStreamInit>::query(m_site->control());
    ASSERT_EQ(persist->Save(createStreamOnStore(full).get(), false), S_OK);
    EXPECT_EQ(readSaved(full, 4).texts, expected);
    getVandrel()->setCurrentComponent(Str("TextScriptSrc"));
    ASSERT_EQ(persist->Load(createStreamOnStore(full).get()), S_OK);
    ASSERT_TRUE(control->view());
    EXPECT_STREQ(control->view()->processor->getType()->name(), "IntegerScriptSink");
}

TEST_F(PlugCompoControl, ALoadBeforeTheWindowExistsIsIgnoredAndTheCurrentComponentAppearsAtIdle)
{
    // Texts of an integer sink, saved by a control of its own.
    ASSERT_TRUE(create("IntegerScriptSink"));
    const auto block = save(m_site.get());
    ASSERT_EQ(readSaved(block, 4).texts.size(), 4u);
    m_site->destroy();
    m_site = nullptr;

    getVandrel()->setCurrentComponent(Str("TextScriptSrc"));
    InterfacePtr<IUnknown> object;
    ASSERT_EQ(createInstance(plugcompo::progId, IUnknown::iid, object.receiveVoid()), S_OK);
    auto dispatch = InterfacePtr<IDispatch>::query(object.get());
    auto* control = dynamic_cast<CPlugCompoCtrl*>(dispatch.get());
    ASSERT_NE(control, nullptr);
    auto persist = InterfacePtr<IPersistStreamInit>::query(object.get());
    ASSERT_EQ(persist->Load(createStreamOnStore(block).get()), S_OK);
    EXPECT_FALSE(control->isWindowCreated());
    EXPECT_FALSE(control->view()) << "the texts are dropped";
    idlePass();
    EXPECT_FALSE(control->view());

    ControlSite::Placement placement;
    placement.rect = {10, 10, 90, 50};
    placement.parent = m_page;
    ASSERT_EQ(ControlSite::host(object.get(), placement, m_site), S_OK);
    EXPECT_TRUE(control->isWindowCreated());
    EXPECT_FALSE(control->view()) << "the view waits for the idle pass";
    idlePass();
    ASSERT_TRUE(control->view());
    ASSERT_TRUE(control->view()->processor);
    EXPECT_STREQ(control->view()->processor->getType()->name(), "TextScriptSrc");

    // With the window there, the same load replaces the view.
    ASSERT_EQ(persist->Load(createStreamOnStore(block).get()), S_OK);
    ASSERT_TRUE(control->view());
    EXPECT_STREQ(control->view()->processor->getType()->name(), "IntegerScriptSink");
}

// An engine failure, a library failure and a foreign throw raised inside a network run.
class ThrowingTextSink : public StdProcessor {
    VN_OBJ(ThrowingTextSink)
    VN_EV_INPUT(val);
    ThrowingTextSink() { declareInput<&ThrowingTextSink::onVal>(val, "TextToken"); }
    void onVal(Ref<TextToken> token)
    {
        const std::string text = token->value().c_str();
        if (text == "engine")
            throw ConcreteUndefinedExcep("ThrowingTextSink");
        if (text == "library")
            throw std::runtime_error("library failure");
        if (text == "foreign")
            throw 7;
        ++s_passed;
    }
    static inline int s_passed = 0;
};
VN_REGISTER_PROCESSOR(ThrowingTextSink, "ControlTest", "throws for some texts");

TEST_F(PlugCompoControl, AFailureInsideInjectNeverReachesTheHostAndTheNextInjectWorks)
{
    CPlugCompoCtrl* source = create("TextScriptSrc");
    InterfacePtr<ControlSite> sourceSite = m_site;
    CPlugCompoCtrl* thrower = create("ThrowingTextSink");
    InterfacePtr<ControlSite> throwerSite = m_site;
    CPlugCompoCtrl* sink = create("TextScriptSink");
    ASSERT_TRUE(source && thrower && sink);
    idlePass();
    ASSERT_TRUE(source->view() && thrower->view() && sink->view());
    ASSERT_TRUE(connectPorts(source->view()->processor->findOutput(Str("val")),
                             thrower->view()->processor->findInput(Str("val"))));
    ASSERT_TRUE(connectPorts(source->view()->processor->findOutput(Str("val")),
                             sink->view()->processor->findInput(Str("val"))));
    auto events = makeObject<EventSink>();
    advise(events.get());
    auto dispatch = sourceSite->dispatch();
    ThrowingTextSink::s_passed = 0;

    struct Case {
        const char16_t* text;
        std::u16string description;
    };
    const Case cases[] = {
        {u"engine", utf16FromAnsi(ConcreteUndefinedExcep("ThrowingTextSink").description())},
        {u"library", u"library failure"},
        {u"foreign", u"Unknown failure"},
    };
    for (const Case& each : cases) {
        ExcepInfo exception;
        EXPECT_EQ(invokeDispatch(dispatch.get(), plugcompo::injectText, DISPATCH_METHOD, {Variant(each.text)}, nullptr,
                                 &exception),
                  DISP_E_EXCEPTION);
        EXPECT_EQ(exception.scode, E_FAIL);
        EXPECT_EQ(bstrView(exception.source), u"VNCore");
        EXPECT_EQ(bstrView(exception.description), each.description);
        EXPECT_NO_THROW(idlePass());
    }
    // The control, its network and the host go on: the next value runs the whole network.
    const size_t before = events->events.size();
    EXPECT_EQ(invokeDispatch(dispatch.get(), plugcompo::injectText, DISPATCH_METHOD, {Variant(u"fine")}), S_OK);
    EXPECT_EQ(ThrowingTextSink::s_passed, 1);
    idlePass();
    ASSERT_EQ(events->events.size(), before + 1);
    EXPECT_EQ(events->events.back().id, plugcompo::sendText);
    EXPECT_EQ(events->events.back().arguments[0].text(), u"fine");
    throwerSite->destroy();
    sourceSite->destroy();
}

TEST_F(PlugCompoControl, ThePropertiesVerbShowsTheEmptyDefaultFrameAndChangesNothing)
{
    CPlugCompoCtrl* control = create("IntegerScriptSink");
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->view());
    Obj* processor = control->view()->processor.get();
    static_cast<ControlBase*>(control)->setModified(false);
    auto object = InterfacePtr<IOleObject>::query(m_site->control());
    ASSERT_TRUE(object);
    uint32_t status = 0;
    ASSERT_EQ(object->GetMiscStatus(&status), S_OK);
    EXPECT_EQ(status, 0x20191u);
    auto dispatch = m_site->dispatch();
    uint32_t count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(object->DoVerb(OLEIVERB_PROPERTIES), S_OK);
    EXPECT_EQ(control->view()->processor.get(), processor);
    EXPECT_FALSE(control->isModified());
    EXPECT_TRUE(isWindow(m_site->window()));
}

TEST_F(PlugCompoControl, EachInjectMethodDeliversItsConvertedValueAndNothingWithoutAView)
{
    // Without a view (before the first idle pass) every method answers S_OK and does nothing.
    getVandrel()->setCurrentComponent(Str("IntegerScriptSrc"));
    ControlSite::Placement placement;
    placement.rect = {10, 10, 90, 50};
    placement.parent = m_page;
    ASSERT_EQ(ControlSite::create(plugcompo::progId, placement, m_site), S_OK);
    {
        auto early = m_site->dispatch();
        EXPECT_EQ(invokeDispatch(early.get(), plugcompo::injectSignal, DISPATCH_METHOD, {}), S_OK);
        EXPECT_EQ(invokeDispatch(early.get(), plugcompo::injectBoolean, DISPATCH_METHOD, {Variant(int32_t(1))}), S_OK);
        EXPECT_EQ(invokeDispatch(early.get(), plugcompo::injectInteger, DISPATCH_METHOD, {Variant(int32_t(1))}), S_OK);
        EXPECT_EQ(invokeDispatch(early.get(), plugcompo::injectReal, DISPATCH_METHOD, {Variant(1.0)}), S_OK);
        EXPECT_EQ(invokeDispatch(early.get(), plugcompo::injectText, DISPATCH_METHOD, {Variant(u"x")}), S_OK);
        EXPECT_EQ(getVandrel()->pendingCommandCount(), 1) << "only the creation command waits";
    }
    m_site->destroy();
    m_site = nullptr;

    struct Case {
        const char* source;
        const char* sink;
        const char* port;
        DispId method;
        std::vector<Variant> arguments;
        DispId event;
        std::function<void(const std::vector<Variant>&)> check;
    };
    const Case cases[] = {
        {"SignalScriptSrc", "SignalScriptSink", "sig", plugcompo::injectSignal, {}, plugcompo::sendSignal,
         [](const std::vector<Variant>& sent) { EXPECT_TRUE(sent.empty()); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(int32_t(2))},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), -1); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(int32_t(-1))},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), -1); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(int32_t(0))},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), 0); }},
        // A value as CBool takes it: a text names its truth or is a number's text; 0.4 is no 0.
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(u"false")},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), 0); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(u"True")},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), -1); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(u" FALSE ")},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), 0); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(u"12")},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), -1); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(u"0")},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), 0); }},
        {"BooleanScriptSrc", "BooleanScriptSink", "val", plugcompo::injectBoolean, {Variant(0.4)},
         plugcompo::sendBoolean, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).boolValue(), -1); }},
        {"IntegerScriptSrc", "IntegerScriptSink", "val", plugcompo::injectInteger, {Variant(int32_t(-2147483647 - 1))},
         plugcompo::sendInteger, [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).i4(), -2147483647 - 1); }},
        {"RealScriptSrc", "RealScriptSink", "val", plugcompo::injectReal, {Variant(0.1)}, plugcompo::sendReal,
         [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).r8(), double(0.1f)); }},
        {"RealScriptSrc", "RealScriptSink", "val", plugcompo::injectReal, {Variant(1e39)}, plugcompo::sendReal,
         [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).r8(), std::numeric_limits<double>::infinity()); }},
        {"TextScriptSrc", "TextScriptSink", "val", plugcompo::injectText, {Variant(u"abc")}, plugcompo::sendText,
         [](const std::vector<Variant>& sent) { EXPECT_EQ(sent.at(0).text(), u"abc"); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.source) + " " + std::to_string(each.method));
        CPlugCompoCtrl* source = create(each.source);
        InterfacePtr<ControlSite> sourceSite = m_site;
        CPlugCompoCtrl* sink = create(each.sink);
        ASSERT_TRUE(source && sink && source->view() && sink->view());
        ASSERT_TRUE(connectPorts(source->view()->processor->findOutput(Str(each.port)),
                                 sink->view()->processor->findInput(Str(each.port))));
        auto events = makeObject<EventSink>();
        advise(events.get());
        auto dispatch = sourceSite->dispatch();
        EXPECT_EQ(invokeDispatch(dispatch.get(), each.method, DISPATCH_METHOD, each.arguments), S_OK);
        EXPECT_TRUE(events->events.empty());
        idlePass();
        ASSERT_EQ(events->events.size(), 1u);
        EXPECT_EQ(events->events[0].id, each.event);
        each.check(events->events[0].arguments);
        sourceSite->destroy();
        m_site->destroy();
        m_site = nullptr;
        idlePass();
    }
}

// The engine's texts end at their first NUL: a text holding one is refused whole, with its
// position, and nothing is sent; a text that names no truth is a type mismatch for InjectBoolean.
TEST_F(PlugCompoControl, InjectRefusesATextItCannotSendWholeAndSendsNothing)
{
    auto events = makeObject<EventSink>();
    CPlugCompoCtrl* text = create("TextScriptSrc");
    InterfacePtr<ControlSite> textSite = m_site;
    CPlugCompoCtrl* textSink = create("TextScriptSink");
    InterfacePtr<ControlSite> textSinkSite = m_site;
    advise(events.get());
    CPlugCompoCtrl* boolean = create("BooleanScriptSrc");
    InterfacePtr<ControlSite> booleanSite = m_site;
    CPlugCompoCtrl* booleanSink = create("BooleanScriptSink");
    advise(events.get());
    ASSERT_TRUE(text && textSink && boolean && booleanSink);
    ASSERT_TRUE(connectPorts(text->view()->processor->findOutput(Str("val")), textSink->view()->processor->findInput(Str("val"))));
    ASSERT_TRUE(connectPorts(boolean->view()->processor->findOutput(Str("val")),
                             booleanSink->view()->processor->findInput(Str("val"))));
    ExcepInfo exception;
    EXPECT_EQ(invokeDispatch(textSite->dispatch().get(), plugcompo::injectText, DISPATCH_METHOD,
                             {Variant(std::u16string_view(u"a\0b", 3))}, nullptr, &exception),
              DISP_E_EXCEPTION);
    EXPECT_EQ(bstrView(exception.source), u"VNCore");
    EXPECT_EQ(bstrView(exception.description), u"InjectText: the text holds a NUL character (Chr(0)) at position 2, and a "
                                               u"text sent into a network ends at its first NUL; nothing was sent");
    EXPECT_EQ(invokeDispatch(booleanSite->dispatch().get(), plugcompo::injectBoolean, DISPATCH_METHOD, {Variant(u"maybe")}),
              DISP_E_TYPEMISMATCH);
    idlePass();
    EXPECT_TRUE(events->events.empty());
    // The same controls send what they can send whole.
    EXPECT_EQ(invokeDispatch(textSite->dispatch().get(), plugcompo::injectText, DISPATCH_METHOD, {Variant(u"ab")}), S_OK);
    EXPECT_EQ(invokeDispatch(booleanSite->dispatch().get(), plugcompo::injectBoolean, DISPATCH_METHOD, {Variant(u"false")}),
              S_OK);
    idlePass();
    ASSERT_EQ(events->events.size(), 2u);
    textSite->destroy();
    textSinkSite->destroy();
    booleanSite->destroy();
}

// Each Inject method is supported by a control whose processor is the source of its kind only;
// on any other it answers DISP_E_MEMBERNOTFOUND (error 438 to a script) and sends nothing.
TEST_F(PlugCompoControl, AnInjectMethodOfAnotherKindOfProcessorIsNotSupported)
{
    struct Call {
        DispId method;
        std::vector<Variant> arguments;
    };
    const Call calls[] = {
        {plugcompo::injectSignal, {}},
        {plugcompo::injectBoolean, {Variant(int32_t(1))}},
        {plugcompo::injectInteger, {Variant(int32_t(7))}},
        {plugcompo::injectReal, {Variant(1.5)}},
        {plugcompo::injectText, {Variant(u"x")}},
    };
    struct Row {
        const char* processor;
        DispId supported; // 0: none
    };
    const Row rows[] = {
        {"SignalScriptSrc", plugcompo::injectSignal}, {"BooleanScriptSrc", plugcompo::injectBoolean},
        {"IntegerScriptSrc", plugcompo::injectInteger}, {"RealScriptSrc", plugcompo::injectReal},
        {"TextScriptSrc", plugcompo::injectText}, {"TextScriptSink", 0}, {"TextDisplay", 0}, {"IntCounter", 0},
    };
    for (const Row& row : rows) {
        CPlugCompoCtrl* control = create(row.processor);
        ASSERT_TRUE(control && control->view()) << row.processor;
        auto dispatch = m_site->dispatch();
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(row.processor) + " method " + std::to_string(call.method));
            EXPECT_EQ(invokeDispatch(dispatch.get(), call.method, DISPATCH_METHOD, call.arguments),
                      call.method == row.supported ? S_OK : DISP_E_MEMBERNOTFOUND);
        }
        m_site->destroy();
        m_site = nullptr;
        idlePass();
    }
}

// Counts the tokens reaching its one data input.
class TokenCounter : public StdProcessor {
    VN_OBJ(TokenCounter)
    VN_DATA_INPUT(val);
    explicit TokenCounter(const Ref<TypeRef>& tokenType) { declareInput<&TokenCounter::onVal>(val, tokenType); }
    void onVal(Ref<Token>) { ++count; }
    int count = 0;
};

// In a control the change notifications of a text window reach its processor (the control's
// window reflects them), and a one-line window notifies a text set by the program too: a
// restored text must still send once and leave the control unmodified; a user's edit sends
// once and marks it.
TEST_F(PlugCompoControl, ARestoredTextSendsOnceAndAnEditSendsOnceAndMarksTheControl)
{
    struct Case {
        const char* component;
        std::function<RichTextEditor*(Processor&)> editorOf;
    };
    const Case cases[] = {
        {"TextConstant", [](Processor& p) { return dynamic_cast<StrConstant&>(p).getEditor(); }},
        {"IntegerConstant", [](Processor& p) { return dynamic_cast<StrConstant&>(p).getEditor(); }},
        {"TextEdit", [](Processor& p) { return dynamic_cast<StrEdit&>(p).getEditor(); }},
        {"TextSeqConst", [](Processor& p) { return dynamic_cast<MultiLineConstPro&>(p).getEditor(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.component);
        CPlugCompoCtrl* control = create(each.component);
        ASSERT_TRUE(control && control->view());
        Ref<Processor> processor = control->view()->processor;
        RichTextEditor* editor = each.editorOf(*processor);
        ASSERT_NE(editor, nullptr);
        Ref<OutputPort> val = processor->findOutput(Str("val"));
        ASSERT_TRUE(val);
        Ref<TokenCounter> counter = makeObj<TokenCounter>(val->getTokenType());
        ASSERT_TRUE(connectPorts(val, Ref<InputPort>(counter->val.get()), nullptr, nullptr));   // a loose probe
        control->setModifiedState(false);

        processor->setProjectData(makeObj<TextElt>(Str("12")));
        EXPECT_EQ(std::string(editor->getText().c_str()), "12");
        EXPECT_EQ(counter->count, 1) << "a restore sends once";
        EXPECT_FALSE(control->isModified()) << "a restore is no edit";

        sendMessage(editor->handle(), em::setSelection, 2, 2);   // the user types 3 after the text
        sendMessage(editor->handle(), em::replaceSelection, 1, LParam("3"));
        EXPECT_EQ(std::string(editor->getText().c_str()), "123");
        EXPECT_EQ(counter->count, 2) << "an edit sends once";
        EXPECT_TRUE(control->isModified());
        counter->disconnectAll();
        m_site->destroy();
        m_site = nullptr;
        idlePass();
    }
}

} // namespace

#endif
