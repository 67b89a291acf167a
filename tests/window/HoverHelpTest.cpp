// Hover hints in a window, in kestrun and vnnet alike, as a person meets them: the pointer,
// moved through the X server, rests on a widget with a hint (a label's and a button's hintId,
// an icon's hints dictionary over two regions, a hint the project's dictionary translates), and
// a window bearing the hint as its name comes up just below the pointer, above the page,
// leaving the keyboard where it was; it goes when the pointer leaves, at a click and when the
// page changes. A widget without a hint shows none. Under a window manager, a hint goes with its
// window's activation: another program's window activated over it, Alt+Tab away, minimised; none
// comes when the pointer leaves for the desktop a window restored under it, and one comes on a
// window restored under the pointer with no move after the restore.
#include "TypingPlayers.h"
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <thread>

#include <X11/Xlib.h>

namespace window_test {
namespace {

// Two regions of the icon's pane, side by side: "door" on the left, "window" on the right.
constexpr const char* regionsFile =
    "PointConst#1\r\n{\r\n  posX<0>\r\n  posY<0>\r\n}\r\n\r\n"
    "PointConst#2\r\n{\r\n  posX<80>\r\n  posY<0>\r\n}\r\n\r\n"
    "PointConst#3\r\n{\r\n  posX<80>\r\n  posY<100>\r\n}\r\n\r\n"
    "PointConst#4\r\n{\r\n  posX<0>\r\n  posY<100>\r\n}\r\n\r\n"
    "PolyRegion#1\r\n{\r\n  name<door>\r\n  points\r\n  (\r\n    PointConst#1\r\n    PointConst#2\r\n"
    "    PointConst#3\r\n    PointConst#4\r\n  )\r\n}\r\n\r\n"
    "PointConst#5\r\n{\r\n  posX<100>\r\n  posY<0>\r\n}\r\n\r\n"
    "PointConst#6\r\n{\r\n  posX<180>\r\n  posY<0>\r\n}\r\n\r\n"
    "PointConst#7\r\n{\r\n  posX<180>\r\n  posY<100>\r\n}\r\n\r\n"
    "PointConst#8\r\n{\r\n  posX<100>\r\n  posY<100>\r\n}\r\n\r\n"
    "PolyRegion#2\r\n{\r\n  name<window>\r\n  points\r\n  (\r\n    PointConst#5\r\n    PointConst#6\r\n"
    "    PointConst#7\r\n    PointConst#8\r\n  )\r\n}\r\n\r\n"
    "Regions#1\r\n{\r\n  elts\r\n  (\r\n    PolyRegion#1\r\n    PolyRegion#2\r\n  )\r\n}\r\n\r\n"
    "RegionsTk#1 *\r\n{\r\n  regions(Regions#1)\r\n}\r\n\r\n";

// The same page in both programs (the project "hover" and this script).
constexpr const char* vnnetScript = "new hinted Label at 20 20 160 30\n"
                                    "default hinted.hintId Label hint text\n"
                                    "default hinted.caption With a hint\n"
                                    "new pressed Button at 20 60 160 30\n"
                                    "default pressed.hintId Button hint text\n"
                                    "default pressed.caption Button\n"
                                    "new plain Label at 20 100 160 30\n"
                                    "default plain.caption No hint\n"
                                    "new translated Label at 20 140 160 30\n"
                                    "default translated.hintId greeting\n"
                                    "default translated.caption Translated\n"
                                    "new icon DicoMultiIcon at 200 20 180 100\n"
                                    "default icon.regions c:\\hover.regions\n"
                                    "new hints DicoMaker\n"
                                    "default hints.keys [door | window]\n"
                                    "default hints.defs [Open the door | Look out of the window]\n"
                                    "connect hints.dico icon.hints\n"
                                    "new names DicoMaker\n"
                                    "default names.keys [greeting]\n"
                                    "default names.defs [Translated hint]\n"
                                    "new config ProjectConfig\n"
                                    "connect names.dico config.mainDico\n"
                                    "link\n";

struct Program {
    const char* name;
    std::string windowName;
    std::function<std::unique_ptr<WindowedProgram>(const XServer&, const ProgramSetting&)> start;
    bool hasPages;
};

std::vector<Program> programs()
{
    return {
        {"kestrun", "Player Window",
         [](const XServer& server, const ProgramSetting& setting) {
             return std::make_unique<WindowedProgram>(server, setting, VN_KESTRUN,
                                                      std::vector<std::string>{testProjectPath("hover")});
         },
         true},
        {"vnnet", "vnnet",
         [](const XServer& server, const ProgramSetting& setting) {
             const std::string script = setting.folder() + "/hover.vnnet";
             std::ofstream(script, std::ios::binary) << vnnetScript;
             return std::make_unique<WindowedProgram>(server, setting, VN_VNNET, std::vector<std::string>{script});
         },
         false},
    };
}

// A place of the page where the pointer rests, and the hint that shows there ("" for none).
struct Spot {
    const char* what;
    plat::Point at;   // in the page's client area
    const char* hint;
};

const Spot label{"a label with a hint", {100, 35}, "Label hint text"};
const Spot button{"a button with a hint", {100, 75}, "Button hint text"};
const Spot plain{"a label without a hint", {100, 115}, ""};
const Spot translated{"a hint the project's dictionary translates", {100, 155}, "Translated hint"};
const Spot door{"the icon's first region", {240, 70}, "Open the door"};
const Spot window{"the icon's second region", {340, 70}, "Look out of the window"};

class HoverHelp : public OnXServer {
protected:
    // Starts the program and waits for its page to take the keyboard.
    void start(const Program& program, const ProgramSetting& setting)
    {
        ASSERT_TRUE(setting.isReady());
        std::ofstream(setting.folder() + "/drive-c/hover.regions", std::ios::binary) << regionsFile;
        m_program = program.start(*m_x, setting);
        ASSERT_TRUE(m_program->isStarted());
        m_page = waitForNewWindow(*m_x, program.windowName);
        ASSERT_TRUE(m_page) << "no window: " << stackingText(*m_x);
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_page->id; })) << stackingText(*m_x);
    }
    plat::Point onPage(plat::Point at) const { return {m_page->rect.left + at.x, m_page->rect.top + at.y}; }
    // A place off the page.
    plat::Point away() const { return {m_page->rect.right + 100, m_page->rect.bottom + 100}; }
    // The shown window that bears the hint as its name.
    std::optional<ShownWindow> hintWindow(const std::string& hint) const
    {
        return m_x->waitForWindow([&](const ShownWindow& shown) { return shown.name == hint && shown.id != m_page->id; });
    }
    // Every shown window but the page.
    std::vector<ShownWindow> others() const
    {
        std::vector<ShownWindow> found;
        for (const ShownWindow& shown : m_x->shownWindows())
            if (shown.id != m_page->id)
                found.push_back(shown);
        return found;
    }
    // The pointer moved onto the spot from a bare place of the page, and resting there: its hint
    // comes up below the pointer, above the page, drawn in the tooltip's look, and the page
    // keeps the keyboard.
    std::optional<ShownWindow> restOn(const Spot& spot)
    {
        SCOPED_TRACE(spot.what);
        const plat::Point pointer = onPage(spot.at);
        m_x->movePointer(onPage({300, 150}));
        m_x->movePointer(pointer);
        std::optional<ShownWindow> hint = hintWindow(spot.hint);
        if (!hint) {
            ADD_FAILURE() << "no window named \"" << spot.hint << "\": " << stackingText(*m_x);
            return hint;
        }
        EXPECT_EQ(hint->rect.left, pointer.x) << stackingText(*m_x);
        EXPECT_EQ(hint->rect.top, pointer.y + 20) << stackingText(*m_x);
        EXPECT_TRUE(m_x->isAbove(hint->id, m_page->id)) << stackingText(*m_x);
        EXPECT_EQ(m_x->focusWindow(), m_page->id) << "the hint took the keyboard";
        // Once drawn: a frame, the tooltip's pale background, and dark text on it.
        const auto drawn = [&] {
            const plat::Surface picture = m_x->picture(hint->rect);
            if ((picture.pixel(0, 0) & 0xFFFFFF) != (plat::rgbPixel(0, 0, 0) & 0xFFFFFF) ||
                (picture.pixel(2, 2) & 0xFFFFFF) != (plat::rgbPixel(255, 255, 225) & 0xFFFFFF))
                return false;
            int dark = 0;
            for (int32_t y = 2; y < picture.height() - 2; ++y)
                for (int32_t x = 2; x < picture.width() - 2; ++x)
                    dark += (picture.pixel(x, y) & 0xFF) < 0x80;
            return dark > 10;
        };
        EXPECT_TRUE(waitFor(drawn)) << "the hint's window shows no framed text on the tooltip's background";
        return hint;
    }

    // The page where it is now (a window manager may have moved it since it came).
    void findPageAgain()
    {
        for (const ShownWindow& shown : m_x->shownWindows())
            if (shown.id == m_page->id)
                m_page = shown;
    }
    // The page given the keyboard back, as a window manager activates it.
    void activatePage(const OtherProgram& other)
    {
        other.activate(m_page->id);
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_page->id; })) << stackingText(*m_x);
        findPageAgain();
    }
    // The hint window goes, and none of that name comes again while the pointer stays (four
    // times the rest: a hint that came would be shown by then).
    void expectGoneForGood(const ShownWindow& hint)
    {
        EXPECT_TRUE(m_x->waitUntilGone(hint.id)) << "still there: " << stackingText(*m_x);
        std::this_thread::sleep_for(std::chrono::milliseconds(2000 * buildSlowness));
        for (const ShownWindow& shown : m_x->shownWindows())
            EXPECT_NE(shown.name, hint.name) << "back: " << stackingText(*m_x);
    }
    void underWindowManager(const std::function<void(const Program&, const OtherProgram&)>& leave, bool withPages = true);

    // The program started with another program's window beside it; its page given the keyboard.
    void startBesideAnother(const Program& program, const ProgramSetting& setting, std::optional<OtherProgram>& other)
    {
        ASSERT_NO_FATAL_FAILURE(start(program, setting));
        other.emplace(*m_x);
        ASSERT_TRUE(other->isOpen());
        ASSERT_TRUE(m_x->waitForWindow([&](const ShownWindow& shown) { return shown.id == other->window(); }));
        ASSERT_NO_FATAL_FAILURE(activatePage(*other));
    }
    // The minimised page restored through the window manager, with the keyboard, back at its
    // first place once the manager's restoring animation is over.
    void restoreAt(const plat::Rect& first)
    {
        activateThroughWindowManager(*m_x, m_page->id);
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_page->id; })) << "not restored: " << stackingText(*m_x);
        ASSERT_TRUE(m_x->waitForWindow([&](const ShownWindow& shown) {
            return shown.id == m_page->id && shown.rect.left == first.left && shown.rect.top == first.top;
        })) << "not at its first place: " << stackingText(*m_x);
    }

    // Alt+Tab as a person types it: Alt goes up only once the window manager took the keyboard
    // at Tab (its cycling popup shows), since an Alt release it does not see leaves it cycling.
    void altTab()
    {
        std::vector<unsigned long> before;
        for (const ShownWindow& shown : m_x->shownWindows())
            before.push_back(shown.id);
        m_x->keyDown("Alt_L");
        m_x->keyDown("Tab");
        EXPECT_TRUE(m_x->waitForWindow([&](const ShownWindow& shown) {
            return shown.name.empty() && std::find(before.begin(), before.end(), shown.id) == before.end();
        })) << "the window manager showed no cycling popup: " << stackingText(*m_x);
        m_x->keyUp("Tab");
        m_x->keyUp("Alt_L");
    }

    std::unique_ptr<WindowedProgram> m_program;
    std::optional<ShownWindow> m_page;
};

