// The engine manager with work screens: the thread's keyboard and idle hooks, edited windows,
// automatic connection, port labels combined, project data and the manager's end.
#include "DataflowTestSupport.h"

#include "core/DueViews.h"
#include "core/ProjectData.h"
#include "core/VandroUI.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Screenshot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace dataflow_test;

namespace {

class ProcessorLabel : public IProcessorRef, public ICombinable {
    VN_OBJ(ProcessorLabel)
    Ref<IProcessor> getProcessor() override { return target; }
    Ref<IProcessor> target;
};

class ModifiedView : public IProView {
    VN_OBJ(ModifiedView)
    void setModified() override { ++modified; }
    ProViewContainer* getContainer() override { return nullptr; }
    void onMouseEnter() override {}
    void onMouseLeave() override {}
    void setDims(Dims) override {}
    int modified = 0;
};

class NeverRun : public ACommand {
    VN_OBJ(NeverRun)
    void execute() override { trace().push_back("ran"); }
};

// Records the mouse operations its pane hands it.
class MouseProbe : public StdProcessor {
    VN_OBJ(MouseProbe)
    MouseProbe() = default;
    void onMouseDown(MousePoint point) override { record("down", point); }
    void onMouseUp(MousePoint point) override { record("up", point); }
    void onMouseMove(MousePoint point) override { record("move", point); }
    void redraw() override { trace().push_back("redraw"); }

private:
    static void record(const char* what, MousePoint point)
    {
        trace().push_back(std::string(what) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
};

class WorkScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_manager = getVandrel();
        m_manager->onIdle();   // nothing left over from another test
        trace().clear();
        m_manager->setContainerFactory([this](plat::WindowHandle parent) {
            Ref<FakeContainer> container = makeObj<FakeContainer>();
            container->parent = parent;
            m_made.push_back(container);
            return Ref<ProViewContainer>(container.get());
        });
    }
    void TearDown() override
    {
        for (const Ref<FakeView>& view : m_views)
            m_manager->unregisterView(view);
        m_manager->setContainerFactory(nullptr);
        // The manager outlives the test: its modes go back to where every test starts.
        m_manager->setDesignMode(true);
        m_manager->setDrawBackground(true);
        m_manager->setMouseTracking(false);
        m_manager->onIdle();   // the commands the test queued (design-mode changes queue one)
        m_manager->shutdown();
        for (plat::WindowHandle window : m_windows)
            plat::destroyWindow(window);
    }
    plat::WindowHandle window(plat::WindowHandle parent = plat::WindowHandle(), plat::Rect rect = {0, 0, 80, 40})
    {
        plat::CreateParams params;
        params.style = plat::ws::visible | (parent ? plat::ws::child : 0);
        params.rect = rect;
        params.parent = parent;
        plat::WindowHandle made = plat::createWindow(params);
        if (!parent)
            m_windows.push_back(made);
        return made;
    }
    Ref<FakeView> view(const char* name, plat::WindowHandle parent, const Ref<IProcessor>& processor = Ref<IProcessor>())
    {
        Ref<FakeView> made = makeObj<FakeView>();
        made->name = name;
        made->parent = parent;
        made->control = window(parent);
        made->processor = processor;
        m_manager->registerView(made, false);
        m_views.push_back(made);
        return made;
    }

