#include "platform/display/X11Activation.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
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
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display))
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
    const bool none = focus == None || focus == PointerRoot || focus == DefaultRootWindow(display);
    XCloseDisplay(display);
    return none ? 0 : focus;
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
bool showWithoutFocus(void*) { return false; }
bool raiseWithoutFocus(void*) { return false; }
#endif

} // namespace plat