// Minimises a window as its user does through the window manager (WM_CHANGE_STATE to iconic).
void minimise(const XServer& server, unsigned long window)
{
    Display* display = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(display, nullptr);
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
    XCloseDisplay(display);
}

// Moves the pointer as xdotool does: the server puts it there at once (no device moved it).
void warpPointer(const XServer& server, plat::Point at)
{
    Display* display = XOpenDisplay(server.displayName().c_str());
    ASSERT_NE(display, nullptr);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, at.x, at.y);
    XSync(display, False);
    XCloseDisplay(display);
}

TEST_F(HoverHelp, AHintShowsWhereThePointerRestsAndGoesWhenItLeavesAtAClickAndWithThePage)
{
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.name);
        ProgramSetting setting;
        ASSERT_NO_FATAL_FAILURE(start(program, setting));

        // Each row on its own: a hint that never comes fails its row (restOn says so) and the
        // next row goes on.
        for (const Spot& spot : {label, button, translated, door}) {
            SCOPED_TRACE(spot.what);
            // Gone when the pointer leaves the program's window.
            std::optional<ShownWindow> hint = restOn(spot);
            if (!hint)
                continue;
            m_x->movePointer(away());
            EXPECT_TRUE(m_x->waitUntilGone(hint->id)) << "still there after the pointer left: " << stackingText(*m_x);
            // Gone at a click on the widget.
            hint = restOn(spot);
            if (!hint)
                continue;
            m_x->click(onPage(spot.at));
            EXPECT_TRUE(m_x->waitUntilGone(hint->id)) << "still there after a click: " << stackingText(*m_x);
        }

        // Across the icon's regions the hint follows the region under the pointer; onto the
        // widget without a hint it goes, and none comes there.
        if (restOn(window)) {
            m_x->movePointer(onPage(door.at));
            std::optional<ShownWindow> hint = hintWindow(door.hint);
            EXPECT_TRUE(hint) << "the hint stayed that of the other region: " << stackingText(*m_x);
            m_x->movePointer(onPage(plain.at));
            if (hint) {
                EXPECT_TRUE(m_x->waitUntilGone(hint->id)) << stackingText(*m_x);
            }
        }
        m_x->movePointer(onPage(plain.at));
        // Four times the rest: a hint that came there would be shown by now (a loaded machine
        // may only let this pass when it should not, never fail it).
        std::this_thread::sleep_for(std::chrono::milliseconds(2000 * buildSlowness));
        EXPECT_TRUE(others().empty()) << "a window over a widget without a hint: " << stackingText(*m_x);

        // Any key moves to the next page: the hint of the page left goes with it.
        if (program.hasPages)
            if (std::optional<ShownWindow> hint = restOn(label)) {
                m_x->pressKey("x");
                EXPECT_TRUE(m_x->waitUntilGone(hint->id)) << "still there on the next page: " << stackingText(*m_x);
            }
        m_program.reset();
        ASSERT_TRUE(m_x->waitUntilGone(m_page->id));
    }
}

