// The project components on a page inside a host frame window, as a host shows a project: the
// frame is the active window of the thread, the page a child of it, each control a child of
// the page. Session and MainWindow act on the frame; ProjectConfig sets the engine's base path
// and dictionary; Container sets its work screen's look, reports the page's client size at
// idle, and keeps the screen's layers with its control.
#include "SystemTestSupport.h"

#include "core/Vandrel.h"
#include "ide/Layers.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "tests/components/widgets/WidgetScreenFixture.h"
#include "tokens/Dictionaries.h"
#include "tokens/OptionTokens.h"

#include <memory>

namespace system_test {
namespace {

using ide_test::FakeStateMan;
using ide_test::processorOf;

class ProjectScreenTest : public vn::testing::WidgetScreenFixture {
protected:
    ProjectScreenTest() : WidgetScreenFixture(plat::Rect{10, 10, 90, 50}) {}

    void SetUp() override
    {
        WidgetScreenFixture::SetUp();
        plat::CreateParams params;
        params.text = "Host";
        params.style = plat::ws::overlappedWindow | plat::ws::visible;
        params.rect = {0, 0, 640, 480};
        params.procedure = [this](plat::WindowHandle window, plat::MessageId message, plat::WParam wParam,
                                  plat::LParam lParam) -> plat::LResult {
            if (message == plat::wm::close) {
                ++closeRequests;   // the host would end here; the test keeps its frame
                return 0;
            }
            if (message == plat::wm::windowPositionChanged)
                ++framePositionChanges;
            return plat::defaultWindowProcedure(window, message, wParam, lParam);
        };
        frame = plat::createWindow(params);
        m_windows.push_back(frame);
        screen = childPage(frame);
        plat::setActiveWindow(frame);
        pump();
        closeRequests = 0;
        framePositionChanges = 0;
    }
    void TearDown() override
    {
        for (Ref<ProcessorView>& view : m_views)
            if (view->getControlWindow() && plat::isWindow(view->getControlWindow()))
                view->close();
        WidgetScreenFixture::TearDown();
        m_manager->setBasePath(Str());
        m_manager->setDictionary(Ref<Obj>());
    }
    // A visible page (a play screen) inside the frame.
    plat::WindowHandle childPage(plat::WindowHandle parent, plat::Rect rect = {0, 0, 400, 300})
    {
        plat::CreateParams params;
        params.style = plat::ws::visible | plat::ws::child;
        params.rect = rect;
        params.parent = parent;
        plat::WindowHandle made = plat::createWindow(params);
        m_windows.push_back(made);
        return made;
    }
    // A control of that type on a page, tracked by its own state manager.
    Ref<ProcessorView> placeOn(plat::WindowHandle page, const char* type, FakeStateMan* tracker = nullptr)
    {
        hosts.push_back(std::make_unique<vn::testing::HostWindow>(page, plat::Rect{10, 10, 90, 50}));
        m_manager->setCurrentComponent(Str(type));
        Ref<ProcessorView> view = makeObj<ProcessorView>(hosts.back()->handle(), tracker ? tracker : &stateMan, nullptr, true);
        m_views.push_back(view);
        return view;
    }
    struct SavedControl {
        Str presentation;
        Str stored;
    };
    static SavedControl save(const Ref<ProcessorView>& view)
    {
        return {view->buildPresentationData(), view->buildStoredData()};
    }
    // A control loaded from its saved texts onto a page.
    Ref<ProcessorView> loadOn(plat::WindowHandle page, const SavedControl& saved, FakeStateMan* tracker = nullptr)
    {
        hosts.push_back(std::make_unique<vn::testing::HostWindow>(page, plat::Rect{10, 10, 90, 50}));
        Ref<ProcessorView> view = makeObj<ProcessorView>(hosts.back()->handle(), tracker ? tracker : &stateMan, nullptr,
                                                         saved.presentation, saved.stored);
        m_views.push_back(view);
        return view;
    }
    void setInput(const Ref<ProcessorView>& view, const char* input, const Ref<Token>& token)
    {
        component_test::ComponentNetwork::inject(processorOf(view), input, token);
    }
    Ref<SysProbe> watch(const Ref<ProcessorView>& view, const char* output)
    {
        Ref<SysProbe> probe = watchOutput(processorOf(view), output, log);
        helpers.push_back(probe);
        return probe;
    }
    plat::Size clientSize(plat::WindowHandle window)
    {
        plat::Rect client;
        plat::clientRect(window, client);
        return {client.right - client.left, client.bottom - client.top};
    }
    std::string sizeLine(plat::WindowHandle window)
    {
        const plat::Size size = clientSize(window);
        return "paneSize " + std::to_string(size.cx) + " x " + std::to_string(size.cy);
    }

