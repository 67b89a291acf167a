#include "platform/display/X11Placement.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#endif

namespace plat {

#ifdef VN_WITH_X11
void leavePlaceToWindowManager(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    if (XGetWMNormalHints(display, window, hints, &supplied)) {
        hints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(display, window, hints);
    }
    XFree(hints);
}

bool nativeOrigin(void* nativeWindow, Point& at)
{
    Display* display;
    Window window, child;
    if (!x11Window(nativeWindow, display, window))
        return false;
    int x = 0, y = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return false;
    at = {x, y};
    return true;
}

bool keyboardIsElsewhere(const std::vector<void*>& ours)
{
    Display* display = nullptr;
    std::vector<Window> windows;
    for (void* native : ours) {
        Window window;
        if (x11Window(native, display, window))
            windows.push_back(window);
    }
    if (!display)
        return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == DefaultRootWindow(display))
        return false;
    return std::find(windows.begin(), windows.end(), focus) == windows.end();
}

bool showWithoutFocus(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return false;
    const long never = 0;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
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
void leavePlaceToWindowManager(void*) {}
bool nativeOrigin(void*, Point&) { return false; }
bool keyboardIsElsewhere(const std::vector<void*>&) { return false; }
bool showWithoutFocus(void*) { return false; }
bool raiseWithoutFocus(void*) { return false; }
#endif

} // namespace plat
