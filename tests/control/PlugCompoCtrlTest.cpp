// The PlugCompo control through the platform's containment: registered with regsvr into a
// temporary registry, created by its ProgID, its type library read back, its view made at the
// first idle pass, Inject methods reaching the network and Send events reaching the host.
#if defined(VN_REGSVR) && defined(VNCORE_LIBRARY)

#include "ControlTestSupport.h"

#include "platform/com/TemporaryRegistry.h"

#include "control/PlugCompoCtrl.h"
#include "control/PlugCompoIds.h"
#include "platform/com/ControlSite.h"
#include "platform/com/TypeLibrary.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"

#include <cstdlib>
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
        getVandrel()->onIdle();
    }
    void TearDown() override
    {
        if (m_site)
            m_site->destroy();
        m_site = nullptr;
        getVandrel()->onIdle();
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
        getVandrel()->onIdle();   // the view is made of the current component at the idle pass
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
    getVandrel()->onIdle();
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
    getVandrel()->onIdle();
    ASSERT_TRUE(source->view() && sink->view());
    auto events = makeObject<EventSink>();
    advise(events.get());
    // The sink's input takes reals: send one through its input by hand, as a connection would.
    sink->view()->processor->findInput(Str("val"))->receive(makeObj<RealTk>(0.1f));
    sink->view()->processor->findInput(Str("val"))->receive(makeObj<RealTk>(2.5f));
    EXPECT_TRUE(events->events.empty());
    getVandrel()->onIdle();
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].id, plugcompo::sendReal);
    ASSERT_EQ(events->events[0].arguments.size(), 1u);
    EXPECT_EQ(events->events[0].arguments[0].type(), VT_R8);
    EXPECT_EQ(events->events[0].arguments[0].r8(), double(0.1f));
    EXPECT_NEAR(events->events[0].arguments[0].r8(), 0.100000001490116, 1e-15);
    EXPECT_EQ(events->events[1].arguments[0].r8(), 2.5);

    // InjectInteger on a control whose processor is no integer source does nothing.
    auto sinkDispatch = m_site->dispatch();
    EXPECT_EQ(invokeDispatch(sinkDispatch.get(), plugcompo::injectInteger, DISPATCH_METHOD, {Variant(int32_t(3))}), S_OK);
    auto sourceDispatch = sourceSite->dispatch();
    EXPECT_EQ(invokeDispatch(sourceDispatch.get(), plugcompo::injectInteger, DISPATCH_METHOD, {Variant(int32_t(3))}), S_OK);
    getVandrel()->onIdle();
    EXPECT_EQ(events->events.size(), 2u);
    sourceSite->destroy();
}

TEST_F(PlugCompoControl, InjectTextRunsTheNetworkAndSendTextFiresAtTheNextIdlePass)
{
    CPlugCompoCtrl* source = create("TextScriptSrc");
    InterfacePtr<ControlSite> sourceSite = m_site;
    CPlugCompoCtrl* sink = create("TextScriptSink");
    ASSERT_TRUE(source && sink);
    getVandrel()->onIdle();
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
    getVandrel()->onIdle();
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].id, plugcompo::sendText);
    EXPECT_EQ(events->events[0].arguments[0].text(), u"caf\u00e9");
    EXPECT_EQ(events->events[1].arguments[0].text(), u"");
    getVandrel()->onIdle();
    EXPECT_EQ(events->events.size(), 2u);
    sourceSite->destroy();
}

TEST_F(PlugCompoControl, SendBooleanIsAnAutomationBooleanAndInsertControlFiresAtOnce)
{
    CPlugCompoCtrl* control = create("BooleanScriptSink");
    ASSERT_NE(control, nullptr);
    getVandrel()->onIdle();
    auto events = makeObject<EventSink>();
    advise(events.get());
    control->view()->processor->findInput(Str("val"))->receive(makeObj<BoolTk>(true));
    control->view()->processor->findInput(Str("val"))->receive(makeObj<BoolTk>(false));
    control->insertControl(Str("{X}"), 1, 80, 40);
    ASSERT_EQ(events->events.size(), 1u) << "InsertControl at once";
    EXPECT_EQ(events->events[0].id, plugcompo::insertControl);
    ASSERT_EQ(events->events[0].arguments.size(), 4u);
    EXPECT_EQ(events->events[0].arguments[1].type(), VT_I2);
    getVandrel()->onIdle();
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
    EXPECT_NO_THROW(getVandrel()->onIdle());
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
}

} // namespace

#endif
