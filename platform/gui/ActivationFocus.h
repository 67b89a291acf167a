// The keyboard focus a top-level window gets back when it is made active again: the control
// that had it when the window was left (by a click on another window, the window manager's
// activation of another program's window, a modal box), as desktop programs do; a window that
// had none gives it to its first control that takes typed characters, so no key typed into it
// goes nowhere. The default window procedure keeps and restores it on wm::activate.
#pragma once

#include "platform/gui/WindowHandle.h"

namespace plat::detail {

// On deactivation: remembers the focus when it lies in `top` (the window or a descendant),
// else forgets what `top` had.
void rememberFocusOf(WindowHandle top);
// On activation: gives the focus back to what `top` remembered, when that is still a shown,
// enabled descendant and the focus is not in `top` already; else to its first control that
// takes typed characters (firstKeyTaker), else to `top` itself, when the focus lies outside it.
void restoreFocusOf(WindowHandle top);
// The first shown, enabled descendant of `top`, depth first in the order of the children,
// that takes typed characters (wm::getDialogCode answers dlgc::wantChars); none when none does.
WindowHandle firstKeyTaker(WindowHandle top);
// A top-level window that goes away drops what it remembered.
void forgetFocusOf(WindowHandle window);

} // namespace plat::detail
