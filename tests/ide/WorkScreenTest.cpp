// Processor views on work screens: new views (auto-connection, layer, size), the containers'
// lists, flags and statistics lines, layers seen by the views, keys, and stored texts that are
// broken in the ways a damaged page can be.
#include "IdeTestSupport.h"

#include "core/Exceptions.h"
#include "platform/gui/Application.h"
#include "platform/gui/WindowObject.h"

namespace ide_test {
namespace {

std::string text(const Str& value) { return std::string(value.c_str()); }

using WorkScreenTest = IdeFixture;

TEST_F(WorkScreenTest, NewViewAutoConnectsTakesTheCurrentLayerAndItsSize)
{
    plat::WindowHandle screen = page();
    FakeStateMan state;
    Ref<ProcessorView> source = newView(screen, "IdeSource");
    Ref<LayersManager> layers = screenOf(screen)->getLayersMan();
    layers->addAndSelectLayer(Str("Front"));
    m_manager->setDesignMode(false);
    Ref<ProcessorView> automatic = newView(screen, "IdeAuto", {100, 10, 180, 50}, &state);
    EXPECT_TRUE(m_manager->isDesignMode());   // a processor without own size switches it on
    Ref<InputPort> in = processorOf(automatic)->findInput(Str("in"));
    ASSERT_EQ(in->supplierConnections.size(), 1);
    EXPECT_EQ(in->supplierConnections.first()->from.get(), processorOf(source)->findOutput(Str("res")).get());
    EXPECT_EQ(text(automatic->getOwner()->getName()), "Front");
    EXPECT_EQ(text(automatic->pd->ownerName.get()), "Front");
    EXPECT_TRUE(automatic->isLinked());
    EXPECT_TRUE(state.tracking && state.modified);
    plat::Rect rect;
    plat::windowRect(automatic->getControlWindow(), rect);
    // Title 50 x 14, one input row 30 x 10, no outputs: max(50, 30) + 6 is below 60.
    EXPECT_EQ(rect.width(), 60);
    EXPECT_EQ(rect.height(), 40);
    EXPECT_EQ(plat::windowStyle(automatic->getControlWindow()) & plat::ws::border, 0u);

    // A new output joins every unconnected auto-connecting input of the other views.
    Ref<ProcessorView> second = newView(screen, "IdeAuto", {200, 10, 280, 50});
    Ref<ProcessorView> lateSource = newView(screen, "IdeTriple", {300, 10, 380, 50});
    EXPECT_EQ(processorOf(second)->findInput(Str("in"))->supplierConnections.first()->from.get(),
              processorOf(source)->findOutput(Str("res")).get());
    EXPECT_EQ(processorOf(lateSource)->findOutput(Str("o1"))->clientConnections.size(), 0);
    plat::windowRect(lateSource->getControlWindow(), rect);
    EXPECT_EQ(rect.width(), 60);        // max(50, 0 + 40) + 6 is below 60
    EXPECT_EQ(rect.height(), 50);       // 14 + 30 + 6
    Ref<ProcessorView> wide = newView(screen, "IdeRelay", {300, 60, 380, 100});
    plat::windowRect(wide->getControlWindow(), rect);
    EXPECT_EQ(rect.width(), 76);        // 30 + 40 + 6
    EXPECT_EQ(rect.height(), 40);       // 14 + 10 + 6 is below 40
}

TEST_F(WorkScreenTest, AutoConnectOutputJoinsEveryFreeAutoConnectingInput)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> first = newView(screen, "IdeAuto");
    Ref<ProcessorView> second = newView(screen, "IdeAuto", {100, 10, 180, 50});
    Ref<ProcessorView> source = newView(screen, "IdeSource", {200, 10, 280, 50});
    EXPECT_EQ(processorOf(source)->findOutput(Str("res"))->clientConnections.size(), 2);
    EXPECT_EQ(processorOf(source)->findOutput(Str("evt"))->clientConnections.size(), 0);   // other flow kind
}

TEST_F(WorkScreenTest, ViewsOfOnePageShareOneContainer)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> a = newView(screen, "IdeSink");
    WorkScreenContainer* container = screenOf(screen);
    ASSERT_TRUE(container);
    Ref<LayersManager> layers = container->getLayersMan();
    Ref<ProcessorView> b = newView(screen, "IdeSink", {100, 10, 180, 50});
    EXPECT_EQ(screenOf(screen), container);
    EXPECT_EQ(container->getLayersMan().get(), layers.get());
    EXPECT_EQ(container->views().size(), 2u);
    EXPECT_EQ(container->findView(a->getId()).get(), static_cast<IProcessorView*>(a.get()));
    std::string upper = text(a->getId());
    for (char& c : upper)
        c = char(std::toupper(c));
    EXPECT_FALSE(container->findView(Str(upper.c_str())));
    EXPECT_EQ(container->findViewOfControl(b->getControlWindow()).get(), static_cast<IProcessorView*>(b.get()));
    EXPECT_EQ(container->countInstances(IdeSink::LocalType::instance()), 2);
    EXPECT_EQ(container->countInstances(IdeSource::LocalType::instance()), 0);
    EXPECT_TRUE(container->isEditable());
    EXPECT_EQ(text(container->describe()), "Nested 2 views");
}

