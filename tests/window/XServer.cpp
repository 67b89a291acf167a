#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace window_test {

namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

std::string nameOf(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success && data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return name;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain) {
        name = plain;
        XFree(plain);
    }
    return name;
}

// Errors of windows that went away between two requests are expected here.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

bool hasProperty(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                          &count, &after, &data) == Success && type != None;
    if (data)
        XFree(data);
    return found;
}

// The program's window in a mapped child of the root: itself without a window manager; in the
// frame a window manager made around it, the window inside that has the manager's state
// property (the frame itself has none).
Window clientOf(Display* display, Window window, Atom wmState, int depth = 0)
{
    if (hasProperty(display, window, wmState))
        return window;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (depth < 3 && XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = count; i-- > 0 && found == None;)
            found = clientOf(display, children[i], wmState, depth + 1);
    }
    if (children)
        XFree(children);
    return depth == 0 && found == None ? window : found;
}

// Waits until the server has taken the release of the buttons of `mask` (or 2 s went by). A
// press into a window whose manager holds the button (a click-to-focus grab) freezes the
// pointer until the manager lets the press through; the server replays it then, with the
// release queued meanwhile, but a second press and moves queued behind them as well may come
// out of it without that release (the button counted held until the next one, the press
// lost). A person's next action never comes that soon after a click; the tests' next one
// waits for it.
void waitForRelease(Display* display, unsigned mask)
{
    const auto end = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        Window root, child;
        int rootX, rootY, x, y;
        unsigned held = 0;
        if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &held) ||
            !(held & mask) || Clock::now() > end)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

