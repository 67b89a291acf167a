// The engine manager's hover help, headless: the idle pass asks the hint finder at the pointer's
// place once the pointer has rested, and shows, changes or hides the help window as the answer
// changes and as the pointer moves, a button is pressed or mouse tracking starts. Time runs on
// the test clock; the rest's end comes as a timer message that wakes the message loop.
#include "DataflowTestSupport.h"

#include "core/HoverHelp.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>

using namespace dataflow_test;

namespace {

class HoverHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with the pointer at the same place, off its page, and puts it back
        // where it found it: a test run after another one may not find the pointer on a control.
        m_pointerBefore = plat::cursorPosition();
        plat::injectMouseMove({0, 0});
        plat::TestClock::enable(1000);
        m_manager = getVandrel();
        m_manager->shutdown();
        m_manager->onIdle();
        m_manager->setContainerFactory([this](plat::WindowHandle parent) {
            m_container->parent = parent;
            return Ref<ProViewContainer>(m_container.get());
        });
        plat::CreateParams params;
        params.style = plat::ws::popup | plat::ws::visible;
        params.rect = {100, 100, 400, 300};
        m_page = plat::createWindow(params);
        m_first = view("first", {10, 10, 90, 50});
        m_second = view("second", {110, 10, 190, 50});
        m_manager->hoverHelp().setHintFinder([this](plat::WindowHandle control, plat::Point at, Str& text,
                                                    plat::WindowHandle& window) {
            m_asked.push_back(nameOf(control) + " " + std::to_string(at.x) + "," + std::to_string(at.y));
            auto answer = m_answers.find(nameOf(control));
            if (answer == m_answers.end())
                return false;
            text = Str(answer->second.c_str());
            window = control;
            return true;
        });
        m_answers["first"] = "Help of the first";
        m_answers["second"] = "Help of the second";
        pump();
    }
    void TearDown() override
    {
        m_manager->setMouseTracking(false);
        m_manager->hoverHelp().setHintFinder(nullptr);
        for (const Ref<FakeView>& each : {m_first, m_second})
            m_manager->unregisterView(each);
        m_manager->setContainerFactory(nullptr);
        m_manager->onIdle();
        m_manager->shutdown();
        plat::destroyWindow(m_page);
        plat::TestClock::disable();
        plat::injectMouseMove(m_pointerBefore);
        pump();
    }

    Ref<FakeView> view(const char* name, plat::Rect place)
    {
        plat::CreateParams params;
        params.style = plat::ws::child | plat::ws::visible;
        params.rect = place;
        params.parent = m_page;
        Ref<FakeView> made = makeObj<FakeView>();
        made->name = name;
        made->parent = m_page;
        made->control = plat::createWindow(params);
        m_manager->registerView(made, false);
        return made;
    }
    std::string nameOf(plat::WindowHandle control) const
    {
        return control == m_first->control ? "first" : control == m_second->control ? "second" : control ? "other" : "none";
    }
    // The screen point at the middle of a control.
    plat::Point middleOf(const Ref<FakeView>& control) const
    {
        plat::Rect rect;
        plat::windowRect(control->control, rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Whatever is queued, then the idle passes, as the message loop runs them.
    void pump() { m_loop.pumpUntilIdle(); }
    void moveTo(plat::Point at)
    {
        plat::injectMouseMove(at);
        pump();
    }
    void wait(uint32_t milliseconds)
    {
        plat::TestClock::advance(milliseconds);
        pump();
    }
    // The pointer moved onto the control from the page beside it, and rested there.
    void restOn(const Ref<FakeView>& control)
    {
        moveTo({300, 250});
        moveTo(middleOf(control));
        wait(HoverHelp::restMilliseconds);
    }
    bool shown() const { return m_manager->hoverHelp().isShown(); }
    std::string shownText() const { return shown() ? plat::windowText(m_manager->hoverHelp().window()) : "(none)"; }

    Vandrel* m_manager = nullptr;
    plat::Point m_pointerBefore;
    plat::MessageLoop m_loop;
    Ref<FakeContainer> m_container = makeObj<FakeContainer>();
    plat::WindowHandle m_page;
    Ref<FakeView> m_first;
    Ref<FakeView> m_second;
    std::map<std::string, std::string> m_answers;   // by control name
    std::vector<std::string> m_asked;
};

TEST_F(HoverHelpTest, TheFinderIsAskedAtThePointersPlaceAfterARestAndItsAnswerIsShown)
{
    // Idle passes with a pointer that does not move ask nothing and time nothing.
    const uint32_t timers = plat::timerCount();
    wait(HoverHelp::restMilliseconds * 4);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(plat::timerCount(), timers);
    EXPECT_FALSE(shown());

    const plat::Point at = middleOf(m_first);
    moveTo(at);
    wait(HoverHelp::restMilliseconds - 1);
    EXPECT_TRUE(m_asked.empty()) << "asked before the rest was over";
    EXPECT_FALSE(shown());
    wait(1);
    EXPECT_EQ(m_asked, (std::vector<std::string>{"first " + std::to_string(at.x) + "," + std::to_string(at.y)}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shownText(), "Help of the first");
    EXPECT_EQ(m_manager->hoverHelp().text(), "Help of the first");
    // Just below the pointer, on top of the page, a tooltip that the pointer passes through and
    // that took no activation.
    plat::WindowHandle help = m_manager->hoverHelp().window();
    plat::Rect box;
    plat::windowRect(help, box);
    EXPECT_EQ((plat::Point{box.left, box.top}), (plat::Point{at.x, at.y + plat::HoverHelpWindow::belowPointer}));
    EXPECT_TRUE(plat::isTooltipWindow(help));
    EXPECT_EQ(plat::topLevelWindows().front(), help);
    EXPECT_EQ(plat::windowFromPoint({box.left + 2, box.top + 2}), m_page);
    EXPECT_NE(plat::activeWindow(), help);

    // Each pass follows the answer: a new text is shown, no text hides the help.
    m_answers["first"] = "Another help";
    pump();
    EXPECT_EQ(shownText(), "Another help");
    m_answers.erase("first");
    pump();
    EXPECT_FALSE(shown());
    // Gone, it comes again only after the pointer moved and rested.
    m_answers["first"] = "Help of the first";
    wait(HoverHelp::restMilliseconds * 2);
    EXPECT_FALSE(shown());
    restOn(m_first);
    EXPECT_EQ(shownText(), "Help of the first");
}

TEST_F(HoverHelpTest, TheHelpGoesWhenThePointerLeavesAButtonIsPressedOrMouseTrackingStarts)
{
    restOn(m_first);
    ASSERT_EQ(shownText(), "Help of the first");
    // Onto another control: gone at once, that control's help after a rest.
    moveTo(middleOf(m_second));
    EXPECT_FALSE(shown());
    wait(HoverHelp::restMilliseconds);
    EXPECT_EQ(shownText(), "Help of the second");
    // Onto the page beside the controls: gone, and nothing there after a rest.
    moveTo({300, 250});
    EXPECT_FALSE(shown());
    m_asked.clear();
    wait(HoverHelp::restMilliseconds);
    EXPECT_FALSE(shown());
    EXPECT_EQ(m_asked, (std::vector<std::string>{"none 300,250"}));

    // A click, however soon its release follows: gone, and not back while the pointer rests.
    restOn(m_first);
    ASSERT_TRUE(shown());
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, middleOf(m_first));
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, middleOf(m_first));
    pump();
    EXPECT_FALSE(shown());
    wait(HoverHelp::restMilliseconds * 2);
    EXPECT_FALSE(shown());

    // Mouse tracking closes it at once; while it lasts nothing is asked or shown.
    restOn(m_first);
    ASSERT_TRUE(shown());
    m_manager->setMouseTracking(true);
    EXPECT_FALSE(shown());
    m_asked.clear();
    restOn(m_second);
    EXPECT_TRUE(m_asked.empty());
    EXPECT_FALSE(shown());
    // Tracking over, the help at the pointer comes after a rest.
    m_manager->setMouseTracking(false);
    wait(HoverHelp::restMilliseconds);
    EXPECT_EQ(shownText(), "Help of the second");

    // Another page under the pointer (the control goes): gone at the next pass.
    m_manager->unregisterView(m_second);
    pump();
    EXPECT_FALSE(shown());
}