TEST_F(WorkScreenTest, DescribeAndEditableFollowTheParentWindows)
{
    // main frame > client > document > page: the page is a top-level work screen.
    plat::WindowObject frameObject;
    plat::CreateParams frameParams;
    frameParams.style = plat::ws::visible | plat::ws::overlappedWindow;
    frameParams.rect = {0, 0, 640, 480};
    ASSERT_TRUE(frameObject.create(frameParams));
    plat::WindowHandle frame = frameObject.handle();
    plat::Application application;
    application.setMainWindow(&frameObject);
    auto child = [&](plat::WindowHandle parent, uint32_t style) {
        plat::CreateParams params;
        params.style = plat::ws::visible | plat::ws::child | style;
        params.rect = {0, 0, 300, 200};
        params.parent = parent;
        return plat::createWindow(params);
    };
    plat::WindowHandle client = child(frame, 0);
    plat::WindowHandle document = child(client, 0);
    plat::WindowHandle edited = child(document, plat::ws::thickFrame);
    plat::WindowHandle plain = child(document, plat::ws::border);
    Ref<WorkScreenContainer> edit = makeObj<WorkScreenContainer>(edited);
    Ref<WorkScreenContainer> ide = makeObj<WorkScreenContainer>(plain);
    EXPECT_TRUE(edit->isEditable());
    EXPECT_FALSE(ide->isEditable());   // a one-pixel border only
    EXPECT_EQ(plat::windowStyle(plain) & plat::ws::border, 0u);
    EXPECT_EQ(text(edit->describe()), "Edit 0 views");
    EXPECT_EQ(text(ide->describe()), "IDE 0 views");
    plat::showWindow(plain, plat::sw::hide);
    EXPECT_EQ(text(ide->describe()), "IDE (hidden) 0 views");
    Ref<WorkScreenContainer> nested = makeObj<WorkScreenContainer>(client);
    EXPECT_EQ(text(nested->describe()), "Nested 0 views");
    application.setMainWindow(nullptr);
}

TEST_F(WorkScreenTest, RemovingViewsFromAPlayPageSuspendsItsRedraw)
{
    plat::WindowHandle screen = page(false);
    Ref<ProcessorView> a = newView(screen, "IdeSink");
    Ref<ProcessorView> b = newView(screen, "IdeSink");
    Ref<ProcessorView> c = newView(screen, "IdeSink");
    Ref<WorkScreenContainer> container(screenOf(screen));
    EXPECT_FALSE(container->isEditable());
    container->removeView(Ref<IProcessorView>(a.get()));
    EXPECT_TRUE(container->redrawSuspended());
    EXPECT_TRUE(container->needsFullRedraw());
    EXPECT_FALSE(plat::isRedrawOn(screen));
    EXPECT_EQ(a->getContainer(), nullptr);
    container->addView(Ref<IProcessorView>(a.get()), false);
    EXPECT_FALSE(container->redrawSuspended());
    EXPECT_TRUE(plat::isRedrawOn(screen));
    EXPECT_THROW(container->addView(Ref<IProcessorView>(), false), ConcreteUndefinedExcep);
    EXPECT_THROW(container->removeView(Ref<IProcessorView>()), ConcreteUndefinedExcep);
    closeAll();
    EXPECT_FALSE(m_manager->findContainerOfParent(screen));
    EXPECT_TRUE(plat::isRedrawOn(screen));
}

