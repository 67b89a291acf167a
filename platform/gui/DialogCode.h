// wm::getDialogCode: a control tells what keys it takes for itself, so that a window given the
// keyboard with no control focused hands it to the first one that takes typed characters
// (ActivationFocus.h). A window that answers nothing (the default procedure's 0) takes none.
#pragma once

#include "platform/gui/Messages.h"

namespace plat {

namespace wm {
constexpr MessageId getDialogCode = 0x0087; // answers the dlgc:: flags of the keys the window takes
} // namespace wm

namespace dlgc {
constexpr uint32_t wantArrows = 0x0001;
constexpr uint32_t wantChars = 0x0080;
} // namespace dlgc

} // namespace plat
