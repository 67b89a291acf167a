// Boxes and the keyboard of another program: while the user types in another program's window,
// a vnnet page and a kestrun project whose timer shows a box every second take none of the keys
// (their boxes come up without the keyboard), with a window manager (openbox) and without one;
// a box that the user opened by a click in the program's window takes the keyboard.
#include "TypingPlayers.h"
#include "WindowManager.h"

#include <fstream>
#include <memory>
#include <thread>

namespace window_test {
namespace {

struct Desktop {
    const char* name;
    bool windowManager;
};

const Desktop desktops[] = {{"with a window manager", true}, {"without a window manager", false}};

// A program that shows a box (of that title) at each tick of a one-second timer.
struct Pesterer {
    const char* name;
    const char* windowName;
    const char* boxName;
    std::function<std::unique_ptr<WindowedProgram>(const XServer&, const ProgramSetting&)> start;
};

std::unique_ptr<WindowedProgram> vnnetOn(const XServer& server, const ProgramSetting& setting, const std::string& script)
{
    const std::string path = setting.folder() + "/script.vnnet";
    std::ofstream(path, std::ios::binary) << script;
    return std::make_unique<WindowedProgram>(server, setting, VN_VNNET, std::vector<std::string>{path});
}

std::vector<Pesterer> pesterers()
{
    return {
        {"vnnet", "vnnet", "Ticking",
         [](const XServer& server, const ProgramSetting& setting) {
             return vnnetOn(server, setting,
                            "new c SimpleTimer\n"
                            "new e TextEvMaker\n"
                            "default e.val tick\n"
                            "new m DisplayMessage\n"
                            "default m.title Ticking\n"
                            "connect c.Tic e.send\n"
                            "connect e.ev m.showMsg\n"
                            "new shown TextDisplay at 10 10 200 24\n"
                            "default shown.val ticking\n"
                            "link\n"
                            "inject c.Start\n"
                            "wait 60000\n");
         }},
        {"kestrun", "Player Window", "VBScript",
         [](const XServer& server, const ProgramSetting& setting) {
             return std::make_unique<WindowedProgram>(server, setting, VN_KESTRUN,
                                                      std::vector<std::string>{testProjectPath("ticking")});
         }},
    };
}

class BackgroundBox : public OnXServer {
protected:
    // One case's desktop: openbox first where it is part of it, then the other program.
    void startCase(const Desktop& desktop)
    {
        m_program.reset();
        m_other.reset();
        m_manager.reset();
        if (desktop.windowManager) {
            m_manager = std::make_unique<WindowManager>(*m_x);
            if (!m_manager->isRunning())
                GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
        }
        m_other = std::make_unique<OtherProgram>(*m_x);
        ASSERT_TRUE(m_other->isOpen());
        // The user starts the program from the other program's window, as from a terminal: it
        // has the keyboard before the start (a window manager gives a new window the keyboard a
        // moment after it shows, and a program that started before then saw the keyboard go to
        // another program after its start).
        ASSERT_NO_FATAL_FAILURE(goToTheOtherProgram());
    }

    // The program started, its window up (with the keyboard where `focused`).
    void startProgram(std::unique_ptr<WindowedProgram> program, const std::string& windowName, bool focused)
    {
        m_program = std::move(program);
        ASSERT_TRUE(m_program->isStarted());
        m_page = waitForNewWindow(*m_x, windowName);
        ASSERT_TRUE(m_page) << stackingText(*m_x);
        const auto pageHasTheKeyboard = [&] { return m_x->focusWindow() == m_page->id; };
        if (focused) {
            ASSERT_TRUE(waitFor(pageHasTheKeyboard)) << stackingText(*m_x);
        }
        // The user looks at the page a moment before going elsewhere. A program starting asks for
        // the keyboard as it shows its window and activates it, and the page may have it (from
        // the window manager or the first request) before the last request is in: one that came
        // in after the user's move took the keyboard back, as any program starting does.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (focused) {
            ASSERT_TRUE(waitFor(pageHasTheKeyboard)) << stackingText(*m_x);
        }
    }

