#include "WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace window_test {

namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

// The configuration the system installs with the manager, not a person's own.
constexpr const char* systemConfiguration = "/etc/xdg/openbox/rc.xml";

std::vector<unsigned long> windowList(Display* display, Window window, const char* property)
{
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> windows;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success && data) {
        if (format == 32)
            windows.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
        XFree(data);
    }
    return windows;
}

// A manager manages the screen once the root names its check window, which names itself.
bool manages(Display* display)
{
    const std::vector<unsigned long> check = windowList(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    return !check.empty() && windowList(display, check.front(), "_NET_SUPPORTING_WM_CHECK") == check;
}

} // namespace

WindowManager::WindowManager(const XServer& server) : m_server(server)
{
    m_display = XOpenDisplay(server.displayName().c_str());
    if (!m_display) {
        m_failure = "cannot open the display " + server.displayName();
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        setenv("DISPLAY", server.displayName().c_str(), 1);
        if (access(systemConfiguration, R_OK) == 0)
            execlp("openbox", "openbox", "--sm-disable", "--config-file", systemConfiguration, static_cast<char*>(nullptr));
        else
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0) {
        m_failure = "cannot start a process";
        return;
    }
    bool ended = false;
    const bool managing = waitFor([&] {
        int status = 0;
        ended = ended || waitpid(m_pid, &status, WNOHANG) == m_pid;
        return ended || manages(dpy(m_display));
    });
    if (ended) {
        m_pid = -1;
        m_failure = "openbox ended at once (is it installed? ./run installs it)";
    } else if (!managing) {
        m_failure = "openbox did not take the screen";
    }
}

WindowManager::~WindowManager()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status;
        waitpid(m_pid, &status, 0);
    }
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

std::optional<ShownWindow> WindowManager::findClient(const std::string& name) const
{
    Display* display = dpy(m_display);
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    for (unsigned long client : windowList(display, root, "_NET_CLIENT_LIST")) {
        XWindowAttributes attributes;
        if (m_server.windowName(client) != name || !XGetWindowAttributes(display, client, &attributes)
            || attributes.map_state != IsViewable)
            continue;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
        return ShownWindow{client, name, {x, y, x + attributes.width, y + attributes.height}};
    }
    return std::nullopt;
}

std::optional<ShownWindow> WindowManager::waitForClient(const std::string& name, Clock::duration within) const
{
    std::optional<ShownWindow> found;
    waitFor([&] { return (found = findClient(name)).has_value(); }, within);
    return found;
}

bool WindowManager::hasFocus(unsigned long id) const
{
    Display* display = dpy(m_display);
    Window focus = 0;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    // The focus may rest on a window inside the client.
    for (Window at = focus; at != 0 && at != PointerRoot;) {
        if (at == id)
            return true;
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, at, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        at = parent;
    }
    return false;
}

} // namespace window_test