// Under a window manager, each program with another program's window beside it: `leave` takes
// the page away from the user while the button's hint shows, and the hint goes for good.
void HoverHelp::underWindowManager(const std::function<void(const Program&, const OtherProgram&)>& leave,
                                   bool withPages)
{
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could manage the test's screen";
    for (const Program& program : programs()) {
        if (program.hasPages && !withPages)
            continue;
        SCOPED_TRACE(program.name);
        ProgramSetting setting;
        std::optional<OtherProgram> other;
        ASSERT_NO_FATAL_FAILURE(startBesideAnother(program, setting, other));
        const std::optional<ShownWindow> hint = restOn(button);
        ASSERT_TRUE(hint);
        ASSERT_NO_FATAL_FAILURE(leave(program, *other));
        expectGoneForGood(*hint);
        m_program.reset();
    }
}

TEST_F(HoverHelp, AHintGoesWhenAnotherProgramsWindowIsActivatedOverIt)
{
    underWindowManager([&](const Program&, const OtherProgram& other) {
        const plat::Point pointer = onPage(button.at);
        m_x->moveWindow(other.window(), {pointer.x - 50, pointer.y - 50});
        other.activate(other.window());
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); })) << stackingText(*m_x);
    });
}

// Any key turns kestrun's page, which takes the hint away by itself: vnnet alone.
TEST_F(HoverHelp, AHintGoesAtAltTabToAnotherProgram)
{
    underWindowManager(
        [&](const Program&, const OtherProgram& other) {
            ASSERT_NO_FATAL_FAILURE(altTab());
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); })) << stackingText(*m_x);
        },
        false);
}

