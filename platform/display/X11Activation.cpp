#include "platform/display/X11Activation.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <strings.h>
#endif

namespace plat {

#ifdef VN_WITH_X11
namespace {

Atom userTimeAtom(Display* display) { return XInternAtom(display, "_NET_WM_USER_TIME", False); }

// Sets a native window's user time (_NET_WM_USER_TIME), before it is mapped; 0 asks the window
// manager not to give it the keyboard.
void setUserTime(void* nativeWindow, unsigned long time)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return;
    const long value = long(time);
    XChangeProperty(display, window, userTimeAtom(display), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display);
}

// Whether the keyboard on `focus` is on nobody's window: none, the pointer's, the root, or the
// window manager's own check window (_NET_SUPPORTING_WM_CHECK), where a manager puts the keyboard
// when no window has it (a moment after the last focused window went).
bool isNobodys(Display* display, Window focus)
{
    const Window root = DefaultRootWindow(display);
    if (focus == None || focus == PointerRoot || focus == root)
        return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool managers = false;
    if (check != None &&
        XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        managers = *reinterpret_cast<const unsigned long*>(data) == focus;
    if (data)
        XFree(data);
    return managers;
}

} // namespace

KeyboardHolder keyboardHolder(const std::vector<void*>& ours)
{
    Display* display = nullptr;
    std::vector<Window> windows;
    for (void* native : ours) {
        Window window;
        if (x11Window(native, display, window))
            windows.push_back(window);
    }
    if (!display)
        return {};
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (isNobodys(display, focus))
        return {KeyboardHolder::Kind::Nobody, 0};
    if (std::find(windows.begin(), windows.end(), focus) != windows.end())
        return {KeyboardHolder::Kind::Ours, focus};
    return {KeyboardHolder::Kind::Other, focus};
}

unsigned long keyboardWindowNow()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    const bool none = isNobodys(display, focus);
    XCloseDisplay(display);
    return none ? 0 : focus;
}

namespace {

struct StartKeyboard {
    bool asked = false;
    unsigned long window = 0;
};

StartKeyboard& startKeyboard()
{
    static StartKeyboard s_start;
    return s_start;
}

// As the library loads, for a program that may show windows on DISPLAY (VN_DISPLAY unset or "sdl"):
// what the program's launcher found at its first instant (VN_START_KEYBOARD, the window in
// hexadecimal; tools/launcher), else where the keyboard is now.
const bool s_startAsked = [] {
    const char* display = std::getenv("DISPLAY");
    const char* backend = std::getenv("VN_DISPLAY");
    const char* noted = std::getenv("VN_START_KEYBOARD");
    if (!display || !*display || (backend && *backend && strcasecmp(backend, "sdl") != 0)) {
        if (noted)
            unsetenv("VN_START_KEYBOARD");
        return false;
    }
    if (!noted) {
        startKeyboard() = {true, keyboardWindowNow()};
        return true;
    }
    const unsigned long window = std::strtoul(noted, nullptr, 16);
    // Programs this one starts find their own.
    unsetenv("VN_START_KEYBOARD");
    bool nobodys = window <= PointerRoot;
    if (Display* connection = XOpenDisplay(nullptr)) {
        nobodys = nobodys || isNobodys(connection, Window(window));
        XCloseDisplay(connection);
    }
    startKeyboard() = {true, nobodys ? 0 : window};
    return true;
}();

} // namespace

unsigned long keyboardWindowAtStart()
{
    const StartKeyboard& start = startKeyboard();
    return start.asked ? start.window : keyboardWindowNow();
}

bool showWithoutFocus(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return false;
    setUserTime(nativeWindow, 0);
    XMapRaised(display, window);
    XFlush(display);
    return true;
}

bool raiseWithoutFocus(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return false;
    XRaiseWindow(display, window);
    XFlush(display);
    return true;
}
#else
KeyboardHolder keyboardHolder(const std::vector<void*>&) { return {}; }
unsigned long keyboardWindowNow() { return 0; }
unsigned long keyboardWindowAtStart() { return 0; }
bool showWithoutFocus(void*) { return false; }
bool raiseWithoutFocus(void*) { return false; }
#endif

} // namespace plat
