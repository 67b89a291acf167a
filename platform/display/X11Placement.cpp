#include "platform/display/X11Placement.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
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
#else
void leavePlaceToWindowManager(void*) {}
bool nativeOrigin(void*, Point&) { return false; }
#endif

} // namespace plat
