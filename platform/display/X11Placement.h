// What the SDL backend tells an X window manager about where a new window goes.
#pragma once

namespace plat {

// Leaves the place of a native window (an SDL_Window*, not mapped yet) to the window manager:
// its size hints no longer say that the program or the user chose its position, so a manager
// places it by its own rules (a second copy of a program does not open on top of the first).
// Without a manager the window opens where it was made. Nothing when the window is not an X11
// one or X11 support was not built in.
void leavePlaceToWindowManager(void* nativeWindow);

} // namespace plat