TEST_F(HoverHelp, AHintGoesWhenItsWindowIsMinimised)
{
    underWindowManager([&](const Program&, const OtherProgram&) {
        ASSERT_NO_FATAL_FAILURE(minimise(*m_x, m_page->id));
        ASSERT_TRUE(m_x->waitUntilGone(m_page->id)) << "not minimised: " << stackingText(*m_x);
    });
}

// Minimised while its hint shows, restored with the pointer still on the button (the window at its
// first place), then the pointer moved off it onto the desktop: no hint comes.
TEST_F(HoverHelp, NoHintComesAfterThePointerLeavesAWindowRestoredUnderIt)
{
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could manage the test's screen";
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.name);
        ProgramSetting setting;
        std::optional<OtherProgram> other;
        ASSERT_NO_FATAL_FAILURE(startBesideAnother(program, setting, other));
        const plat::Rect first = m_page->rect;
        const std::optional<ShownWindow> hint = restOn(button);
        ASSERT_TRUE(hint);
        ASSERT_NO_FATAL_FAILURE(minimise(*m_x, m_page->id));
        ASSERT_TRUE(m_x->waitUntilGone(m_page->id)) << "not minimised: " << stackingText(*m_x);
        EXPECT_TRUE(m_x->waitUntilGone(hint->id)) << "still there: " << stackingText(*m_x);
        ASSERT_NO_FATAL_FAILURE(restoreAt(first));
        // A moment with the pointer still on the button, then onto the desktop.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const plat::Size screen = m_x->screenSize();
        ASSERT_NO_FATAL_FAILURE(warpPointer(*m_x, {5, screen.cy - 5}));
        std::this_thread::sleep_for(std::chrono::milliseconds(2000 * buildSlowness));
        for (const ShownWindow& shown : m_x->shownWindows())
            EXPECT_NE(shown.name, button.hint) << "a hint after the pointer left: " << stackingText(*m_x);
        m_program.reset();
    }
}