    // The user goes to the other program's window.
    void goToTheOtherProgram()
    {
        m_other->activate(m_other->window());
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_other->window(); })) << stackingText(*m_x);
    }

    int boxesShown(const std::string& title) const
    {
        int count = 0;
        for (const ShownWindow& window : m_x->shownWindows())
            count += window.name == title ? 1 : 0;
        return count;
    }

    ProgramSetting m_setting;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<OtherProgram> m_other;
    std::unique_ptr<WindowedProgram> m_program;
    std::optional<ShownWindow> m_page;
};

TEST_F(BackgroundBox, BoxesOfATimerLeaveTheKeysToTheProgramTheUserTypesIn)
{
    ASSERT_TRUE(m_setting.isReady());
    for (const Desktop& desktop : desktops) {
        for (const Pesterer& pesterer : pesterers()) {
            SCOPED_TRACE(std::string(pesterer.name) + " " + desktop.name);
            ASSERT_NO_FATAL_FAILURE(startCase(desktop));
            if (IsSkipped())
                return;
            ASSERT_NO_FATAL_FAILURE(startProgram(pesterer.start(*m_x, m_setting), pesterer.windowName, true));
            // The user goes to the other program and types there, 20 keys over four seconds,
            // while boxes come up.
            ASSERT_NO_FATAL_FAILURE(goToTheOtherProgram());
            const int boxesBefore = boxesShown(pesterer.boxName);
            int taken = m_other->keysTaken();
            for (int key = 0; key < 20; ++key) {
                m_x->pressKey(key % 2 ? "k" : "j");
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                taken += m_other->keysTaken();
            }
            waitFor([&] { return (taken += m_other->keysTaken()) >= 20; }, std::chrono::seconds(2));
            EXPECT_GT(boxesShown(pesterer.boxName), boxesBefore) << "no box came: " << stackingText(*m_x);
            EXPECT_EQ(taken, 20) << "keys went to the boxes: " << stackingText(*m_x);
            EXPECT_EQ(m_x->focusWindow(), m_other->window()) << stackingText(*m_x);
        }
    }
}

TEST_F(BackgroundBox, ABoxOpenedByAClickInTheProgramTakesTheKeyboard)
{
    ASSERT_TRUE(m_setting.isReady());
    for (const Desktop& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        ASSERT_NO_FATAL_FAILURE(startCase(desktop));
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram(vnnetOn(*m_x, m_setting,
                                                     "new b Button at 8 8 100 30\n"
                                                     "new e TextEvMaker\n"
                                                     "default e.val clicked\n"
                                                     "new m DisplayMessage\n"
                                                     "default m.title Clicked\n"
                                                     "connect b.down e.send\n"
                                                     "connect e.ev m.showMsg\n"
                                                     "link\n"
                                                     "wait 60000\n"),
                                             "vnnet", false));
        // The user was in the other program, and comes back with a click on the button (once
        // more while the page is still being made, as a person clicks again).
        ASSERT_NO_FATAL_FAILURE(goToTheOtherProgram());
        std::optional<ShownWindow> box;
        for (int click = 0; click < 5 && !box; ++click) {
            m_x->click({m_page->rect.left + 58, m_page->rect.top + 23});
            box = m_x->waitForWindow([](const ShownWindow& window) { return window.name == "Clicked"; },
                                     std::chrono::seconds(5));
        }
        ASSERT_TRUE(box) << stackingText(*m_x);
        EXPECT_TRUE(waitFor([&] { return m_x->focusWindow() == box->id; }))
            << "the box has not the keyboard: " << stackingText(*m_x);
        m_x->pressKey("Return");
        EXPECT_TRUE(m_x->waitUntilGone(box->id)) << "Return did not answer the box";
        EXPECT_EQ(m_other->keysTaken(), 0);
    }
}

} // namespace
} // namespace window_test