TEST_F(HoverHelpTest, TheHelpGoesWithItsWindowsActivationAndComesAgainOnlyAfterAMoveAndARest)
{
    // The application left (Alt+Tab, another program's window activated): gone, and not back
    // while the pointer rests, nor once the window is active again.
    restOn(m_first);
    ASSERT_EQ(shownText(), "Help of the first");
    plat::deactivateApplication();
    pump();
    EXPECT_FALSE(shown());
    wait(HoverHelp::restMilliseconds * 2);
    EXPECT_FALSE(shown());
    plat::setActiveWindow(m_page);
    wait(HoverHelp::restMilliseconds * 2);
    EXPECT_FALSE(shown());

    // Away and back between two passes is a move: the help after a rest.
    plat::injectMouseMove({300, 250});
    plat::injectMouseMove(middleOf(m_first));
    pump();
    wait(HoverHelp::restMilliseconds);
    EXPECT_EQ(shownText(), "Help of the first");

    // A pointer that moves and rests while the window is not active shows nothing.
    plat::deactivateApplication();
    restOn(m_second);
    EXPECT_FALSE(shown());
    plat::setActiveWindow(m_page);

    // Its window hidden (minimised): gone.
    restOn(m_second);
    ASSERT_EQ(shownText(), "Help of the second");
    plat::showWindow(m_page, plat::sw::hide);
    pump();
    EXPECT_FALSE(shown());
}

} // namespace
