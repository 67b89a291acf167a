// A window left and made active again gives the keyboard back to the control that had it: the
// next key goes there, whichever way the window was left and came back; a control that went
// away, or can take no keys any more, leaves the keyboard with the window itself.
#include "WindowTestSupport.h"

#include <string>

namespace plat::testing {
namespace {

using ActivationFocusTest = GuiTest;

constexpr uint32_t childStyle = ws::child | ws::visible;

struct Windows {
    WindowHandle top;    // the window left and come back to
    WindowHandle editor; // its control with the keyboard when left
    WindowHandle other;  // another window of the program
};

struct Way {
    const char* name;
    std::function<void(const Windows&)> act;
};

TEST_F(ActivationFocusTest, TheControlThatHadTheKeyboardGetsItBack)
{
    const std::vector<Way> leaves{
        {"the program left for another one", [](const Windows&) { deactivateApplication(); }},
        {"another window activated", [](const Windows& w) { setActiveWindow(w.other); }},
        {"a click on another window", [](const Windows& w) { clickAt(w.other, {5, 5}); }},
        {"a box of its own shown", [](const Windows& w) {
             CreateParams box;
             box.style = ws::popup | ws::visible;
             box.rect = {400, 0, 450, 50};
             box.parent = w.top;
             box.procedure = defaultWindowProcedure;
             createWindow(box);
         }},
    };
    const std::vector<Way> returns{
        {"activated again", [](const Windows& w) { setActiveWindow(w.top); }},
        {"a click on it outside the control", [](const Windows& w) { clickAt(w.top, {150, 150}); }},
        {"the window above it closed", [](const Windows& w) {
             if (WindowHandle above = topLevelWindows().front(); above != w.top)
                 destroyWindow(above);
             else
                 setActiveWindow(w.top);
         }},
    };
    for (const Way& leave : leaves) {
        for (const Way& back : returns) {
            SCOPED_TRACE(std::string(leave.name) + ", then " + back.name);
            Windows w;
            w.other = makeWindow(&log, ws::popup | ws::visible, {200, 0, 300, 100});
            w.top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 190, 190});
            w.editor = makeWindow(&log, childStyle, {10, 10, 60, 30}, w.top);
            makeWindow(&log, childStyle, {10, 40, 60, 60}, w.top); // a control that never had the keyboard
            ASSERT_TRUE(setFocus(w.editor));
            leave.act(w);
            pump();
            ASSERT_NE(activeWindow(), w.top);
            ASSERT_NE(focusWindow(), w.editor);
            back.act(w);
            pump();
            EXPECT_EQ(activeWindow(), w.top);
            EXPECT_EQ(focusWindow(), w.editor);
            log.clear();
            pressKey('K');
            pump();
            EXPECT_EQ(log.count(wm::keyDown, w.editor), 1u);
            for (auto window : topLevelWindows())
                destroyWindow(window);
        }
    }
}

TEST_F(ActivationFocusTest, AControlThatCannotTakeTheKeyboardLeavesItWithTheWindow)
{
    const std::vector<Way> meanwhile{
        {"destroyed", [](const Windows& w) { destroyWindow(w.editor); }},
        {"hidden", [](const Windows& w) { showWindow(w.editor, sw::hide); }},
        {"disabled", [](const Windows& w) { enableWindow(w.editor, false); }},
    };
    for (const Way& change : meanwhile) {
        SCOPED_TRACE(change.name);
        Windows w;
        w.other = makeWindow(&log, ws::popup | ws::visible, {200, 0, 300, 100});
        w.top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 190, 190});
        w.editor = makeWindow(&log, childStyle, {10, 10, 60, 30}, w.top);
        ASSERT_TRUE(setFocus(w.editor));
        deactivateApplication();
        change.act(w);
        setActiveWindow(w.top);
        EXPECT_EQ(focusWindow(), w.top);
        log.clear();
        pressKey('K');
        pump();
        EXPECT_EQ(log.count(wm::keyDown, w.top), 1u);
        for (auto window : topLevelWindows())
            destroyWindow(window);
    }
}

TEST_F(ActivationFocusTest, LeavingTellsTheWindowBeforeItsControlLosesTheKeyboard)
{
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {0, 0, 190, 190});
    WindowHandle editor = makeWindow(&log, childStyle, {10, 10, 60, 30}, top);
    setFocus(editor);
    log.clear();
    deactivateApplication();
    std::vector<MessageId> seen;
    for (const auto& e : log.entries())
        if (e.message == wm::activate || e.message == wm::killFocus)
            seen.push_back(e.message);
    EXPECT_EQ(seen, (std::vector<MessageId>{wm::activate, wm::killFocus}));
    EXPECT_FALSE(activeWindow());
    EXPECT_FALSE(focusWindow());
}

} // namespace
} // namespace plat::testing
