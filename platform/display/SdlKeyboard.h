// The SDL backend's keyboard beyond single keys: the text the window system types under the
// user's keyboard layout, and the keys it holds when one of our windows leaves or regains the
// keyboard.
#pragma once

#include "platform/gui/WindowHandle.h"

namespace plat {

// Text of the window system's text input (UTF-8) as typed characters of the focus window, in
// Windows-1252 ('?' for a character the code page lacks).
void typeWindowSystemText(const char* utf8);
// The keys SDL holds down now (it asks the window system as a window of ours gains the
// keyboard, and lets every key go as one loses it) become the key states of the window's thread.
void takeWindowSystemKeys(WindowHandle window);

} // namespace plat
