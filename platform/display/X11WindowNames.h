// What the SDL backend tells an X window manager and the desktop's window lists about a window
// itself: its title, in every encoding they read, and whether it is a dialog.
#pragma once

#include <string>

namespace plat {

// Sets the title of a native window (an SDL_Window*) from UTF-8: _NET_WM_NAME and
// _NET_WM_ICON_NAME as UTF8_STRING, WM_NAME and WM_ICON_NAME as STRING (Latin-1) when Latin-1
// holds every character, else as COMPOUND_TEXT. Whatever the program's locale, every
// character shows (a locale-bound conversion leaves titles outside it unset or garbled).
// False when the window is no X window.
bool setNativeTitle(void* nativeWindow, const std::string& utf8);

// The title's WM_NAME form: `latin1` is set when Latin-1 holds every character (the bytes are
// then Latin-1), else the bytes are COMPOUND_TEXT (Latin-1 runs and UTF-8 runs for the rest).
std::string legacyTitle(const std::string& utf8, bool& latin1);

// Marks a native window (not mapped yet) as a dialog (_NET_WM_WINDOW_TYPE_DIALOG) that can be
// neither minimised nor maximised (the window manager's functions: move and close).
void markAsDialog(void* nativeWindow);

} // namespace plat