TEST_F(WorkScreenTest, PlayLookSettersAndRepaintRequests)
{
    plat::WindowHandle screen = page();
    Ref<WorkScreenContainer> container = makeObj<WorkScreenContainer>(screen);
    Ref<Obj> look(makeObj<IntTk>(1).get());
    m_manager->refreshWorkScreens();
    m_manager->onIdle();
    while (m_manager->isRepaintRequested())
        m_manager->refreshWorkScreens();
    container->setBoundaryStyle(look);
    container->setBoundaryLook(look);
    EXPECT_FALSE(m_manager->isRepaintRequested());
    EXPECT_EQ(container->getBoundaryStyle().get(), look.get());
    container->setPlayBackground(look);
    EXPECT_TRUE(m_manager->isRepaintRequested());
    EXPECT_EQ(container->getPlayBackground().get(), look.get());
}

TEST_F(WorkScreenTest, LayersSeenByTheViews)
{
    plat::WindowHandle screen = page();
    FakeStateMan state;
    Ref<ProcessorView> view = newView(screen, "IdeSink", {10, 10, 90, 50}, &state);
    Ref<LayersManager> layers = screenOf(screen)->getLayersMan();
    m_manager->onIdle();
    layers->addAndSelectLayer(Str("Work"));
    view->moveToCurrentLayer();
    EXPECT_EQ(text(view->pd->ownerName.get()), "Work");
    state.startTracking();
    layers->renameCurLayer(Str("Play"));
    EXPECT_FALSE(state.modified);
    m_manager->onIdle();   // the view notices the changed counter
    EXPECT_EQ(text(view->pd->ownerName.get()), "Play");
    EXPECT_TRUE(state.modified);

    // Hidden layer: the control hides in edit mode too.
    layers->setLayerVisible(Str("Play"), false);
    view->updateVisibility();
    EXPECT_EQ(plat::windowStyle(view->getControlWindow()) & plat::ws::visible, 0u);
    layers->setLayerVisible(Str("Play"), true);
    view->updateVisibility();
    EXPECT_NE(plat::windowStyle(view->getControlWindow()) & plat::ws::visible, 0u);

    // Deleted layer: the owner empties; the next idle puts the view on the main layer.
    layers->deleteLayer(Str("Play"));
    EXPECT_FALSE(view->getOwner());
    m_manager->onIdle();
    EXPECT_EQ(static_cast<Obj*>(view->getOwner().get()), static_cast<Obj*>(layers->getMainLayer().get()));
    EXPECT_EQ(text(view->pd->ownerName.get()), "Main");

    // Outside edit mode only widgets show their controls.
    m_manager->setDesignMode(false);
    view->updateHover(plat::Point{0, 0}, nullptr, false);
    view->updateVisibility();
    EXPECT_EQ(plat::windowStyle(view->getControlWindow()) & plat::ws::visible, 0u);
    EXPECT_FALSE(view->titleLabels);
}

TEST_F(WorkScreenTest, EscapeClosesTheLabelEditorsAndMinimizeDropsTheColumns)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> view = newView(screen, "IdeSink");
    ASSERT_TRUE(view->inputLabels && view->outputLabels && view->titleLabels);
    auto* inputs = dynamic_cast<FakeLabels*>(view->inputLabels.get());
    view->onKeyStroke(27, 1, false, true);
    EXPECT_EQ(inputs->editorsClosed, 0);
    view->onKeyStroke(27, 1, false, false);
    EXPECT_EQ(inputs->editorsClosed, 1);
    view->minimize();
    EXPECT_TRUE(view->pd->minimized.get());
    EXPECT_FALSE(view->inputLabels);
    EXPECT_FALSE(view->outputLabels);
    EXPECT_TRUE(view->titleLabels);
    plat::Rect rect;
    plat::windowRect(view->getControlWindow(), rect);
    EXPECT_EQ(rect.width(), 50);
    EXPECT_EQ(rect.height(), 14);
    view->restore();
    plat::windowRect(view->getControlWindow(), rect);
    EXPECT_EQ(rect.width(), 60);
    EXPECT_EQ(rect.height(), 40);
    EXPECT_TRUE(view->inputLabels);
}

