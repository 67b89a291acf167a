// Input boxes: a prompt, a field holding a default text, OK and Cancel; answers the text
// entered, or nothing when cancelled. Under a responder the test answers (its value on OK);
// headless, the box writes "[input box] TITLE | PROMPT" to standard error (as a message box
// writes its line) and answers its default text; with a display it is a modal window (Enter
// takes the field's text, Escape cancels).
#pragma once

#include "platform/gui/controls/Responder.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// 8-bit texts, as message boxes take them.
std::optional<std::string> inputBox(WindowHandle owner, std::string_view prompt, std::string_view title,
                                    std::string_view defaultText);

} // namespace plat
