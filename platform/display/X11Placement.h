// What the SDL backend tells an X window manager about where a new window goes and whether it
// takes the keyboard, and what it asks the X server about that.
#pragma once

#include "platform/draw/Geometry.h"

#include <vector>

namespace plat {

// Leaves the place of a native window (an SDL_Window*, not mapped yet) to the window manager:
// its size hints no longer say that the program or the user chose its position, so a manager
// places it by its own rules (a second copy of a program does not open on top of the first).
// Without a manager the window opens where it was made. Nothing when the window is not an X11
// one or X11 support was not built in.
void leavePlaceToWindowManager(void* nativeWindow);

// Where the native window's inside (its client area) is on the screen now, as the X server has
// it (a window manager may have put it elsewhere than asked, and its report of that may not have
// come yet). False when the window is no X window.
bool nativeOrigin(void* nativeWindow, Point& at);

// Whether the X server's keyboard is on a window of another program: none of `ours` (native
// windows) has it, and it is on some window. False when the windows are no X windows.
bool keyboardIsElsewhere(const std::vector<void*>& ours);
// Maps a native window raised, asking the window manager not to give it the keyboard (a user
// time of 0: the user did nothing in it yet) and giving it none ourselves; false when the window
// is no X window (it is then not shown).
bool showWithoutFocus(void* nativeWindow);
// Raises a native window above its siblings without asking for the keyboard; false when it is no
// X window.
bool raiseWithoutFocus(void* nativeWindow);

} // namespace plat