    plat::WindowHandle frame;
    int closeRequests = 0;
    int framePositionChanges = 0;
    SysLog log;
};

// --- Session ---------------------------------------------------------------------------------------

TEST_F(ProjectScreenTest, ExitPostsACloseRequestToTheActiveHostWindow)
{
    Ref<ProcessorView> session = placeOn(screen, "Session");
    setInput(session, "exit", signal());
    setInput(session, "exit", signal());
    EXPECT_EQ(closeRequests, 0) << "posted, not sent";
    pump();
    EXPECT_EQ(closeRequests, 2) << "one request per signal";
}

TEST_F(ProjectScreenTest, ExitWhileTheHostIsNotActiveDoesNothing)
{
    Ref<ProcessorView> session = placeOn(screen, "Session");
    plat::deactivateApplication();
    setInput(session, "exit", signal());
    pump();
    EXPECT_EQ(closeRequests, 0);
    EXPECT_TRUE(plat::isWindow(frame));
}

// --- MainWindow ------------------------------------------------------------------------------------

TEST_F(ProjectScreenTest, MainWindowTitlesTheHostWindow)
{
    Ref<ProcessorView> main = placeOn(screen, "MainWindow");
    setInput(main, "title", text("My Project"));
    EXPECT_EQ(plat::windowText(frame), "My Project");
    setInput(main, "title", text(""));
    EXPECT_EQ(plat::windowText(frame), "");
    plat::deactivateApplication();
    setInput(main, "title", text("unseen"));
    EXPECT_EQ(plat::windowText(frame), "") << "no active window, no change";
}

TEST_F(ProjectScreenTest, SizableChangesOnlyTheSizingFrameAndMaximiseBox)
{
    using namespace plat::ws;
    Ref<ProcessorView> main = placeOn(screen, "MainWindow");
    // The frame change shows the window: a frame left without its visible bit tells whether the
    // change was made at all.
    const uint32_t others = caption | systemMenu | minimizeBox;
    plat::setWindowStyle(frame, others | thickFrame | maximizeBox);
    framePositionChanges = 0;

    setInput(main, "sizable", boolean(true));
    EXPECT_EQ(plat::windowStyle(frame), others | thickFrame | maximizeBox) << "both bits were set: nothing done";
    EXPECT_EQ(framePositionChanges, 0);

    setInput(main, "sizable", boolean(false));
    EXPECT_EQ(plat::windowStyle(frame), others | visible) << "both bits gone, the frame recomputed and shown";
    EXPECT_EQ(framePositionChanges, 1);

    plat::setWindowStyle(frame, others);
    setInput(main, "sizable", boolean(false));
    EXPECT_EQ(plat::windowStyle(frame), others) << "neither bit was set: nothing done";
    EXPECT_EQ(framePositionChanges, 1);

    plat::setWindowStyle(frame, others | thickFrame);
    setInput(main, "sizable", boolean(true));
    EXPECT_EQ(plat::windowStyle(frame), others | thickFrame | maximizeBox | visible) << "the missing bit is added";
    plat::setWindowStyle(frame, others | maximizeBox);
    setInput(main, "sizable", boolean(false));
    EXPECT_EQ(plat::windowStyle(frame), others | visible) << "the one bit is removed";
    EXPECT_EQ(plat::activeWindow(), frame);
}

TEST_F(ProjectScreenTest, LoadingAMainWindowAppliesItsStoredTitleAndFrame)
{
    Ref<ProcessorView> main = placeOn(screen, "MainWindow");
    processorOf(main)->findInput(Str("title"))->setDefaultToken(makeObj<TextVarTk>(Str("Stored Title")));
    const SavedControl saved = save(main);
    main->close();
    loadOn(screen, saved);
    plat::setWindowStyle(frame, plat::ws::overlappedWindow | plat::ws::visible);
    m_manager->onIdle();   // link: the unconnected inputs get their stored values
    EXPECT_EQ(plat::windowText(frame), "Stored Title");
    EXPECT_EQ(plat::windowStyle(frame) & (plat::ws::thickFrame | plat::ws::maximizeBox), 0u)
        << "sizable is false by default";
    EXPECT_NE(plat::windowStyle(frame) & plat::ws::minimizeBox, 0u);
}

TEST_F(ProjectScreenTest, ASecondMainWindowOrProjectConfigAnywhereIsADummy)
{
    plat::WindowHandle other = childPage(frame, {400, 0, 600, 300});
    for (const char* type : {"MainWindow", "ProjectConfig"}) {
        Ref<ProcessorView> first = placeOn(screen, type);
        EXPECT_FALSE(processorOf(first)->isDummy()) << type;
        EXPECT_TRUE(processorOf(placeOn(other, type))->isDummy()) << type << " on another page";
        EXPECT_TRUE(processorOf(placeOn(screen, type))->isDummy()) << type << " on the same page";
    }
}

// --- ProjectConfig ---------------------------------------------------------------------------------

TEST_F(ProjectScreenTest, DefaultPathSetsTheBasePathAgainstWhichNamesResolve)
{
    Ref<ProcessorView> config = placeOn(screen, "ProjectConfig");
    struct Case {
        const char* path;
        const char* base;
        const char* name;
        const char* resolved;
    };
    const Case cases[] = {
        {"C:\\data", "C:\\data\\", "pics\\a.bmp", "C:\\data\\pics\\a.bmp"},
        {"C:\\data", "C:\\data\\", "D:\\x.bmp", "D:\\x.bmp"},
        {"C:\\data", "C:\\data\\", "\\x.bmp", "C:\\data\\\\x.bmp"},
        {"C:\\data\\", "C:\\data\\", "a.bmp", "C:\\data\\a.bmp"},
        {"C:/data/", "C:/data/\\", "a.bmp", "C:/data/\\a.bmp"},
        {"", "", "a.bmp", "a.bmp"},
    };
    for (const Case& each : cases) {
        setInput(config, "defaultPath", text(each.path));
        EXPECT_STREQ(m_manager->getBasePath().c_str(), each.base) << each.path;
        EXPECT_STREQ(m_manager->resolvePath(Str(each.name)).c_str(), each.resolved) << each.path;
    }
}

TEST_F(ProjectScreenTest, MainDicoBecomesTheEnginesDictionaryAndAReplacedOneGoes)
{
    Ref<ProcessorView> config = placeOn(screen, "ProjectConfig");
    Ref<Token> first = makeObj<DicoVarTk>();
    setInput(config, "mainDico", first);
    EXPECT_EQ(m_manager->getDictionary().get(), static_cast<Obj*>(first.get()));
    setInput(config, "mainDico", first);
    EXPECT_EQ(m_manager->getDictionary().get(), static_cast<Obj*>(first.get()));
    WeakRef<Token> old(first);
    first.release();
    Ref<Token> second = makeObj<DicoVarTk>();
    setInput(config, "mainDico", second);
    EXPECT_EQ(m_manager->getDictionary().get(), static_cast<Obj*>(second.get()));
    EXPECT_FALSE(old) << "nothing else kept the first dictionary";
}

TEST_F(ProjectScreenTest, RemovingProjectConfigClearsBothSettingsForEveryone)
{
    Ref<ProcessorView> config = placeOn(screen, "ProjectConfig");
    setInput(config, "defaultPath", text("C:\\data"));
    setInput(config, "mainDico", makeObj<DicoVarTk>());
    ASSERT_TRUE(m_manager->getDictionary());
    config->close();
    EXPECT_STREQ(m_manager->getBasePath().c_str(), "");
    EXPECT_FALSE(m_manager->getDictionary());
    EXPECT_STREQ(m_manager->resolvePath(Str("a.bmp")).c_str(), "a.bmp");
}

TEST_F(ProjectScreenTest, ALoadedProjectConfigHandsItsStoredPathToTheEngine)
{
    Ref<ProcessorView> config = placeOn(screen, "ProjectConfig");
    processorOf(config)->findInput(Str("defaultPath"))->setDefaultToken(makeObj<TextVarTk>(Str("C:\\proj")));
    const SavedControl saved = save(config);
    config->close();
    EXPECT_STREQ(m_manager->getBasePath().c_str(), "");
    loadOn(screen, saved);
    m_manager->onIdle();
    EXPECT_STREQ(m_manager->getBasePath().c_str(), "C:\\proj\\");
}

// --- Container -------------------------------------------------------------------------------------

TEST_F(ProjectScreenTest, LinkingAContainerGivesItsScreenTheDefaultLook)
{
    Ref<ProcessorView> container = placeOn(screen, "Container");
    WorkScreenContainer* work = screenOf(screen);
    ASSERT_TRUE(work);
    EXPECT_TRUE(dynamic_cast<NullBackground*>(work->getPlayBackground().get()));
    Ref<INamed> style = refCast<INamed>(work->getBoundaryStyle());
    ASSERT_TRUE(style);
    EXPECT_STREQ(style->getName().c_str(), "None");
    EXPECT_TRUE(work->getBoundaryLook());
}

TEST_F(ProjectScreenTest, ContainerInputsSetTheScreensLookAndRemovingItClearsIt)
{
    placeOn(screen, "Session");   // keeps the work screen when the container goes
    Ref<ProcessorView> container = placeOn(screen, "Container");
    Ref<WorkScreenContainer> work(screenOf(screen));
    Ref<Token> background = makeObj<BackgroundTk>(Col24(10, 20, 30), Ref<ColorPicToken>(), Ref<IPicMapping>());
    setInput(container, "background", background);
    setInput(container, "boundaryStyle", makeObj<BorderStyleVarTk>(Str("ClientEdge")));
    EXPECT_EQ(work->getPlayBackground().get(), static_cast<Obj*>(background.get()));
    EXPECT_STREQ(refCast<INamed>(work->getBoundaryStyle())->getName().c_str(), "ClientEdge");
    const int layers = work->getLayersMan()->getLayerCount();
    container->close();
    EXPECT_FALSE(work->getPlayBackground());
    EXPECT_FALSE(work->getBoundaryStyle());
    EXPECT_FALSE(work->getBoundaryLook());
    EXPECT_EQ(work->getLayersMan()->getLayerCount(), layers) << "the layers stay";
}

TEST_F(ProjectScreenTest, ContainerSendsThePagesClientSizeAtIdleWhenItChanges)
{
    Ref<ProcessorView> container = placeOn(screen, "Container");
    watch(container, "paneSize");
    m_manager->onIdle();
    EXPECT_EQ(log.take(), std::vector<std::string>{sizeLine(screen)}) << "the first poll always sends";
    m_manager->onIdle();
    EXPECT_TRUE(log.take().empty()) << "no change, nothing sent";

    plat::moveWindow(screen, {0, 0, 400, 250});
    m_manager->onIdle();
    EXPECT_EQ(log.take(), std::vector<std::string>{"paneSize 400 x 250"}) << "only the height changed";

    // While the page is hidden nothing polls; the first poll after it shows again sees the change.
    plat::showWindow(screen, plat::sw::hide);
    plat::moveWindow(screen, {0, 0, 300, 250});
    m_manager->onIdle();
    EXPECT_TRUE(log.take().empty());
    plat::showWindow(screen, plat::sw::show);
    m_manager->onIdle();
    EXPECT_EQ(log.take(), std::vector<std::string>{"paneSize 300 x 250"});

    // A connection made later gets the last size at once.
    watch(container, "paneSize");
    EXPECT_EQ(log.take(), std::vector<std::string>{"paneSize 300 x 250"});
}

TEST_F(ProjectScreenTest, ALayersChangeMarksTheContainersControlModifiedOncePerPoll)
{
    FakeStateMan tracker;
    Ref<ProcessorView> container = placeOn(screen, "Container", &tracker);
    WorkScreenContainer* work = screenOf(screen);
    work->getLayersMan()->addLayer(Str("Before"));   // before the first poll: only its starting point
    const int placed = tracker.modifiedCalls;
    m_manager->onIdle();
    EXPECT_EQ(tracker.modifiedCalls, placed);

    work->getLayersMan()->addLayer(Str("Back"));
    work->getLayersMan()->addLayer(Str("Front"));
    m_manager->onIdle();
    EXPECT_EQ(tracker.modifiedCalls, placed + 1) << "two changes between polls mark it once";
    m_manager->onIdle();
    EXPECT_EQ(tracker.modifiedCalls, placed + 1);
    work->getLayersMan()->setLayerVisible(Str("Back"), false);
    m_manager->onIdle();
    EXPECT_EQ(tracker.modifiedCalls, placed + 2);
}

TEST_F(ProjectScreenTest, TheScreensLayersTravelWithTheContainersControl)
{
    Ref<ProcessorView> container = placeOn(screen, "Container");
    Ref<LayersManager> layers = screenOf(screen)->getLayersMan();
    layers->addAndSelectLayer(Str("Extra"));
    layers->setLayerVisible(Str("Extra"), false);
    EXPECT_EQ(processorOf(container)->getProjectData().get(), layers->getPd().get()) << "the live state, no copy";

    plat::WindowHandle second = childPage(frame, {400, 0, 600, 300});
    Ref<ProcessorView> loaded = loadOn(second, save(container));
    Ref<LayersManager> restored = screenOf(second)->getLayersMan();
    ASSERT_TRUE(restored->findLayer(Str("Extra")));
    EXPECT_STREQ(restored->getCurLayer()->getName().c_str(), "Extra");
    EXPECT_FALSE(restored->findLayer(Str("Extra"))->isVisible());

    // Stored data that is no layers state leaves the layers as they are.
    processorOf(loaded)->setProjectData(makeObj<TextTk>(Str("not layers")));
    EXPECT_TRUE(restored->findLayer(Str("Extra")));
    processorOf(loaded)->setProjectData(Ref<Obj>());
    EXPECT_EQ(restored->getPd().get(), processorOf(loaded)->getProjectData().get());
}

TEST_F(ProjectScreenTest, OneContainerPerScreenAnyNumberOfScreens)
{
    plat::WindowHandle second = childPage(frame, {400, 0, 600, 300});
    EXPECT_FALSE(processorOf(placeOn(screen, "Container"))->isDummy());
    EXPECT_FALSE(processorOf(placeOn(second, "Container"))->isDummy());
    EXPECT_TRUE(processorOf(placeOn(screen, "Container"))->isDummy());
}

} // namespace
} // namespace system_test
