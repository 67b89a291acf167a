// The focus navigators on a headless page: the palette rows and ports; SmartNavigator's moves
// in reading order and in the grid, from the focus inside a control, from windows outside the
// sequence and at the ends; MouseNavigator focusing the window under the cursor on a signal and
// while tracking (never on a hidden or edited page), and never a window of another thread.
#include "NavigationTestSupport.h"

#include "components/PaletteGolden.h"
#include "ui/StrEdit.h"

#include <atomic>
#include <thread>

using namespace navigation_test;

namespace {

using component_test::portsOf;

TEST(NavigationPalette, RowsInPaletteOrderAsOneBlock)
{
    const component_test::GoldenRow golden[] = {
        {"UI Navigation", "MouseNavigator", "Mouse Cursor Navigation"},
        {"UI Navigation", "SmartNavigator", "Row Ordered Navigation"},
    };
    component_test::expectPaletteBlock(golden);
}

TEST(NavigationPalette, PortsWithoutOutputsNorWidget)
{
    struct Case {
        const char* type;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {"MouseNavigator", {"in setFocus:StatelessToken (event)", "in autoTrack:BooleanToken"}},
        {"SmartNavigator",
         {"in first:StatelessToken (event)", "in prev:StatelessToken (event)", "in next:StatelessToken (event)",
          "in last:StatelessToken (event)", "in goLeft:StatelessToken (event)", "in goRight:StatelessToken (event)",
          "in goUp:StatelessToken (event)", "in goDown:StatelessToken (event)"}},
    };
    for (const Case& c : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(c.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << c.type;
        EXPECT_EQ(portsOf(*made), c.ports) << c.type;
        EXPECT_FALSE(made->isWidget());
        EXPECT_FALSE(made->canTakeFocus());
        EXPECT_FALSE(made->getProjectData());
        made->disconnectAll();
    }
}

// The grid, in client coordinates of the page:
//   row 1   W11 (left 10)   W12 (110)   W13 (210)
//   row 2   W21 (10)              W22 (160, a text editor control)
//   row 3         W31 (60)
// and the navigator's own control at the bottom right.
class SmartNavigatorTest : public NavigationFixture {
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        window("W11", {10, 10, 60, 30});
        window("W12", {110, 10, 160, 30});
        window("W13", {210, 10, 260, 30});
        window("W21", {10, 50, 60, 70});
        Ref<ProcessorView> editor = engineControl("W22", "TextEdit", {160, 50, 240, 70});
        window("W31", {60, 90, 110, 110});
        Ref<ProcessorView> own = engineControl("nav", "SmartNavigator", {300, 250, 380, 290});
        navigator = refCast<SmartNavigator>(own->getProcessor());
        auto* edit = dynamic_cast<StrEdit*>(editor->getProcessor().get());
        ASSERT_TRUE(navigator && edit && edit->getEditor());
        names[edit->getEditor()->handle()] = "W22 inside";
        plat::CreateParams params;
        params.style = plat::ws::popup | plat::ws::visible;
        params.rect = {500, 10, 560, 40};
        elsewhere = plat::createWindow(params);
        m_windows.push_back(elsewhere);
        names[elsewhere] = "elsewhere";
    }
    plat::WindowHandle named(const std::string& name) const
    {
        for (const auto& [handle, each] : names)
            if (each == name)
                return handle;
        return plat::WindowHandle();
    }
    void send(const char* input) { navigator->findInput(Str(input))->receive(makeObj<StatelessToken>()); }

    Ref<SmartNavigator> navigator;
    plat::WindowHandle elsewhere;
};

TEST_F(SmartNavigatorTest, MovesAsTabled)
{
    struct Case {
        const char* from;   // "-": no focus
        const char* input;
        const char* to;
    };
    const Case cases[] = {
        {"-", "first", "W11"},
        {"W22", "first", "W11"},
        {"W11", "last", "W31"},
        {"W11", "next", "W12"},
        {"W13", "next", "W21"},
        {"W22", "next", "W31"},
        {"W31", "next", "W31"},   // the last window: nothing wraps
        {"W12", "prev", "W11"},
        {"W21", "prev", "W13"},
        {"W11", "prev", "W11"},
        {"W12", "goLeft", "W11"},
        {"W11", "goLeft", "W11"},
        {"W21", "goRight", "W22"},
        {"W13", "goRight", "W13"},
        {"W22", "goUp", "W12"},   // halfway between 110 and 210: the left one
        {"W31", "goUp", "W21"},
        {"W11", "goUp", "W11"},
        {"W12", "goDown", "W22"},
        {"W21", "goDown", "W31"},
        {"W31", "goDown", "W31"},
        {"W22 inside", "prev", "W21"},   // from inside a control: relative to the control
        {"W22 inside", "goDown", "W31"},
        {"nav", "next", "nav"},   // the navigator's own control is no target
        {"elsewhere", "next", "elsewhere"},
        {"-", "next", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " from " + c.from);
        plat::setFocus(named(c.from));
        ASSERT_EQ(focused(), c.from);
        send(c.input);
        EXPECT_EQ(focused(), c.to);
    }
}

TEST_F(SmartNavigatorTest, EveryInputTakesAFreshSnapshotAndTheCursorStaysWhereTheFocusWas)
{
    plat::setFocus(named("W21"));
    send("goRight");
    EXPECT_EQ(focused(), "W22");
    ASSERT_TRUE(navigator->cur->elt);
    EXPECT_EQ(nameOf(navigator->cur->elt->hwnd), "W21");
    EXPECT_EQ(rowsText(Ref<WinRowSeq>(navigator->winRowSeq.get())), "W11 W12 W13 | W21 W22 | W31");

    WinRowSeq* before = navigator->winRowSeq.get();
    plat::showWindow(named("W12"), plat::sw::hide);
    plat::setFocus(named("elsewhere"));
    send("goUp");   // nothing moves, but the page is listed again
    EXPECT_EQ(focused(), "elsewhere");
    EXPECT_NE(navigator->winRowSeq.get(), before);
    EXPECT_EQ(rowsText(Ref<WinRowSeq>(navigator->winRowSeq.get())), "W11 W13 | W21 W22 | W31");
    EXPECT_EQ(nameOf(navigator->cur->elt->hwnd), "W21") << "the focus is outside the page: cur stays";

    plat::setFocus(named("nav"));   // on the page, but not in the sequence
    send("next");
    EXPECT_EQ(focused(), "nav");
    EXPECT_FALSE(navigator->cur->elt);
    EXPECT_FALSE(navigator->cur->row);
}

TEST_F(SmartNavigatorTest, APageWithoutTargetsAndANavigatorWithoutWindowDoNothing)
{
    for (const char* name : {"W11", "W12", "W13", "W21", "W31"})
        plat::enableWindow(named(name), false);
    plat::showWindow(named("W22"), plat::sw::hide);
    plat::setFocus(named("elsewhere"));
    send("first");
    send("last");
    EXPECT_EQ(focused(), "elsewhere");
    EXPECT_EQ(navigator->winRowSeq->size(), 0);

    Ref<Processor> bare = getVandrel()->createProcessor(Str("SmartNavigator"), plat::WindowHandle());
    for (InputPort* input : bare->inputs)
        input->receive(makeObj<StatelessToken>());
    EXPECT_EQ(focused(), "elsewhere");
    EXPECT_FALSE(refCast<SmartNavigator>(bare)->winRowSeq);
    bare->disconnectAll();
}

// Counts the focus it receives.
class FocusCounter : public plat::WindowObject {
public:
    FocusCounter(plat::WindowHandle parent, plat::Rect rect, uint32_t style)
    {
        plat::CreateParams params;
        params.style = style | plat::ws::visible;
        params.rect = rect;
        params.parent = parent;
        create(params);
    }
    void onSetFocus(plat::WindowHandle) override { ++focusCount; }
    int focusCount = 0;
};

class MouseNavigatorTest : public NavigationFixture {
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        first = std::make_unique<FocusCounter>(screen, plat::Rect{10, 10, 60, 30}, plat::ws::child);
        second = std::make_unique<FocusCounter>(screen, plat::Rect{110, 10, 160, 30}, plat::ws::child);
        view = engineControl("nav", "MouseNavigator", {300, 250, 380, 290});
        navigator = refCast<MouseNavigator>(view->getProcessor());
        ASSERT_TRUE(navigator);
    }
    void TearDown() override
    {
        first.reset();
        second.reset();
        NavigationFixture::TearDown();
    }
    static void cursorOver(plat::WindowHandle window)
    {
        plat::Point point{5, 5};
        plat::clientToScreen(window, point);
        plat::setCursorPosition(point);
    }
    void signal() { navigator->setFocus->receive(makeObj<StatelessToken>()); }
    void track(bool on) { navigator->autoTrack->receive(makeObj<BoolTk>(on)); }

