#include "platform/display/X11Activation.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#endif

namespace plat {

#ifdef VN_WITH_X11
namespace {

// Whether server time `a` is later than `b` (the server's clock wraps every 49 days).
bool later(unsigned long a, unsigned long b) { return int32_t(uint32_t(a) - uint32_t(b)) > 0; }

Atom userTimeAtom(Display* display) { return XInternAtom(display, "_NET_WM_USER_TIME", False); }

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

void watchKeyboardLeaving(void* nativeWindow, unsigned long window)
{
    Display* display;
    Window ours;
    if (!window || !x11Window(nativeWindow, display, ours))
        return;
    // Our own selection on that window: what its program selected stays as it is. A window gone
    // meanwhile makes a BadWindow error, which X11Errors keeps quiet.
    XSelectInput(display, Window(window), FocusChangeMask);
    XFlush(display);
}

bool keyboardLeft(const void* message, unsigned long window)
{
    const auto& wm = *static_cast<const SDL_SysWMmsg*>(message);
    if (!window || wm.subsystem != SDL_SYSWM_X11 || wm.msg.x11.event.type != FocusOut)
        return false;
    const XFocusChangeEvent& out = wm.msg.x11.event.xfocus;
    // A grab holds the keyboard a moment (a window manager's key binding, a menu) and gives it
    // back; within the window (to its children, or the pointer's) it did not leave.
    return out.window == Window(window) && (out.mode == NotifyNormal || out.mode == NotifyWhileGrabbed) &&
           out.detail != NotifyInferior && out.detail != NotifyPointer;
}

unsigned long serverTime(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return 0;
    // A property change on our window (SDL's windows take its reports) comes back stamped with
    // the server's time; nothing is appended, the reply only tells when.
    const Atom stamp = XInternAtom(display, "_VN_SERVER_TIME", False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && !(attributes.your_event_mask & PropertyChangeMask))
        XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
    XChangeProperty(display, window, stamp, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    struct Wanted {
        Window window;
        Atom atom;
    } wanted{window, stamp};
    XEvent event;
    XIfEvent(
        display, &event,
        [](Display*, XEvent* candidate, XPointer data) -> Bool {
            const auto& w = *reinterpret_cast<const Wanted*>(data);
            return candidate->type == PropertyNotify && candidate->xproperty.window == w.window &&
                   candidate->xproperty.atom == w.atom;
        },
        reinterpret_cast<XPointer>(&wanted));
    return event.xproperty.time;
}

unsigned long latestUserTime(const std::vector<void*>& windows, unsigned long since)
{
    unsigned long latest = since;
    for (void* native : windows) {
        Display* display;
        Window window;
        if (!x11Window(native, display, window))
            continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, userTimeAtom(display), 0, 1, False, XA_CARDINAL, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 32 && count == 1) {
            const unsigned long time = *reinterpret_cast<const unsigned long*>(data);
            if (time && later(time, latest))
                latest = time;
        }
        if (data)
            XFree(data);
    }
    return latest;
}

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
void watchKeyboardLeaving(void*, unsigned long) {}
bool keyboardLeft(const void*, unsigned long) { return false; }
unsigned long serverTime(void*) { return 0; }
unsigned long latestUserTime(const std::vector<void*>&, unsigned long since) { return since; }
void setUserTime(void*, unsigned long) {}
bool showWithoutFocus(void*) { return false; }
bool raiseWithoutFocus(void*) { return false; }
#endif

} // namespace plat
