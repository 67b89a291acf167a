// What the SDL backend asks an X server about the keyboard, so that a program takes it only while
// the user has not gone to another program since it started or since the program last had it:
// where the keyboard is, whether it left the window that had it when the program started, the
// user time a new window carries (the window manager gives a new window the keyboard only when
// the user did nothing elsewhere since that time), and showing and raising without it.
#pragma once

#include <vector>

namespace plat {

// Where the X server's keyboard is, seen through the connection of native windows (SDL_Window*).
struct KeyboardHolder {
    enum class Kind {
        Unknown, // the windows are no X windows
        Nobody,  // on no window, the root or the pointer's window
        Ours,    // on one of the windows asked about
        Other,   // on a window of another program (or of the window manager)
    };
    Kind kind = Kind::Unknown;
    unsigned long window = 0; // the X window, for Other
};
KeyboardHolder keyboardHolder(const std::vector<void*>& ours);

// Has the window system report (as SDL_SYSWMEVENT) when the keyboard leaves `window`, a window of
// another program; nothing for no window. A window gone meanwhile is no error.
void watchKeyboardLeaving(void* nativeWindow, unsigned long window);
// Whether a window system event (an SDL_SysWMmsg) says that the keyboard left `window` for
// another window (a grab's passing hold of the keyboard does not count).
bool keyboardLeft(const void* message, unsigned long window);

// The X server's time now, asked through a native window's connection: a round trip, no wait on
// another program. 0 when the window is no X window.
unsigned long serverTime(void* nativeWindow);
// The latest user time (of the user's last press in it) of the native windows, or `since` when
// none is later.
unsigned long latestUserTime(const std::vector<void*>& windows, unsigned long since);
// Sets a native window's user time, before it is mapped; 0 asks the window manager not to give
// it the keyboard.
void setUserTime(void* nativeWindow, unsigned long time);

// Maps a native window raised with a user time of 0, giving it no keyboard ourselves; false when
// the window is no X window (it is then not shown).
bool showWithoutFocus(void* nativeWindow);
// Raises a native window above its siblings without asking for the keyboard; false when it is no
// X window.
bool raiseWithoutFocus(void* nativeWindow);

} // namespace plat