    std::unique_ptr<FocusCounter> first;
    std::unique_ptr<FocusCounter> second;
    Ref<ProcessorView> view;
    Ref<MouseNavigator> navigator;
};

TEST_F(MouseNavigatorTest, SignalFocusesTheWindowUnderTheCursorOnce)
{
    cursorOver(first->handle());
    signal();
    EXPECT_EQ(plat::focusWindow(), first->handle());
    EXPECT_EQ(first->focusCount, 1);
    signal();
    EXPECT_EQ(first->focusCount, 1) << "it has the focus already";

    plat::setCursorPosition({-5000, -5000});   // over no window at all
    signal();
    EXPECT_EQ(plat::focusWindow(), first->handle());

    // Any window of the program, also outside the page.
    FocusCounter other(plat::WindowHandle(), {500, 10, 560, 40}, plat::ws::popup);
    cursorOver(other.handle());
    signal();
    EXPECT_EQ(plat::focusWindow(), other.handle());
}

TEST_F(MouseNavigatorTest, TrackingFollowsTheCursorAtIdleOnlyOnAVisibleUneditedPage)
{
    EXPECT_FALSE(navigator->isTracking());
    cursorOver(first->handle());
    m_manager->onIdle();
    EXPECT_EQ(first->focusCount, 0) << "not tracking";

    track(true);
    EXPECT_EQ(first->focusCount, 0) << "nothing at once";
    m_manager->onIdle();
    EXPECT_EQ(plat::focusWindow(), first->handle());
    cursorOver(second->handle());
    m_manager->onIdle();
    EXPECT_EQ(plat::focusWindow(), second->handle());
    m_manager->onIdle();
    EXPECT_EQ(second->focusCount, 1);

    navigator->onIdle(true);   // a view being edited
    cursorOver(first->handle());
    navigator->onIdle(true);
    EXPECT_EQ(plat::focusWindow(), second->handle());

    // A hidden page runs no idle steps, whatever is under the cursor.
    FocusCounter other(plat::WindowHandle(), {500, 10, 560, 40}, plat::ws::popup);
    FocusCounter under(plat::WindowHandle(), {500, 60, 560, 90}, plat::ws::popup);
    plat::showWindow(screen, plat::sw::hide);
    plat::setFocus(other.handle());
    under.focusCount = 0;
    cursorOver(under.handle());
    m_manager->onIdle();
    EXPECT_EQ(under.focusCount, 0);
    EXPECT_EQ(plat::focusWindow(), other.handle());
    plat::showWindow(screen, plat::sw::show);
    m_manager->onIdle();
    EXPECT_EQ(plat::focusWindow(), under.handle());

    track(false);
    cursorOver(second->handle());
    m_manager->onIdle();
    EXPECT_EQ(plat::focusWindow(), under.handle());
}

TEST_F(MouseNavigatorTest, AWindowOfAnotherThreadIsNeverFocused)
{
    // The other thread's window is shown without activation; this thread keeps pumping while it
    // waits, so that nothing the other thread sends here can block it.
    std::atomic<uint32_t> foreign{0};
    std::atomic<bool> done{false};
    std::atomic<bool> finished{false};
    std::thread owner([&] {
        plat::CreateParams params;
        params.style = plat::ws::popup;
        params.rect = {500, 100, 600, 150};
        plat::WindowHandle made = plat::createWindow(params);
        plat::showWindow(made, plat::sw::showNoActivate);
        foreign = made.value();
        while (!done)
            std::this_thread::yield();
        plat::destroyWindow(made);
        finished = true;
    });
    while (!foreign)
        loop.pumpUntilIdle();
    const plat::WindowHandle window = plat::WindowHandle(foreign.load());
    plat::setFocus(first->handle());
    cursorOver(window);
    EXPECT_EQ(plat::windowFromPoint(plat::cursorPosition()), window);
    signal();
    track(true);
    m_manager->onIdle();
    EXPECT_EQ(plat::focusWindow(), first->handle());
    done = true;
    while (!finished)
        loop.pumpUntilIdle();
    owner.join();
}

} // namespace
