#include "platform/display/X11Tooltip.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#ifdef VN_WITH_XSHAPE
#include <X11/extensions/shape.h>
#endif
#endif

namespace plat {

#ifdef VN_WITH_X11
bool makeTooltipWindow(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return false;
    if (XWMHints* hints = XGetWMHints(display, window)) {
        hints->input = False;
        hints->flags |= InputHint;
        XSetWMHints(display, window, hints);
        XFree(hints);
    }
#ifdef VN_WITH_XSHAPE
    int event, error;
    if (XShapeQueryExtension(display, &event, &error))
        XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
#endif
    XFlush(display);
    return true;
}

void showTooltipWindow(void* nativeWindow, bool shown)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return;
    if (shown)
        XMapRaised(display, window);
    else
        XUnmapWindow(display, window);
    XFlush(display);
}

void raiseTooltipWindow(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return;
    XRaiseWindow(display, window);
    XFlush(display);
}
#else
bool makeTooltipWindow(void*) { return false; }
void showTooltipWindow(void*, bool) {}
void raiseTooltipWindow(void*) {}
#endif

} // namespace plat