TEST_F(WorkScreenTest, TheControlsMessagesReachTheProcessor)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> view = newView(screen, "IdeProbe");
    received().clear();
    view->onSize();
    view->onPaint(nullptr);
    EXPECT_TRUE(view->onSetFocus());
    view->onMouseEnter();
    EXPECT_TRUE(view->onKeyStroke(65, 30, false, true));
    m_manager->onIdle();
    EXPECT_EQ(received(), (std::vector<std::string>{"resize", "paint", "focus", "enter", "key 65 up", "idle edited"}));
    closeAll();
    Ref<ProcessorView> closed = makeObj<ProcessorView>(control(screen), &m_stateMan, nullptr, Str(), Str());
    closed->close();
    EXPECT_FALSE(closed->getProcessor());
    EXPECT_FALSE(closed->onSetFocus());
    EXPECT_FALSE(closed->onKeyStroke(27, 1, false, false));
}

TEST_F(WorkScreenTest, AnOverriddenIdleStepRunsAtEveryPassTheStandardOneOnlyAfterAChange)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> sink = newView(screen, "IdeSink");
    Ref<ProcessorView> probe = newView(screen, "IdeProbe", {100, 10, 180, 50});
    WorkScreenContainer* container = screenOf(screen);
    auto due = [&] {
        std::vector<IProcessorView*> views;
        for (const Ref<IProcessorView>& view : container->idleViews())
            views.push_back(view.get());
        return views;
    };
    received().clear();
    for (int pass = 0; pass < 3; ++pass)
        m_manager->onIdle();
    // The probe overrides onIdle and says nothing more: it is called at every pass.
    EXPECT_EQ(received(), (std::vector<std::string>{"idle edited", "idle edited", "idle edited"}));
    EXPECT_TRUE(probe->pollsAtIdle());
    EXPECT_FALSE(sink->pollsAtIdle());
    EXPECT_EQ(due(), (std::vector<IProcessorView*>{probe.get()}));

    // A view joins, the layers change: every view takes the next pass, then the probe alone.
    Ref<ProcessorView> second = newView(screen, "IdeSink", {200, 10, 280, 50});
    EXPECT_EQ(due(), (std::vector<IProcessorView*>{sink.get(), probe.get(), second.get()}));
    m_manager->onIdle();
    EXPECT_EQ(due(), (std::vector<IProcessorView*>{probe.get()}));
    screenOf(screen)->getLayersMan()->addAndSelectLayer(Str("Work"));
    EXPECT_EQ(due().size(), 3u);
    m_manager->onIdle();
    EXPECT_EQ(due(), (std::vector<IProcessorView*>{probe.get()}));

    // The probe leaves: no view is left to call.
    plat::WindowHandle window = probe->getControlWindow();
    probe->close();
    plat::destroyWindow(window);
    EXPECT_TRUE(due().empty());
    received().clear();
    m_manager->onIdle();
    EXPECT_TRUE(received().empty());
}

TEST_F(WorkScreenTest, APageOfViewsWithoutIdleWorkCostsAPassNothing)
{
    plat::WindowHandle screen = page();
    constexpr int sinks = 1000;
    Ref<ProcessorView> probe;
    for (int i = 0; i < sinks; ++i) {
        newView(screen, "IdeSink", {10 + i % 50, 10 + i / 50, 90 + i % 50, 50 + i / 50});
        if (i == sinks / 2)
            probe = newView(screen, "IdeProbe", {100, 10, 180, 50});
    }
    WorkScreenContainer* container = screenOf(screen);
    ASSERT_EQ(container->views().size(), size_t(sinks + 1));
    m_manager->onIdle();   // every view's first step: each learns whether it has idle work
    received().clear();
    for (int pass = 0; pass < 3; ++pass) {
        const std::vector<Ref<IProcessorView>> due = container->idleViews();
        ASSERT_EQ(due.size(), 1u) << "pass " << pass;
        EXPECT_EQ(due.front().get(), static_cast<IProcessorView*>(probe.get()));
        m_manager->onIdle();
    }
    EXPECT_EQ(received(), (std::vector<std::string>{"idle edited", "idle edited", "idle edited"}));
    // A sink that leaves does not bring the others back.
    plat::WindowHandle window = m_views.front()->getControlWindow();
    m_views.front()->close();
    plat::destroyWindow(window);
    m_views.erase(m_views.begin());
    EXPECT_EQ(container->idleViews().size(), 1u);
}

