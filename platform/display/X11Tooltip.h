// What the SDL backend does for a tooltip window (isTooltipStyle) on X: the window is made
// with SDL's tooltip flag (override-redirect, so no window manager frames, places or focuses
// it), and it is mapped, unmapped and raised here, by Xlib, because SDL gives the keyboard to
// every window it shows when no window manager runs.
#pragma once

namespace plat {

// Readies a native window (an SDL_Window*, not mapped yet) as a tooltip: it asks for no
// keyboard input and takes none of the pointer's (an empty input shape), so clicks and moves
// reach the window beneath. False when the window is no X window or X support was not built in:
// the backend then shows no native window for the tooltip.
bool makeTooltipWindow(void* nativeWindow);
// Maps the window raised above its siblings, or unmaps it; the keyboard stays where it is.
void showTooltipWindow(void* nativeWindow, bool shown);
// Raises the window above its siblings.
void raiseTooltipWindow(void* nativeWindow);

} // namespace plat
