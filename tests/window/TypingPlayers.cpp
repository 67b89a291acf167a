#include "TypingPlayers.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <fstream>
#include <sstream>

namespace window_test {

namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

std::string vnnetOutput(const ProgramSetting& setting) { return setting.folder() + "/out.txt"; }

} // namespace

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Player> typingPlayers()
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
         [](const XServer&, const ProgramSetting& setting, unsigned long) {
             const std::string text = fileText(vnnetOutput(setting));
             const std::string mark = "t.val ";
             const size_t last = text.rfind(mark);
             if (last == std::string::npos || !text.ends_with("\n") || text.find('\n', last) != text.size() - 1)
                 return std::string("(no whole line)");
             return text.substr(last + mark.size(), text.size() - 1 - last - mark.size());
         },
         {8, 8, 168, 36}},
        {"kestrun", "Player Window",
         [](const XServer& server, const ProgramSetting& setting) {
             return std::make_unique<WindowedProgram>(server, setting, VN_KESTRUN,
                                                      std::vector<std::string>{testProjectPath("editor")});
         },
         // The project makes the editor's value the window's title.
         [](const XServer& x, const ProgramSetting&, unsigned long window) {
             for (const ShownWindow& shown : x.shownWindows())
                 if (shown.id == window)
                     return shown.name;
             return std::string("(no window)");
         },
         {20, 20, 220, 48}},
    };
}

TypingSession::TypingSession(const XServer& server, const Player& player) : m_server(server), m_player(player)
{
    if (!m_setting.isReady()) {
        m_failure = "no registry and drive folder for the program";
        return;
    }
    m_program = player.start(server, m_setting);
    if (!m_program->isStarted()) {
        m_failure = "the program did not start";
        return;
    }
    auto page = waitForNewWindow(server, player.windowName);
    if (!page) {
        m_failure = "no window: " + stackingText(server);
        return;
    }
    m_page = *page;
    if (!waitFor([&] { return server.focusWindow() == m_page.id; })) {
        m_failure = "the window never had the keyboard: " + stackingText(server);
        return;
    }
    server.click(inEditor());
}

plat::Point TypingSession::inEditor(int32_t right) const
{
    const plat::Rect editor = m_player.editor.offset(m_page.rect.left, m_page.rect.top);
    return {(editor.left + editor.right) / 2 + right, (editor.top + editor.bottom) / 2};
}

bool TypingSession::shows(const std::string& value) const
{
    return waitFor([&] { return this->value() == value; });
}

std::string TypingSession::value() const { return m_player.value(m_server, m_setting, m_page.id); }

bool TypingSession::close()
{
    m_server.closeWindow(m_page.id);
    return m_program->waitForEnd(patience).has_value();
}

OtherProgram::OtherProgram(const XServer& server, bool keepsItsPlace)
{
    Display* display = XOpenDisplay(server.displayName().c_str());
    m_display = display;
    if (!display)
        return;
    const plat::Size screen = server.screenSize();
    const Window root = DefaultRootWindow(display);
    m_window = XCreateSimpleWindow(display, root, screen.cx - 120, screen.cy - 120, 100, 100, 0, 0,
                                   WhitePixel(display, DefaultScreen(display)));
    if (keepsItsPlace) {
        XSizeHints hints {};
        hints.flags = USPosition | PPosition;
        hints.x = screen.cx - 120;
        hints.y = screen.cy - 120;
        XSetWMNormalHints(display, m_window, &hints);
    }
    XStoreName(display, m_window, "Other program");
    XSelectInput(display, m_window, KeyPressMask);
    XMapWindow(display, m_window);
    // Tab with Alt held is the window manager's, wherever the keyboard is.
    XGrabKey(display, XKeysymToKeycode(display, XK_Tab), Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
}

OtherProgram::~OtherProgram()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

void OtherProgram::activate(unsigned long window) const
{
    XRaiseWindow(dpy(m_display), window);
    XSetInputFocus(dpy(m_display), window, RevertToParent, CurrentTime);
    XSync(dpy(m_display), False);
}

void OtherProgram::altTab(const XServer& server, unsigned long to) const
{
    Display* display = dpy(m_display);
    server.keyDown("Alt_L");
    server.keyDown("Tab");
    // The grab that Tab started is the manager's until it lets the keyboard go.
    XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XSync(display, False);
    server.keyUp("Tab");
    server.keyUp("Alt_L");
    activate(to);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
}

bool OtherProgram::tookAKey() const { return keysTaken() > 0; }

int OtherProgram::keysTaken() const
{
    XEvent event;
    int taken = 0;
    while (XCheckWindowEvent(dpy(m_display), m_window, KeyPressMask, &event))
        ++taken;
    return taken;
}

} // namespace window_test
