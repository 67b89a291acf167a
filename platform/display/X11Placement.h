// What the SDL backend tells an X window manager about where a new window goes, and what it asks
// the X server about that and about where the pointer is.
#pragma once

#include "platform/draw/Geometry.h"

namespace plat {

// Leaves the place of a native window (an SDL_Window*, not mapped yet) to the window manager:
// its size hints no longer say that the program or the user chose its position, so a manager
// places it by its own rules (a second copy of a program does not open on top of the first).
// Without a manager the window opens where it was made. Nothing when the window is not an X11
// one or X11 support was not built in.
void leavePlaceToWindowManager(void* nativeWindow);

// Asks the window manager to put a native window (an SDL_Window*, not mapped yet) at a root
// point, as the program's choice (a manager may still place it by its own rules).
void askForPlace(void* nativeWindow, Point at);

// Where the native window's inside (its client area) is on the screen now, as the X server has
// it (a window manager may have put it elsewhere than asked, and its report of that may not have
// come yet). False when the window is no X window.
bool nativeOrigin(void* nativeWindow, Point& at);

// Where the pointer is on the screen now, asked of the X server through a native window's
// connection. False when the window is no X window.
bool pointerOnScreen(void* nativeWindow, Point& at);

} // namespace plat
