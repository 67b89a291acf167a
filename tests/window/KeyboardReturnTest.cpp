// The keyboard after switching windows, in kestrun and vnnet alike: typed into an editor, the
// keyboard given to another program's window (as a window manager does on Alt+Tab or a click on
// that window), then given back to the player's window, or that window clicked outside the
// editor: the next key arrives at the editor, and a key typed meanwhile did not.
#include "WindowTestSupport.h"

#include <X11/Xlib.h>

#include <fstream>
#include <sstream>

namespace window_test {
namespace {

class KeyboardReturn : public OnXServer {};

// A window of another program: a client connection of the test's own with one window on it,
// which takes the keyboard as a window manager gives it to a window it activates.
class OtherProgram {
public:
    explicit OtherProgram(const XServer& server)
    {
        m_display = XOpenDisplay(server.displayName().c_str());
        if (!m_display)
            return;
        const plat::Size screen = server.screenSize();
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), screen.cx - 120, screen.cy - 120, 100,
                                       100, 0, 0, WhitePixel(m_display, DefaultScreen(m_display)));
        XStoreName(m_display, m_window, "Other program");
        XSelectInput(m_display, m_window, KeyPressMask);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
    }
    ~OtherProgram()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool isOpen() const { return m_display != nullptr; }
    unsigned long window() const { return m_window; }

    // Raises a window and gives it the keyboard, as a window manager activates it.
    void activate(unsigned long window) const
    {
        XRaiseWindow(m_display, window);
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    // Whether a key press reached this program's window since the last look.
    bool tookAKey() const
    {
        XEvent event;
        bool took = false;
        while (XCheckWindowEvent(m_display, m_window, KeyPressMask, &event))
            took = true;
        return took;
    }

private:
    Display* m_display = nullptr;
    unsigned long m_window = 0;
};

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program playing one text editor, and where what is typed into it shows.
struct Player {
    const char* name;
    std::string windowName;
    // Starts the program with its editor; `shows` answers whether the editor's value is that now.
    std::function<std::unique_ptr<WindowedProgram>(const XServer&, const ProgramSetting&)> start;
    std::function<bool(const XServer&, const ProgramSetting&, unsigned long window, const std::string& value)> shows;
    plat::Rect editor; // in the window's client area
};

std::string vnnetOutput(const ProgramSetting& setting) { return setting.folder() + "/out.txt"; }

std::vector<Player> players()
{
    return {
        {"vnnet", "vnnet",
         [](const XServer& server, const ProgramSetting& setting) {
             const std::string script = setting.folder() + "/editor.vnnet";
             std::ofstream(script, std::ios::binary) << "new t TextEdit at 8 8 160 28\nwatch t.val\nlink\n";
             return std::make_unique<WindowedProgram>(server, setting, "/bin/sh",
                 std::vector<std::string>{"-c", "exec \"$0\" \"$1\" >\"$2\"", VN_VNNET, script, vnnetOutput(setting)});
         },
         // Each change of the value is a line; the last one tells the value now.
         [](const XServer&, const ProgramSetting& setting, unsigned long, const std::string& value) {
             return fileText(vnnetOutput(setting)).ends_with("t.val " + value + "\n");
         },
         {8, 8, 168, 36}},
        {"kestrun", "Player Window",
         [](const XServer& server, const ProgramSetting& setting) {
             return std::make_unique<WindowedProgram>(server, setting, VN_KESTRUN,
                                                      std::vector<std::string>{testProjectPath("editor")});
         },
         // The project makes the editor's value the window's title.
         [](const XServer& x, const ProgramSetting&, unsigned long window, const std::string& value) {
             for (const ShownWindow& shown : x.shownWindows())
                 if (shown.id == window)
                     return shown.name == value;
             return false;
         },
         {20, 20, 220, 48}},
    };
}

struct Return {
    const char* name;
    bool byClick; // else the keyboard is given back from outside, as a window manager does
};

TEST_F(KeyboardReturn, TheNextKeyAfterComingBackArrivesAtTheEditor)
{
    for (const Player& player : players()) {
        for (const Return back : {Return{"given back by the window manager", false},
                                  Return{"a click on the window beside the editor", true}}) {
            SCOPED_TRACE(std::string(player.name) + ", the keyboard " + back.name);
            ProgramSetting setting;
            ASSERT_TRUE(setting.isReady());
            std::unique_ptr<WindowedProgram> program = player.start(*m_x, setting);
            ASSERT_TRUE(program->isStarted());
            auto page = waitForNewWindow(*m_x, player.windowName);
            ASSERT_TRUE(page) << "no window: " << stackingText(*m_x);
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == page->id; })) << stackingText(*m_x);
            const auto shows = [&](const std::string& value) {
                return waitFor([&] { return player.shows(*m_x, setting, page->id, value); });
            };

            const plat::Rect editor = player.editor.offset(page->rect.left, page->rect.top);
            m_x->click({(editor.left + editor.right) / 2, (editor.top + editor.bottom) / 2});
            m_x->pressKey("a");
            ASSERT_TRUE(shows("a")) << "the editor never took the first key";

            OtherProgram other(*m_x);
            ASSERT_TRUE(other.isOpen());
            other.activate(other.window());
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); }));
            m_x->pressKey("x");
            ASSERT_TRUE(waitFor([&] { return other.tookAKey(); })) << "the other window never had the keyboard";

            if (back.byClick) {
                // The page's lower right corner, away from the editor.
                const plat::Point beside{page->rect.right - 4, page->rect.bottom - 4};
                ASSERT_FALSE(editor.contains(beside));
                m_x->click(beside);
            } else {
                other.activate(page->id);
            }
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == page->id; })) << stackingText(*m_x);
            m_x->pressKey("b");
            EXPECT_TRUE(shows("ab")) << "the key after coming back was lost (or the one typed away arrived)";

            m_x->closeWindow(page->id);
            auto end = program->waitForEnd(patience);
            ASSERT_TRUE(end) << "still running after its window was closed";
        }
    }
}

} // namespace
} // namespace window_test
