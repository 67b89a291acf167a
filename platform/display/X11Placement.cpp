#include "platform/display/X11Placement.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace plat {

#ifdef VN_WITH_X11
namespace {

// Reads the window's size hints, lets `edit` change them and sets them. A window without hints
// gets an empty set edited, or is left as it is unless `whenNone`.
template <typename Edit>
void editNormalHints(void* nativeWindow, bool whenNone, Edit edit)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    const bool had = XGetWMNormalHints(display, window, hints, &supplied);
    if (!had)
        hints->flags = 0;
    if (had || whenNone) {
        edit(*hints);
        XSetWMNormalHints(display, window, hints);
    }
    XFree(hints);
}

} // namespace

void leavePlaceToWindowManager(void* nativeWindow)
{
    editNormalHints(nativeWindow, false, [](XSizeHints& hints) { hints.flags &= ~(USPosition | PPosition); });
}

void askForPlace(void* nativeWindow, Point at)
{
    editNormalHints(nativeWindow, true, [at](XSizeHints& hints) {
        hints.flags = (hints.flags & ~USPosition) | PPosition;
        hints.x = at.x;
        hints.y = at.y;
    });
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

bool pointerOnScreen(void* nativeWindow, Point& at)
{
    Display* display;
    Window window, root, child;
    if (!x11Window(nativeWindow, display, window))
        return false;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return false;
    at = {rootX, rootY};
    return true;
}
#else
void leavePlaceToWindowManager(void*) {}
bool pointerOnScreen(void*, Point&) { return false; }
void askForPlace(void*, Point) {}
bool nativeOrigin(void*, Point&) { return false; }
#endif

} // namespace plat
