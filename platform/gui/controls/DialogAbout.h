// The About box: a title, a text and an OK button. Under a responder the test answers;
// headless without an answer it answers cancel; with a display it is a modal window.
#pragma once

#include "platform/gui/controls/Responder.h"

#include <string_view>

namespace plat {

int32_t runAboutDialog(WindowHandle owner, std::string_view title, std::string_view text);

} // namespace plat