    Vandrel* m_manager = nullptr;
    std::vector<Ref<FakeContainer>> m_made;
    std::vector<Ref<FakeView>> m_views;
    std::vector<plat::WindowHandle> m_windows;
};

TEST_F(WorkScreenTest, KeyboardHookQueuesStrokesThatTheIdleHookHandsToEveryView)
{
    plat::WindowHandle page = window();
    view("first", page);
    view("second", page);
    ASSERT_EQ(m_manager->containers().containers().size(), 1u);
    plat::setFocus(page);
    plat::MessageLoop loop;
    loop.pumpUntilIdle();
    trace().clear();
    plat::injectKey(0x41, plat::Press::Down, plat::ScanCode{30, false});
    plat::injectKey(0x41, plat::Press::Up, plat::ScanCode{30, false});
    loop.pumpUntilIdle();
    std::vector<std::string> keys;
    for (const std::string& line : trace())
        if (line.find(":key") != std::string::npos)
            keys.push_back(line);
    EXPECT_EQ(keys, (std::vector<std::string>{"first:key 65 30 down", "second:key 65 30 down", "first:key 65 30 up",
                                              "second:key 65 30 up"}));
}

TEST_F(WorkScreenTest, ViewsShareTheWorkScreenOfTheirParentWindow)
{
    plat::WindowHandle page = window();
    plat::WindowHandle other = window();
    auto a = view("a", page);
    auto b = view("b", page);
    auto c = view("c", other);
    ASSERT_EQ(m_made.size(), 2u);
    EXPECT_EQ(a->container, b->container);
    EXPECT_NE(a->container, c->container);
    EXPECT_EQ(m_made[0]->layersClient, static_cast<ILayersManClient*>(m_manager->getVandroUI().get()));
    EXPECT_EQ(m_manager->findViewOfWindow(b->control).get(), b.get());
    EXPECT_EQ(m_manager->findContainerOfParent(other).get(), static_cast<ProViewContainer*>(m_made[1].get()));
    EXPECT_FALSE(m_manager->findViewOfWindow(page));

    int count = m_manager->getChangeCount();
    m_manager->unregisterView(c);
    EXPECT_EQ(m_manager->getChangeCount(), count + 1);
    EXPECT_FALSE(m_manager->findContainerOfParent(other));   // emptied, dropped
    m_manager->unregisterView(c);                             // no container any more: nothing
    EXPECT_EQ(m_manager->getChangeCount(), count + 1);

    int layers = m_manager->getLayersChangeCount();
    m_manager->getVandroUI()->onLayersChanged();
    EXPECT_EQ(m_manager->getLayersChangeCount(), layers + 1);
    EXPECT_THROW(m_manager->registerView(Ref<IProcessorView>(), false), ConcreteUndefinedExcep);
}

TEST_F(WorkScreenTest, EditedWindowsNeedDesignModeAndAnEditedWorkScreen)
{
    plat::WindowHandle page = window();
    auto a = view("a", page);
    EXPECT_TRUE(m_manager->isEditedWindow(a->control, false));
    plat::WindowHandle inner = window(a->control);
    plat::WindowHandle innermost = window(inner);
    EXPECT_FALSE(m_manager->isEditedWindow(innermost, false));
    EXPECT_TRUE(m_manager->isEditedWindow(innermost, true));   // two levels above its parent
    m_manager->setDesignMode(false);
    EXPECT_FALSE(m_manager->isEditedWindow(a->control, false));
    m_manager->setDesignMode(true);
}

TEST_F(WorkScreenTest, AutoConnectOffersUnconnectedAutoConnectingInputs)
{
    plat::WindowHandle page = window();
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    view("source", page, source);
    view("sink", page, sink);
    sink->value->setAutoConnecting(true);
    m_manager->autoConnect(sink);
    EXPECT_TRUE(sink->value->isConnected());
    EXPECT_FALSE(sink->event->isConnected());   // not auto-connecting
    EXPECT_EQ(sink->value->supplierConnections.first()->output(), source->data.get());
}

TEST_F(WorkScreenTest, PortsCombineWithPortsAndProcessorLabels)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    EXPECT_TRUE(source->event->canCombine(Ref<ICombinable>(sink->event.get())));
    EXPECT_FALSE(source->event->canCombine(Ref<ICombinable>(sink->value.get())));
    EXPECT_FALSE(source->event->canCombine(Ref<ICombinable>()));
    EXPECT_TRUE(sink->event->combine(Ref<ICombinable>(source->event.get())));
    EXPECT_TRUE(sink->event->isConnected());
    EXPECT_FALSE(source->data->combine(Ref<ICombinable>(sink->event.get())));

    Ref<ProcessorLabel> label = makeObj<ProcessorLabel>();
    label->target = sink;
    EXPECT_FALSE(source->data->canCombine(Ref<ICombinable>(label.get())));   // the standard processor exports nothing
    EXPECT_FALSE(sink->value->combine(Ref<ICombinable>(label.get())));
}

TEST_F(WorkScreenTest, ProjectDataMarksItsOwnersViewModified)
{
    Ref<ProjectData> data = makeObj<ProjectData>();
    data->notifyChanged();   // no owner: nothing
    auto sink = makeObj<IntSink>();
    data->setOwner(sink);
    EXPECT_THROW(data->notifyChanged(), ConcreteUndefinedExcep);   // the owner has no view
    Ref<ModifiedView> proView = makeObj<ModifiedView>();
    sink->setView(proView);
    data->notifyChanged();
    EXPECT_EQ(proView->modified, 1);
    EXPECT_FALSE(data->followReferences());
    sink.release();
    EXPECT_FALSE(data->getOwner());   // the owner link is weak
}

