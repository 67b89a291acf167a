// The X server connection and window behind an SDL window, for the X requests the backend makes
// itself (placement hints, tooltips). Included only where X11 support is built in.
#pragma once

#include <X11/Xlib.h>

namespace plat {

// False when the native window (an SDL_Window*) is none or no X window.
bool x11Window(void* nativeWindow, Display*& display, Window& window);

} // namespace plat