// Runs another processor's idle step from its own.
class IdleRelay : public StdProcessor {
    VN_OBJ(IdleRelay)
    IdleRelay() = default;
    void onIdle(bool edited) override { innerHasWork = IProcessor::runIdleStep(*inner, edited); }
    Ref<IProcessor> inner;
    bool innerHasWork = true;
};

TEST(IdleStep, AnswersWhetherTheProcessorHasIdleWorkOfItsOwn)
{
    Ref<IProcessor> plain = makeObj<IdeSink>();
    Ref<IProcessor> probe = makeObj<IdeProbe>();
    EXPECT_FALSE(IProcessor::runIdleStep(*plain, false));
    EXPECT_TRUE(IProcessor::runIdleStep(*probe, true));
    // A step that runs another's: each gets its own answer, in either order of the two kinds.
    Ref<IdleRelay> relay = makeObj<IdleRelay>();
    relay->inner = plain;
    EXPECT_TRUE(IProcessor::runIdleStep(*relay, false));
    EXPECT_FALSE(relay->innerHasWork);
    relay->inner = probe;
    EXPECT_TRUE(IProcessor::runIdleStep(*relay, false));
    EXPECT_TRUE(relay->innerHasWork);
    EXPECT_FALSE(IProcessor::runIdleStep(*plain, false));
}

TEST_F(WorkScreenTest, HoverShowsEditableLabelsOfTheHoveredViewAndKeepsTheMinimizedSize)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> probe = newView(screen, "IdeProbe");
    Ref<ProcessorView> sink = newView(screen, "IdeSink", {100, 10, 180, 50});
    auto* probeTitle = dynamic_cast<FakeLabels*>(probe->titleLabels.get());
    auto* sinkTitle = dynamic_cast<FakeLabels*>(sink->titleLabels.get());
    ASSERT_TRUE(probeTitle && sinkTitle);
    WorkScreenContainer* container = screenOf(screen);
    container->updateHover(plat::Point{0, 0}, sink.get(), false);
    EXPECT_FALSE(probeTitle->shown);   // editable in design: labels only while hovered
    EXPECT_TRUE(sinkTitle->shown);     // other processors keep theirs
    container->updateHover(plat::Point{0, 0}, probe.get(), false);
    EXPECT_TRUE(probeTitle->shown);
    EXPECT_GE(sinkTitle->updates, 2);

    sink->minimize();
    plat::Rect place;
    plat::windowPlacement(sink->getControlWindow(), place);
    plat::moveWindow(sink->getControlWindow(), {place.left, place.top, place.left + 90, place.top + 70});
    container->updateHover(plat::Point{0, 0}, nullptr, false);
    plat::Rect rect;
    plat::windowRect(sink->getControlWindow(), rect);
    EXPECT_EQ(rect.width(), 50);
    EXPECT_EQ(rect.height(), 14);
}

TEST_F(WorkScreenTest, StatisticsListEveryWorkScreen)
{
    plat::WindowHandle first = page();
    plat::WindowHandle second = page();
    newView(first, "IdeSink");
    newView(first, "IdeSink");
    newView(second, "IdeSource");
    const std::vector<Str> lines = m_manager->dumpStatistics();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(text(lines[lines.size() - 2]), "Nested 2 views");
    EXPECT_EQ(text(lines.back()), "Nested 1 views");
}

TEST_F(WorkScreenTest, FirstIdleBringsViewsOfTheCurrentLayerToTheTop)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> lower = newView(screen, "IdeSink", {10, 10, 90, 50});
    Ref<ProcessorView> upper = newView(screen, "IdeSink", {20, 20, 100, 60});
    Ref<LayersManager> layers = screenOf(screen)->getLayersMan();
    layers->addLayer(Str("Other"));
    upper->setOwner(Ref<IOwner>(layers->findLayer(Str("Other")).get()));
    plat::bringWindowToTop(upper->getControlWindow());
    m_manager->onIdle();
    EXPECT_EQ(plat::childrenOf(screen).front(), lower->getControlWindow());
    m_manager->onIdle();   // counter unchanged: nothing moves
    plat::bringWindowToTop(upper->getControlWindow());
    m_manager->onIdle();
    EXPECT_EQ(plat::childrenOf(screen).front(), upper->getControlWindow());
}

