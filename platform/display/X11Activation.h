// What the SDL backend asks an X server about the keyboard, so that a program takes it only while
// the user has not gone to another program since it started or since the program last had it:
// where the keyboard is, where it was when the program started, and showing and raising a window
// without it.
#pragma once

#include <vector>

namespace plat {

// Where the X server's keyboard is, seen through the connection of native windows (SDL_Window*).
struct KeyboardHolder {
    enum class Kind {
        Unknown, // the windows are no X windows
        Nobody,  // on no window, the root, the pointer's window or the window manager's check window
        Ours,    // on one of the windows asked about
        Other,   // on a window of another program (or of the window manager)
    };
    Kind kind = Kind::Unknown;
    unsigned long window = 0; // the X window, for Ours and Other
};
KeyboardHolder keyboardHolder(const std::vector<void*>& ours);

// The window that has the keyboard of the X server of DISPLAY now (0 for none, or without a
// server), asked over a connection of its own: for a program starting, before it has a window
// (the terminal or launcher it was started from).
unsigned long keyboardWindowNow();
// The window that had the keyboard when the program started: asked as the library loads, before
// the program's own start (which may take a while: a click into another program meanwhile is
// the user's choice, not where the program was started from); asked now when that was not done
// (no DISPLAY then, or another backend asked for).
unsigned long keyboardWindowAtStart();

// Maps a native window raised with a user time of 0, giving it no keyboard ourselves; false when
// the window is no X window (it is then not shown).
bool showWithoutFocus(void* nativeWindow);
// Raises a native window above its siblings without asking for the keyboard; false when it is no
// X window.
bool raiseWithoutFocus(void* nativeWindow);

} // namespace plat
