// A property page with one labelled text field in a modal frame with OK and Cancel: the field
// starts with the property's value and, on OK, answers the text entered. Under a responder
// the test answers (result and text); headless without an answer it cancels; with a display
// it is a modal window.
#pragma once

#include "platform/gui/controls/Responder.h"

#include <string>
#include <string_view>

namespace plat {

// Answers dialogId::ok with `value` set to the field's text, or dialogId::cancel with `value`
// unchanged.
int32_t runPropertyPageDialog(WindowHandle owner, std::string_view caption, std::string_view label, std::string& value);

} // namespace plat
