// A player started by the user from a terminal, who goes to another program's window as soon as
// the player's window is there (under openbox; made, perhaps not shown yet): the player never
// takes the keyboard back, neither at once nor when a big page (4,000 objects) is ready later,
// and the keys typed meanwhile all go to the other program. The page has a Starter and a timer.
#include "TypingPlayers.h"
#include "WindowManager.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <X11/Xlib.h>

namespace window_test {
namespace {

class KeyboardStaysElsewhere : public OnXServerWithSetting {
protected:
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    // Whether a child of the root has that name, shown or not.
    bool windowExists(const std::string& name)
    {
        if (!m_display)
            m_display = XOpenDisplay(m_x->displayName().c_str());
        if (!m_display)
            return false;
        Window root = DefaultRootWindow(m_display), parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* text = nullptr;
            if (XFetchName(m_display, children[i], &text) && text) {
                found = name == text;
                XFree(text);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    // The project with that many counters more on its page than the small one's, packed.
    std::string project(int extra) const
    {
        std::string source = fileText(projectSource("starting.tesk"));
        if (extra > 0) {
            std::string more;
            for (int i = 0; i < extra; ++i)
                more += "  plugcompo Extra" + std::to_string(i) + " 700 " + std::to_string(i % 400) +
                        " 40 20\n    processor IntCounter\n  end plugcompo\n";
            const size_t end = source.rfind("end page");
            source.insert(end, more);
        }
        return packProject(m_setting.folder(), "starting" + std::to_string(extra), source);
    }

    Display* m_display = nullptr;
};

TEST_F(KeyboardStaysElsewhere, APlayerLeftRightAfterItsWindowAppearedNeverTakesTheKeyboardBack)
{
    WindowManager manager(*m_x);
    if (!manager.isRunning())
        GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
    struct Case {
        const char* name;
        int extra;
    };
    for (const Case& test : {Case{"a small page", 0}, Case{"a page of 4,000 objects", 4000}}) {
        SCOPED_TRACE(test.name);
        const std::string path = project(test.extra);
        ASSERT_NE(path, "") << "the project could not be packed";
        // The user works in a terminal, starts the player from it, and goes to another program's
        // window as soon as the player's window shows.
        OtherProgram terminal(*m_x);
        OtherProgram other(*m_x);
        ASSERT_TRUE(terminal.isOpen() && other.isOpen());
        ASSERT_TRUE(m_x->waitForWindow([&](const ShownWindow& shown) { return shown.id == other.window(); }));
        terminal.activate(terminal.window());
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == terminal.window(); })) << stackingText(*m_x);
        WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {path});
        ASSERT_TRUE(kestrun.isStarted());
        // As soon as the window exists (made, perhaps not shown yet).
        ASSERT_TRUE(waitFor([&] { return windowExists("Player Window"); })) << stackingText(*m_x);
        activateThroughWindowManager(*m_x, other.window());
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); })) << stackingText(*m_x);
        // Four seconds of keys, a look at the keyboard every 50 ms: the big page is ready long
        // before the end.
        int taken = other.keysTaken();
        int typed = 0;
        int takenBack = 0;
        const Clock::time_point end = Clock::now() + std::chrono::seconds(4) * buildSlowness;
        for (int look = 0; Clock::now() < end; ++look) {
            if (look % 4 == 0) {
                m_x->pressKey(typed % 2 ? "k" : "j");
                ++typed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            takenBack += m_x->focusWindow() != other.window() ? 1 : 0;
            taken += other.keysTaken();
        }
        waitFor([&] { return (taken += other.keysTaken()) >= typed; }, std::chrono::seconds(2));
        EXPECT_EQ(takenBack, 0) << "the keyboard left the other program: " << stackingText(*m_x);
        EXPECT_EQ(taken, typed) << "keys went elsewhere: " << stackingText(*m_x);
        EXPECT_EQ(m_x->focusWindow(), other.window()) << stackingText(*m_x);
        kestrun.signal(SIGTERM);
        EXPECT_TRUE(kestrun.waitForEnd(patience));
    }
}

} // namespace
} // namespace window_test