// Minimised and restored (through the window manager, back at its first place) with the pointer
// on the button and not moved after the restore: the button's hint comes after a rest, whether
// the pointer stayed on it all along (its hint shown before) or came onto it while the window was
// away (from the label without a hint).
TEST_F(HoverHelp, TheFirstHintAfterMinimiseAndRestoreComesWithoutAMove)
{
    WindowManager manager(*m_x);
    ASSERT_TRUE(manager.isRunning()) << "no window manager (openbox) could manage the test's screen";
    struct Case {
        const char* what;
        const Spot* before; // where the pointer rests when the window is minimised
    };
    const Case cases[] = {{"the pointer stays on the button", &button},
                          {"the pointer comes onto the button while the window is away", &plain}};
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.name);
        ProgramSetting setting;
        std::optional<OtherProgram> other;
        ASSERT_NO_FATAL_FAILURE(startBesideAnother(program, setting, other));
        const plat::Rect first = m_page->rect;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.before->hint[0]) {
                ASSERT_TRUE(restOn(*c.before));
            } else {
                m_x->movePointer(onPage(c.before->at));
            }
            ASSERT_NO_FATAL_FAILURE(minimise(*m_x, m_page->id));
            ASSERT_TRUE(m_x->waitUntilGone(m_page->id)) << "not minimised: " << stackingText(*m_x);
            for (const ShownWindow& shown : m_x->shownWindows())
                ASSERT_TRUE(shown.name != button.hint || m_x->waitUntilGone(shown.id)) << "still there: " << stackingText(*m_x);
            ASSERT_NO_FATAL_FAILURE(warpPointer(*m_x, onPage(button.at)));
            ASSERT_NO_FATAL_FAILURE(restoreAt(first));
            const std::optional<ShownWindow> hint = hintWindow(button.hint);
            EXPECT_TRUE(hint) << "no hint on the restored window: " << stackingText(*m_x);
            if (hint) {
                m_x->movePointer(onPage(plain.at));
                EXPECT_TRUE(m_x->waitUntilGone(hint->id)) << stackingText(*m_x);
            }
        }
        m_program.reset();
    }
}

} // namespace
} // namespace window_test