TEST_F(WorkScreenTest, ThePaneHandsMouseAndPaintToItsProcessor)
{
    plat::WindowHandle host = window();
    Ref<MouseProbe> probe = makeObj<MouseProbe>();
    probe->createWindow(host, nullptr);
    plat::WindowHandle pane = probe->getPane();
    ASSERT_TRUE(plat::isWindow(pane));
    EXPECT_EQ(probe->getParentWindow(), plat::parentOf(host));
    struct Case {
        plat::MessageId message;
        const char* seen;
    } cases[] = {
        {plat::wm::leftButtonDown, "down 5,-2"},
        {plat::wm::leftButtonDoubleClick, "down 5,-2"},
        {plat::wm::leftButtonUp, "up 5,-2"},
        {plat::wm::mouseMove, "move 5,-2"},
    };
    for (const Case& each : cases) {
        trace().clear();
        plat::sendMessage(pane, each.message, 0, plat::makeLParam(5, -2));
        EXPECT_EQ(trace(), std::vector<std::string>{each.seen});
    }
    trace().clear();
    plat::invalidateRect(pane, nullptr);
    plat::updateWindow(pane);
    EXPECT_EQ(trace(), std::vector<std::string>{"redraw"});
    probe.release();   // the pane goes with its processor
    EXPECT_FALSE(plat::isWindow(pane));
}

TEST_F(WorkScreenTest, TheViewUnderTheCursorHearsTheMouseEnterAndLeave)
{
    plat::WindowHandle page = window(plat::WindowHandle(), {0, 0, 300, 200});
    auto a = view("a", page);
    auto b = view("b", page);
    plat::moveWindow(b->control, {100, 0, 140, 40});
    plat::WindowHandle inside = window(b->control);   // a child of b's control counts as b
    plat::moveWindow(inside, {5, 5, 15, 15});
    m_manager->setDesignMode(false);
    m_manager->onIdle();   // sets the hover flag, makes the hidden window
    auto pointIn = [](plat::WindowHandle window, int x, int y) {
        plat::Point point{x, y};
        plat::clientToScreen(window, point);
        return point;
    };
    struct Step {
        plat::Point cursor;
        std::vector<std::string> heard;
    } steps[] = {
        {pointIn(a->control, 10, 10), {"a:enter"}},
        {pointIn(a->control, 20, 20), {}},
        {pointIn(inside, 2, 2), {"a:leave", "b:enter"}},
        {pointIn(page, 60, 70), {"b:leave"}},
    };
    for (const Step& step : steps) {
        trace().clear();
        plat::setCursorPosition(step.cursor);
        plat::sendMessage(m_manager->messageWindow(), Vandrel::refreshMessage);
        std::vector<std::string> heard;
        for (const std::string& line : trace())
            if (line.find(":enter") != std::string::npos || line.find(":leave") != std::string::npos)
                heard.push_back(line);
        EXPECT_EQ(heard, step.heard);
    }
    // Over an edited work screen no view is under the cursor.
    plat::setCursorPosition(pointIn(a->control, 10, 10));
    m_manager->setDesignMode(true);
    m_manager->setViewUnderCursor();
    EXPECT_FALSE(m_manager->getViewUnderCursor());
}

