#include "platform/display/X11Placement.h"

#ifdef VN_WITH_X11
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace plat {

void leavePlaceToWindowManager(void* nativeWindow)
{
#ifdef VN_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!nativeWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(nativeWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints)
        return;
    long supplied = 0;
    if (XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &supplied)) {
        hints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
    }
    XFree(hints);
#else
    (void)nativeWindow;
#endif
}

} // namespace plat