bool waitFor(const std::function<bool()>& done, Clock::duration within)
{
    auto end = Clock::now() + within;
    while (!done()) {
        if (Clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

XServer* XServer::shared()
{
    static std::unique_ptr<XServer> s_server = [] {
        // The programs on this server (and this process) use no message bus session: none of
        // the person's, and none started for the test's display. The message bus library's
        // attempt to start one leaves memory behind, and a sanitizer build's leak checker, to
        // match that against its suppressions, reads the debugging data of every library of the
        // program at its end: seconds for each program.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        std::unique_ptr<XServer> server(new XServer);
        if (!server->start({1024, 768}))
            server.reset();
        return server;
    }();
    return s_server.get();
}

std::unique_ptr<XServer> XServer::startOwn(plat::Size screen)
{
    if (!shared())
        return nullptr;
    std::unique_ptr<XServer> server(new XServer);
    if (!server->start(screen))
        server.reset();
    return server;
}

std::optional<XServer::Property> XServer::property(unsigned long id, const std::string& name) const
{
    Display* display = dpy(m_display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, id, XInternAtom(display, name.c_str(), False), 0, 65536, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success || type == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    Property found;
    found.type = atomName(type);
    if (format == 8)
        found.bytes.assign(reinterpret_cast<const char*>(data), count);
    else if (format == 32)
        found.values.assign(reinterpret_cast<const unsigned long*>(data), reinterpret_cast<const unsigned long*>(data) + count);
    if (data)
        XFree(data);
    return found;
}

std::string XServer::atomName(unsigned long atom) const
{
    char* text = XGetAtomName(dpy(m_display), atom);
    std::string name = text ? text : "";
    if (text)
        XFree(text);
    return name;
}

bool XServer::start(plat::Size screen)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    const std::string size = std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + "x24";
    m_pid = fork();
    if (m_pid == 0) {
        // The server ends with the test, however the test ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(ends[0]);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        std::string fd = std::to_string(ends[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    if (m_pid < 0) {
        close(ends[0]);
        return false;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    pollfd wait{ends[0], POLLIN, 0};
    auto end = Clock::now() + patience;
    while (Clock::now() < end && poll(&wait, 1, 100) >= 0) {
        if (!(wait.revents & (POLLIN | POLLHUP)))
            continue;
        char c;
        if (read(ends[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ends[0]);
    if (number.empty())
        return false;
    m_name = ":" + number;
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display)
        return false;
    XSetErrorHandler(ignoreErrors);
    return true;
}

XServer::~XServer()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status;
        waitpid(m_pid, &status, 0);
    }
}

plat::Size XServer::screenSize() const
{
    Display* display = dpy(m_display);
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

std::vector<ShownWindow> XServer::shownWindows() const
{
    Display* display = dpy(m_display);
    XSync(display, False);
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<ShownWindow> shown;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return shown;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const bool managed = hasWindowManager();
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        const Window client = clientOf(display, children[i], wmState);
        if (client != children[i] &&
            (!XGetWindowAttributes(display, client, &attributes) || attributes.map_state != IsViewable))
            continue;
        // Under a window manager, a window of no program (its own popups aside) is a frame it
        // is still building: the window inside gets the state property a moment after the
        // frame is mapped, and until then the frame would pass for the program's window.
        if (client == children[i] && managed && !attributes.override_redirect && !hasProperty(display, client, wmState))
            continue;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child);
        shown.push_back({client, nameOf(display, client), {x, y, x + attributes.width, y + attributes.height}});
    }
    if (children)
        XFree(children);
    return shown;
}

std::optional<ShownWindow> XServer::waitForWindow(const std::function<bool(const ShownWindow&)>& test,
                                                  Clock::duration within) const
{
    std::optional<ShownWindow> found;
    waitFor([&] {
        for (const ShownWindow& window : shownWindows())
            if (test(window))
                found = window;
        return found.has_value();
    }, within);
    return found;
}

bool XServer::isShown(unsigned long id) const
{
    for (const ShownWindow& window : shownWindows())
        if (window.id == id)
            return true;
    return false;
}

bool XServer::waitUntilGone(unsigned long id, Clock::duration within) const
{
    return waitFor([&] { return !isShown(id); }, within);
}

unsigned long XServer::windowAt(plat::Point at) const
{
    Display* display = dpy(m_display);
    XSync(display, False);
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    unsigned long found = 0;
    for (unsigned int i = count; i-- > 0;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (at.x < attributes.x || at.y < attributes.y || at.x >= attributes.x + attributes.width + 2 * attributes.border_width ||
            at.y >= attributes.y + attributes.height + 2 * attributes.border_width)
            continue;
        const Window client = clientOf(display, children[i], wmState);
        XWindowAttributes clientAttributes;
        if (XGetWindowAttributes(display, client, &clientAttributes) && clientAttributes.map_state == IsViewable)
            found = client;
        break;
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<ShownWindow> XServer::topWindow() const
{
    auto shown = shownWindows();
    if (shown.empty())
        return std::nullopt;
    return shown.back();
}

bool XServer::isAbove(unsigned long id, unsigned long other) const
{
    auto shown = shownWindows();
    int at = -1, otherAt = -1;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].id == id)
            at = int(i);
        if (shown[i].id == other)
            otherAt = int(i);
    }
    return at >= 0 && otherAt >= 0 && at > otherAt;
}

bool XServer::hasWindowManager() const
{
    Display* display = dpy(m_display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    Window support = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success && data && count == 1)
        support = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    // A manager that ended leaves the property behind, naming a window that is gone.
    return support != None && hasProperty(display, support, check);
}

unsigned long XServer::focusWindow() const
{
    Window focus = 0;
    int revert;
    XGetInputFocus(dpy(m_display), &focus, &revert);
    return focus;
}

void XServer::click(plat::Point at) const
{
    Display* display = dpy(m_display);
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    waitForRelease(display, Button1Mask);
}

void XServer::drag(plat::Point from, plat::Point to) const
{
    Display* display = dpy(m_display);
    XTestFakeMotionEvent(display, -1, from.x, from.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeMotionEvent(display, -1, (from.x + to.x) / 2, (from.y + to.y) / 2, CurrentTime);
    XTestFakeMotionEvent(display, -1, to.x, to.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    waitForRelease(display, Button1Mask);
}

void XServer::buttonDown(plat::Point at) const
{
    Display* display = dpy(m_display);
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
}

void XServer::buttonUp() const
{
    Display* display = dpy(m_display);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    waitForRelease(display, Button1Mask);
}

void XServer::wheel(plat::Point at, int notches) const
{
    Display* display = dpy(m_display);
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    // X reports a notch up as a click of button 4, down as one of button 5.
    const unsigned button = notches > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(display, button, True, CurrentTime);
        XTestFakeButtonEvent(display, button, False, CurrentTime);
    }
    XSync(display, False);
    waitForRelease(display, Button4Mask | Button5Mask);
}

void XServer::movePointer(plat::Point at) const
{
    XTestFakeMotionEvent(dpy(m_display), -1, at.x, at.y, CurrentTime);
    XSync(dpy(m_display), False);
}

void XServer::closeWindow(unsigned long id) const
{
    Display* display = dpy(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, id, False, NoEventMask, &event);
    XSync(display, False);
}

void XServer::moveWindow(unsigned long id, plat::Point at) const
{
    XMoveWindow(dpy(m_display), id, at.x, at.y);
    XSync(dpy(m_display), False);
}

void XServer::resizeWindow(unsigned long id, plat::Size size) const
{
    XResizeWindow(dpy(m_display), id, unsigned(size.cx), unsigned(size.cy));
    XSync(dpy(m_display), False);
}

std::optional<plat::Point> XServer::askedPosition(unsigned long id) const
{
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(dpy(m_display), id, &hints, &supplied) || !(hints.flags & (USPosition | PPosition)))
        return std::nullopt;
    return plat::Point{hints.x, hints.y};
}

void XServer::pressKey(const std::string& keySymbol) const
{
    keyDown(keySymbol);
    keyUp(keySymbol);
}

void XServer::keyDown(const std::string& keySymbol) const
{
    Display* display = dpy(m_display);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(keySymbol.c_str())), True, CurrentTime);
    XSync(display, False);
}