// A refresh tick visits the views that may have changed since the last one, whatever the number
// of views: each new view once, then the view under the cursor, a view whose control (or a
// window inside it) was marked, every view of a work screen that shows again and every view when
// the layers changed; nothing for a work screen that is hidden.
TEST_F(WorkScreenTest, ARefreshTickVisitsOnlyTheViewsThatMayHaveChanged)
{
    plat::WindowHandle page = window(plat::WindowHandle(), {0, 0, 400, 300});
    plat::WindowHandle hidden = window(plat::WindowHandle(), {0, 0, 400, 300});
    std::vector<Ref<FakeView>> shown;
    for (int i = 0; i < 40; ++i)
        shown.push_back(view(("s" + std::to_string(i)).c_str(), page));
    std::vector<Ref<FakeView>> later;
    for (int i = 0; i < 5; ++i)
        later.push_back(view(("h" + std::to_string(i)).c_str(), hidden));
    plat::showWindow(hidden, plat::sw::hide);
    plat::moveWindow(shown[3]->control, {200, 200, 240, 240});
    const plat::WindowHandle inside = window(shown[7]->control);
    auto cursorIn = [](plat::WindowHandle window, int x, int y) {
        plat::Point point{x, y};
        plat::clientToScreen(window, point);
        plat::setCursorPosition(point);
    };
    cursorIn(page, 390, 290);   // over no view
    m_manager->setDesignMode(false);
    m_manager->onIdle();   // sets the hover flag, makes the hidden window
    // The views one tick visits, by name.
    auto tick = [&] {
        std::vector<int> before;
        for (const Ref<FakeView>& each : m_views)
            before.push_back(each->visibilityUpdates);
        plat::sendMessage(m_manager->messageWindow(), Vandrel::refreshMessage);
        std::vector<std::string> visited;
        for (size_t i = 0; i < m_views.size(); ++i)
            if (m_views[i]->visibilityUpdates != before[i])
                visited.push_back(m_views[i]->name.c_str());
        return visited;
    };
    std::vector<std::string> everyShown;
    for (const Ref<FakeView>& each : shown)
        everyShown.push_back(each->name.c_str());
    EXPECT_EQ(tick(), everyShown) << "each new view of a visible work screen";
    EXPECT_EQ(tick(), std::vector<std::string>{});
    dueViews::mark(inside);
    dueViews::mark(later[1]->control);   // hidden: nothing now
    EXPECT_EQ(tick(), std::vector<std::string>{"s7"});
    cursorIn(shown[3]->control, 10, 10);
    EXPECT_EQ(tick(), std::vector<std::string>{"s3"});
    EXPECT_EQ(tick(), std::vector<std::string>{"s3"}) << "the view under the cursor at every tick";
    cursorIn(page, 390, 290);
    EXPECT_EQ(tick(), std::vector<std::string>{});
    plat::showWindow(hidden, plat::sw::showNoActivate);
    EXPECT_EQ(tick(), (std::vector<std::string>{"h0", "h1", "h2", "h3", "h4"}));
    m_manager->bumpLayersChangeCount();
    std::vector<std::string> every = everyShown;
    for (const Ref<FakeView>& each : later)
        every.push_back(each->name.c_str());
    EXPECT_EQ(tick(), every) << "a layer may have been hidden or shown";
    EXPECT_EQ(tick(), std::vector<std::string>{});
}

TEST_F(WorkScreenTest, RefreshPaintsEachVisibleWorkScreenInItsLook)
{
    plat::WindowHandle page = window(plat::WindowHandle(), {0, 0, 200, 100});
    plat::WindowHandle hidden = window();
    view("a", page);
    view("h", hidden);
    plat::showWindow(hidden, 0);
    ASSERT_EQ(m_made.size(), 2u);
    FakeContainer& screen = *m_made[0];
    m_manager->setMouseTracking(true);   // no hover tracking in this test
    m_manager->onIdle();
    struct Case {
        bool design;
        bool background;
        bool paintsItself;
        bool fullRedraw;
        bool suspended;
        std::vector<std::string> painted;
        bool redrawOnAfterwards;
    } cases[] = {
        {true, true, false, false, false, {"paint design"}, true},
        {true, false, false, false, false, {}, true},
        {false, false, false, false, false, {"paint play"}, true},
        {true, true, false, true, false, {"paint design"}, true},
        {true, true, false, true, true, {}, true},                  // hidden while off; resumed
        {false, true, true, true, false, {"paint play"}, true},     // it drew the surface itself
    };
    for (const Case& each : cases) {
        m_manager->setDesignMode(each.design);
        m_manager->setDrawBackground(each.background);
        screen.paintsItself = each.paintsItself;
        screen.fullRedraw = each.fullRedraw;
        screen.suspended = each.suspended;
        if (each.suspended)
            plat::sendMessage(page, plat::wm::setRedraw, 0);
        trace().clear();
        m_manager->requestRepaint();
        plat::sendMessage(m_manager->messageWindow(), Vandrel::refreshMessage);
        EXPECT_EQ(trace(), each.painted);
        EXPECT_FALSE(screen.fullRedraw);
        EXPECT_EQ(plat::isRedrawOn(page), each.redrawOnAfterwards);
        plat::sendMessage(page, plat::wm::setRedraw, 1);
        // Asked once, painted once.
        trace().clear();
        plat::sendMessage(m_manager->messageWindow(), Vandrel::refreshMessage);
        EXPECT_TRUE(trace().empty());
    }
    m_manager->setDesignMode(true);
    m_manager->setDrawBackground(true);
    m_manager->setMouseTracking(false);
}

// Stands in for the work screens' command of that name (the first record of a name wins).
class UpdateBackCmd : public ACommand {
    VN_OBJ(UpdateBackCmd)
    void execute() override {}
};