// --- stored texts that are broken ---------------------------------------------------------------

struct Saved {
    Str sourcePd, sourceSd, sinkPd, sinkSd;
};

Saved savePair(IdeFixture& fixture, plat::WindowHandle screen, const Ref<ProcessorView>& source, const Ref<ProcessorView>& sink)
{
    connectPorts(processorOf(source)->findOutput(Str("res")), processorOf(sink)->findInput(Str("a")),
                 source->getContainer(), sink->getContainer());
    return Saved{source->buildPresentationData(), source->buildStoredData(), sink->buildPresentationData(),
                 sink->buildStoredData()};
}

TEST_F(WorkScreenTest, TruncatedTextsNeverCrash)
{
    plat::WindowHandle first = page();
    Saved saved = savePair(*this, first, newView(first, "IdeSource"), newView(first, "IdeSink"));
    closeAll();
    const std::string sd = text(saved.sinkSd);
    const std::string pd = text(saved.sinkPd);
    for (size_t cut = 0; cut < sd.size(); cut += 5) {
        SCOPED_TRACE(cut);
        plat::WindowHandle screen = page();
        Ref<ProcessorView> source = loadView(screen, saved.sourcePd, saved.sourceSd);
        Ref<ProcessorView> sink =
            loadView(screen, Str(pd.substr(0, std::min(cut, pd.size())).c_str()), Str(sd.substr(0, cut).c_str()));
        m_manager->onIdle();
        EXPECT_TRUE(sink->isLinked());
        EXPECT_TRUE(processorOf(sink));
        EXPECT_EQ(text(sink->getId()).size(), 36u);
        EXPECT_LE(processorOf(source)->findOutput(Str("res"))->clientConnections.size(), 1);
        closeAll();
    }
}

TEST_F(WorkScreenTest, UnknownPortsDuplicateIdsAndSelfReferences)
{
    plat::WindowHandle first = page();
    Ref<ProcessorView> relay = newView(first, "IdeRelay");
    connectPorts(processorOf(relay)->findOutput(Str("out")), processorOf(relay)->findInput(Str("in")), relay->getContainer(),
                 relay->getContainer());
    Saved saved = savePair(*this, first, newView(first, "IdeSource"), newView(first, "IdeSink"));
    const Str relayPd = relay->buildPresentationData();
    const Str relaySd = relay->buildStoredData();
    // A loop is stored in both lists under the view's own id.
    const std::string ownId = "viewId<" + text(relay->getId()) + ">";
    EXPECT_NE(text(relaySd).find(ownId), text(relaySd).rfind(ownId));
    closeAll();

    std::string broken = text(saved.sinkSd);
    broken.replace(broken.find("  to<a>"), 7, "  to<zz>");
    broken.replace(broken.find("  name<a>"), 9, "  name<qq>");
    std::string brokenSource = text(saved.sourceSd);
    brokenSource.replace(brokenSource.find("  from<res>"), 11, "  from<nope>");

    plat::WindowHandle screen = page();
    received().clear();
    Ref<ProcessorView> loop = loadView(screen, relayPd, relaySd);
    Ref<ProcessorView> source = loadView(screen, saved.sourcePd, Str(brokenSource.c_str()));
    Ref<ProcessorView> sink = loadView(screen, saved.sinkPd, Str(broken.c_str()));
    Ref<ProcessorView> twin = loadView(screen, saved.sinkPd, saved.sinkSd);   // the same id again
    m_manager->onIdle();
    EXPECT_EQ(processorOf(loop)->findOutput(Str("out"))->clientConnections.size(), 1);   // the loop, once
    EXPECT_EQ(processorOf(sink)->findInput(Str("a"))->supplierConnections.size(), 0);
    // The twin's own list names the source correctly: it connects itself.
    EXPECT_EQ(processorOf(twin)->findInput(Str("a"))->supplierConnections.size(), 1);
    EXPECT_EQ(text(twin->getId()), text(sink->getId()));
    EXPECT_EQ(screenOf(screen)->findView(sink->getId()).get(), static_cast<IProcessorView*>(sink.get()));
    EXPECT_TRUE(loop->isLinked() && source->isLinked() && sink->isLinked() && twin->isLinked());
}

} // namespace
} // namespace ide_test
