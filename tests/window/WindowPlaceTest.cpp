// Where the programs' windows go on the screen: a window moved from outside (as a user moves it
// through a window manager) and then sized from outside stays where it was moved, and its
// program knows where it is; a player's frame asks for its place (its client area at (20, 40)),
// a new vnnet page leaves its place to the window manager, a window its program places keeps
// asking for that place; a box shown as soon as a window comes up opens over that window where
// the window manager put it.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace window_test {
namespace {

class WindowPlace : public OnXServer {};

plat::Point centre(const plat::Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

TEST_F(WindowPlace, AWindowMovedAndSizedFromOutsideStaysThereAndItsProgramKnowsIt)
{
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    WindowedProgram kestrun(*m_x, setting, VN_KESTRUN, {testProjectPath("placed")});
    ASSERT_TRUE(kestrun.isStarted());
    auto shown = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(shown);
    const plat::Point movedTo{400, 300};
    ASSERT_NE((plat::Point{shown->rect.left, shown->rect.top}), movedTo);

    m_x->moveWindow(shown->id, movedTo);
    const plat::Size larger{shown->rect.width() + 80, shown->rect.height() + 60};
    m_x->resizeWindow(shown->id, larger);

    // Once the program has painted over the new size, it has taken the move and the size:
    // wherever the window is then, the program put it there.
    auto now = [&] { return m_x->waitForWindow([&](const ShownWindow& w) { return w.id == shown->id; }); };
    const plat::Pixel page = plat::rgbPixel(255, 255, 255);
    ASSERT_TRUE(waitFor([&] {
        auto window = now();
        if (!window || window->rect.width() != larger.cx || window->rect.height() != larger.cy)
            return false;
        plat::Surface corner = m_x->picture({window->rect.right - 4, window->rect.bottom - 4, window->rect.right,
                                             window->rect.bottom});
        return corner.width() == 4 && corner.pixel(2, 2) == page;
    })) << "the page was not painted over its new size: " << stackingText(*m_x);
    auto window = now();
    ASSERT_TRUE(window);
    EXPECT_EQ((plat::Point{window->rect.left, window->rect.top}), movedTo) << stackingText(*m_x);

    // A box the program opens over its window opens over it where it is now.
    m_x->click({window->rect.left + 120, window->rect.top + 40});
    auto box = waitForNewWindow(*m_x, "VBScript");
    ASSERT_TRUE(box) << stackingText(*m_x);
    const plat::Point boxCentre = centre(box->rect);
    const plat::Point windowCentre = centre(window->rect);
    // The two frames' captions shift the centres of what the server shows by a few pixels.
    EXPECT_LE(std::abs(boxCentre.x - windowCentre.x), 20) << stackingText(*m_x);
    EXPECT_LE(std::abs(boxCentre.y - windowCentre.y), 20) << stackingText(*m_x);
    m_x->click(messageBoxButton(*box));
    EXPECT_TRUE(m_x->waitUntilGone(box->id)) << stackingText(*m_x);

    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

TEST_F(WindowPlace, APlayerAsksForItsPlaceAndAPageLeavesItToTheWindowManager)
{
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        const char* window;
        bool asksForItsPosition;
        std::optional<plat::Point> at; // where it asks, when that is known
    };
    const Case cases[] = {
        // The player's frame asks for its client area's top-left at (20, 40).
        {VN_KESTRUN, {examplePath("calculator")}, "Player Window", true, plat::Point{20, 40}},
        // vnnet's page asks for the system's place: a second copy opens elsewhere.
        {VN_VNNET, {projectSource("page.vnnet")}, "vnnet", false, std::nullopt},
        // The demo places its frame itself.
        {VN_VNDEMO, {}, "Vandrel demo", true, std::nullopt},
    };
    for (const bool managed : {false, true}) {
        std::unique_ptr<WindowManager> manager;
        if (managed) {
            manager = std::make_unique<WindowManager>(*m_x);
            if (!manager->isRunning())
                GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
        }
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.window) + (managed ? " under a window manager" : ""));
            WindowedProgram program(*m_x, setting, test.program, test.arguments);
            ASSERT_TRUE(program.isStarted());
            auto shown = waitForNewWindow(*m_x, test.window);
            ASSERT_TRUE(shown) << stackingText(*m_x);
            const std::optional<plat::Point> asked = m_x->askedPosition(shown->id);
            EXPECT_EQ(asked.has_value(), test.asksForItsPosition);
            if (asked && test.at) {
                EXPECT_EQ(asked->x, test.at->x);
                EXPECT_EQ(asked->y, test.at->y);
            }
            if (test.at && !managed) {
                // Without a manager the window is where it asked to be.
                EXPECT_TRUE(m_x->waitForWindow([&](const ShownWindow& window) {
                    return window.id == shown->id && window.rect.left == test.at->x && window.rect.top == test.at->y;
                })) << stackingText(*m_x);
            }
            program.signal(SIGTERM);
            EXPECT_TRUE(program.waitForEnd(patience));
            EXPECT_TRUE(m_x->waitUntilGone(shown->id));
        }
    }
}

TEST_F(WindowPlace, ABoxShownRightAfterLinkOpensOverItsWindowWhereTheWindowManagerPutIt)
{
    WindowManager manager(*m_x);
    if (!manager.isRunning())
        GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    const std::string script = setting.folder() + "/box.vnnet";
    std::ofstream(script, std::ios::binary) << "new m DisplayMessage\n"
                                               "default m.title Placed\n"
                                               "link\n"
                                               "inject m.showMsg over the page\n"
                                               "wait 60000\n";
    WindowedProgram vnnet(*m_x, setting, VN_VNNET, {script});
    ASSERT_TRUE(vnnet.isStarted());
    auto box = waitForNewWindow(*m_x, "Placed");
    ASSERT_TRUE(box) << stackingText(*m_x);
    auto page = waitForNewWindow(*m_x, "vnnet");
    ASSERT_TRUE(page) << stackingText(*m_x);
    // The manager puts a first window in the middle of the screen: not where the program would
    // have put it.
    ASSERT_GT(page->rect.left, 100) << stackingText(*m_x);
    const plat::Point boxCentre = centre(box->rect);
    const plat::Point pageCentre = centre(page->rect);
    EXPECT_LE(std::abs(boxCentre.x - pageCentre.x), 20) << stackingText(*m_x);
    EXPECT_LE(std::abs(boxCentre.y - pageCentre.y), 20) << stackingText(*m_x);
    vnnet.signal(SIGTERM);
    EXPECT_TRUE(vnnet.waitForEnd(patience));
}

} // namespace
} // namespace window_test
