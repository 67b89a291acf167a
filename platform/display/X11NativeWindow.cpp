#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace plat {

bool x11Window(void* nativeWindow, Display*& display, Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!nativeWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(nativeWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

} // namespace plat
#endif