void XServer::keyUp(const std::string& keySymbol) const
{
    Display* display = dpy(m_display);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(keySymbol.c_str())), False, CurrentTime);
    XSync(display, False);
}

bool XServer::setKeyboardLayout(const std::string& layout) const
{
    const std::string command = "setxkbmap -display '" + m_name + "' '" + layout + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    // The connection's own copy of the key map follows the server's reports of the change.
    Display* display = dpy(m_display);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MappingNotify)
            XRefreshKeyboardMapping(&event.xmapping);
    }
    return true;
}

plat::Surface XServer::picture(const plat::Rect& rect) const
{
    Display* display = dpy(m_display);
    plat::Surface out(rect.width(), rect.height());
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.left, rect.top, unsigned(rect.width()),
                              unsigned(rect.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            out.setPixel(x, y, uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

MapWatch::MapWatch(const XServer& server)
{
    Display* display = XOpenDisplay(server.displayName().c_str());
    m_display = display;
    if (!display)
        return;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    // The windows already up when the watch starts (a box the program was quick to show): their
    // maps came before the watch, but their unmaps are counted like any other.
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state != IsUnmapped)
            m_names.emplace_back(children[i], nameOf(display, children[i]));
    }
    if (children)
        XFree(children);
}

MapWatch::~MapWatch()
{
    if (m_display)
        XCloseDisplay(dpy(m_display));
}

void MapWatch::update()
{
    Display* display = dpy(m_display);
    if (!display)
        return;
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            std::string name = nameOf(display, event.xmap.window);
            // Mapped after the watch started, though the first look may have found it up already.
            std::erase_if(m_names, [&](const auto& window) { return window.first == event.xmap.window; });
            m_names.emplace_back(event.xmap.window, name);
            m_mapped.push_back(name);
            const int atOnce = int(std::count_if(m_names.begin(), m_names.end(),
                                                 [&](const auto& window) { return window.second == name; }));
            m_mostAtOnce[name] = std::max(m_mostAtOnce[name], atOnce);
        } else if (event.type == UnmapNotify) {
            for (auto it = m_names.begin(); it != m_names.end(); ++it)
                if (it->first == event.xunmap.window) {
                    m_unmapped.push_back(it->second);
                    m_names.erase(it);
                    break;
                }
        }
    }
}

int MapWatch::mapped(const std::string& name)
{
    update();
    return int(std::count(m_mapped.begin(), m_mapped.end(), name));
}

int MapWatch::unmapped(const std::string& name)
{
    update();
    return int(std::count(m_unmapped.begin(), m_unmapped.end(), name));
}

int MapWatch::mostMappedAtOnce(const std::string& name)
{
    update();
    auto found = m_mostAtOnce.find(name);
    return found == m_mostAtOnce.end() ? 0 : found->second;
}

} // namespace window_test