TEST_F(WorkScreenTest, DesignModeRefreshesBackgroundsHoverAndQueuesTheBackgroundCommand)
{
    plat::WindowHandle page = window();
    view("a", page);
    FakeContainer& screen = *m_made[0];
    m_manager->onIdle();   // the registration moved the counter: one hover update
    EXPECT_EQ(screen.hoverUpdates, 1);
    trace().clear();
    m_manager->setDesignMode(false);
    EXPECT_EQ(screen.backgroundRefreshes, 1);
    EXPECT_EQ(screen.hoverUpdates, 2);
    EXPECT_EQ(m_manager->pendingCommandCount(), 1);
    m_manager->setDesignMode(false);   // unchanged: nothing
    EXPECT_EQ(screen.backgroundRefreshes, 1);
    m_manager->onIdle();               // the command runs; the counter moved: hover again
    EXPECT_EQ(m_manager->pendingCommandCount(), 0);
    EXPECT_EQ(screen.hoverUpdates, 3);
    m_manager->setDrawBackground(false);
    EXPECT_EQ(screen.backgroundRefreshes, 2);
    m_manager->getVandroUI()->onLayersChanged();
    EXPECT_EQ(screen.hoverUpdates, 4);
    m_manager->setDrawBackground(true);
    m_manager->setDesignMode(true);
    m_manager->onIdle();
}

TEST_F(WorkScreenTest, TheRefreshTimerPostsTheRefreshMessageToTheHiddenWindow)
{
    plat::WindowHandle page = window();
    view("a", page);
    m_manager->onIdle();
    ASSERT_TRUE(m_manager->hasRefreshTimer());
    m_manager->requestRepaint();
    int before = m_manager->repaintPassCount();
    // The timer thread posts; this thread's loop handles the message. Waits for the outcome,
    // without asserting on how long it took.
    plat::MessageLoop loop;
    for (int i = 0; i < 5000 && m_manager->repaintPassCount() == before; ++i) {
        loop.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m_manager->repaintPassCount(), before + 1);
    EXPECT_FALSE(m_manager->isRepaintRequested());

    // Stopped, it posts nothing more; the next request waits.
    m_manager->enableRefreshTimer(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.pump();   // whatever was posted before it stopped
    m_manager->requestRepaint();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.pump();
    EXPECT_TRUE(m_manager->isRepaintRequested());
}

TEST_F(WorkScreenTest, AScreenshotIsPreparedWithARefreshPassOfItsOwn)
{
    plat::WindowHandle page = window();
    view("a", page);
    m_manager->onIdle();
    m_manager->enableRefreshTimer(false);   // no tick of the timer: only the screenshot's pass
    m_manager->setDesignMode(false);
    m_manager->onIdle();
    trace().clear();
    const int before = m_manager->repaintPassCount();
    plat::prepareScreenshot();
    EXPECT_GE(m_manager->repaintPassCount(), before + 1);
    EXPECT_NE(std::find(trace().begin(), trace().end(), "paint play"), trace().end());

    m_manager->setDesignMode(true);
}

TEST_F(WorkScreenTest, DraggedLabelRefreshesEveryLabel)
{
    plat::WindowHandle page = window();
    auto a = view("a", page);
    auto sink = makeObj<IntSink>();
    Ref<VandroUI> ui = m_manager->getVandroUI();
    ui->setDraggedLabel(Ref<NamedObj>(sink->value.get()));
    EXPECT_EQ(ui->getDraggedLabel().get(), static_cast<NamedObj*>(sink->value.get()));
    EXPECT_EQ(a->labelRefreshes, 1);
    ui->clearDraggedLabel();
    EXPECT_FALSE(ui->getDraggedLabel());
    EXPECT_EQ(a->labelRefreshes, 2);
}

TEST(VandrelEndTest, DestroyingTheManagerDiscardsQueuedCommands)
{
    trace().clear();
    WeakRef<NeverRun> queued;
    {
        Ref<NeverRun> command = makeObj<NeverRun>();
        queued = command.get();
        getVandrel()->postCommand(command);
    }
    Vandrel::destroy();
    EXPECT_EQ(Vandrel::existing(), nullptr);
    EXPECT_FALSE(queued);   // released with the queue
    getVandrel()->onIdle();
    EXPECT_TRUE(trace().empty());
    EXPECT_TRUE(getVandrel()->isDesignMode());   // a new manager starts afresh
}

} // namespace
